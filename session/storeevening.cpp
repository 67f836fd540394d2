/*
 * Answers the evening's questions about sessions, bote and programme from the store, and writes
 * each session's acta as a CSV and a PDF in the data folder. Closing a session and writing an acta
 * on request both build it with SessionActa and pass it to write, which throws FileWriteError when
 * either file fails. The file names come from actaFiles alone, so the check for an existing acta
 * looks exactly where write puts it. No session state is held here: each call asks the store
 * again.
 */
#include "session/storeevening.h"

#include "common/filewrite.h"
#include "common/programfolder.h"
#include "session/eveningsettings.h"
#include "session/sessionacta.h"
#include "store/gamestore.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace zq {

namespace {

evening::SessionMark MarkOf(const SessionRecord &record)
{
    return {record.number, record.opened, record.closed};
}

} // namespace

// The folder is kept as a function and called whenever a path is built, so a change in what it
// returns takes effect at the next call.
StoreEveningBooks::StoreEveningBooks(GameStore &store, std::function<QString()> dataFolder)
    : m_store(store)
    , m_dataFolder(std::move(dataFolder))
{
}

std::optional<evening::SessionMark> StoreEveningBooks::openSession()
{
    const std::optional<SessionRecord> open = m_store.sessions().openSession();
    if (!open)
        return std::nullopt;
    return MarkOf(*open);
}

evening::SessionMark StoreEveningBooks::openNewSession(const QDateTime &moment)
{
    const int number = m_store.sessions().open(m_store.settings().value(OperatorKey), moment);
    // The null closing time marks the session as open.
    return {number, moment, QDateTime()};
}

QStringList StoreEveningBooks::closeSession(int number, const QDateTime &closing)
{
    // The acta first, as it will read once closed: a stop between the two
    // leaves the session open with its acta written, and the next close
    // writes it again. A file that cannot be written leaves it open.
    evening::Acta acta = SessionActa(m_store, number);
    // The store still has the session open here, so the acta just read lacks this closing time and
    // must be given it before it is written.
    acta.closed = closing;
    const QStringList files = write(acta);
    m_store.sessions().close(number, closing);
    return files;
}

std::optional<evening::SessionMark> StoreEveningBooks::lastClosed()
{
    const std::optional<SessionRecord> closed = m_store.sessions().lastClosed();
    if (!closed)
        return std::nullopt;
    return MarkOf(*closed);
}

// Both files must be there: a CSV left alone by a failed PDF counts as not written. Only existence
// is tested, not content.
bool StoreEveningBooks::actaWritten(const evening::SessionMark &session)
{
    const ActaFiles files = actaFiles(session);
    return QFileInfo::exists(files.csv) && QFileInfo::exists(files.pdf);
}

void StoreEveningBooks::noteActaLate(const evening::SessionMark &session, const QDateTime &moment)
{
    // One such incident per session at most, so calling this again for the same session adds
    // nothing.
    if (m_store.incidents().has(session.number, IncidentRecord::Kind::ActaLate))
        return;
    IncidentRecord incident;
    incident.momento = moment;
    incident.session = session.number;
    incident.kind = IncidentRecord::Kind::ActaLate;
    incident.detail = QStringLiteral("La sesión se cerró el %1 sin que se escribiera su acta; se escribió al "
                                     "abrir el programa.")
                          .arg(session.closed.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    m_store.incidents().record(incident);
}

QStringList StoreEveningBooks::writeActa(int number)
{
    return write(SessionActa(m_store, number));
}

// Counts the games the store links to the session, the same list SessionActa goes through.
int StoreEveningBooks::gamesPlayed(int number)
{
    return int(m_store.sessions().gamesOf(number).size());
}

evening::Programme StoreEveningBooks::programme()
{
    return m_store.programme().load();
}

evening::BoteSettings StoreEveningBooks::boteSettings()
{
    try {
        return ReadBoteSettings(m_store.settings());
    } catch (const StoreError &) {
        // Settings that cannot be read play no bote: it never pays on a guess.
        return evening::BoteSettings{};
    }
}

Cents StoreEveningBooks::boteBalance()
{
    return m_store.bote().balance();
}

// An empty text means the bote's check found nothing wrong.
QString StoreEveningBooks::boteProblem()
{
    const BoteCheck check = m_store.bote().check();
    return check.ok() ? QString() : check.problem;
}

// The name takes the day the session opened, not the day it closed: session 12, opened before
// midnight and closed after it, keeps the first day and ends in "-sesion-12". Writing the acta
// again therefore targets the same two paths.
StoreEveningBooks::ActaFiles StoreEveningBooks::actaFiles(const evening::SessionMark &session) const
{
    const QString base = InFolder(InFolder(m_dataFolder(), QLatin1String(place::Actas)),
                                  QStringLiteral("acta-%1-sesion-%2")
                                      .arg(session.opened.date().toString(QStringLiteral("yyyy-MM-dd")))
                                      .arg(session.number));
    return {base + QStringLiteral(".csv"), base + QStringLiteral(".pdf")};
}

QStringList StoreEveningBooks::write(const evening::Acta &acta)
{
    const QString folder = InFolder(m_dataFolder(), QLatin1String(place::Actas));
    const auto notWritten = [](const QString &path, const QString &why) {
        return FileWriteError(FileNotWrittenText(path, why));
    };
    if (!QDir().mkpath(folder))
        throw notWritten(folder, QStringLiteral("no se pudo crear la carpeta"));
    // Only the number and the opening time shape the names, so the closing time may still be null.
    const ActaFiles files = actaFiles({acta.session, acta.opened, acta.closed});
    const QString csvFailure = WriteWholeFile(files.csv, evening::ActaCsv(acta, QLocale()));
    if (!csvFailure.isEmpty())
        throw notWritten(files.csv, csvFailure);
    // Drawn in memory first: empty bytes mean the drawing failed, and the PDF's path is then not
    // touched. The CSV is already on disk by now and stays there if this part throws.
    const QByteArray pdf = ActaPdf(acta, QStringLiteral("Zovev Quelva"));
    const QString pdfFailure = pdf.isEmpty() ? QStringLiteral("no se pudo dibujar") : WriteWholeFile(files.pdf, pdf);
    if (!pdfFailure.isEmpty())
        throw notWritten(files.pdf, pdfFailure);
    // The PDF comes first in the list, though it is written second.
    return {QDir::toNativeSeparators(files.pdf), QDir::toNativeSeparators(files.csv)};
}

} // namespace zq
