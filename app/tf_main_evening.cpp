// The main window's part in the evening: the session opened at "Nuevo" and
// closed with F4 (with its acta), the programme (F3) filling the set-up, and
// the bote shown as its ledger sums it.

#include "app/tf_main.h"
#include "app/eveningsettings.h"
#include "app/tf_programa.h"
#include "ui_tf_main.h"

#include "common/dialogs.h"
#include "common/filewrite.h"
#include "common/programfolder.h"
#include "evening/acta.h"
#include "game/money.h"
#include "session/sessionacta.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace zq {

namespace {

// A session open longer than this is offered to be closed at "Nuevo".
constexpr qint64 LongSessionSeconds = 12 * 3600;

QString MomentText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace

QDateTime Tf_main::now() const
{
    return m_seams.now ? m_seams.now() : QDateTime::currentDateTime();
}

void Tf_main::openSession()
{
    SessionStore &sessions = m_store.sessions();
    std::optional<SessionRecord> open = sessions.openSession();
    const QDateTime moment = now();
    if (open && open->opened.secsTo(moment) > LongSessionSeconds
        && m_seams.dialogs->confirm(QStringLiteral("Sesión abierta"),
                                    QStringLiteral("La sesión %1 está abierta desde el %2. "
                                                   "¿Cerrarla y abrir una nueva?")
                                        .arg(open->number)
                                        .arg(MomentText(open->opened)))) {
        try {
            const QStringList files = closeSession(open->number);
            m_seams.dialogs->notice(QStringLiteral("Sesión %1 cerrada. Su acta quedó en:\r%2")
                                        .arg(open->number)
                                        .arg(files.join(QLatin1Char('\r'))));
            open.reset();
        } catch (const FileWriteError &error) {
            // The new game goes on in the session that stays open.
            m_seams.dialogs->notice(error.message());
        }
    }
    m_session = open ? open->number : sessions.open(m_store.settings().value(OperatorKey), moment);
    // A session just opened (and the one closed before it) reaches the
    // central store now, not with the first game.
    if (!open && m_central)
        m_central->sendPending();
}

void Tf_main::fillFromProgramme()
{
    m_programmeGame.reset();
    const evening::Programme programme = m_store.programme().load();
    if (programme.isEmpty())
        return;
    const int played = int(m_store.sessions().gamesOf(m_session).size());
    const evening::ProgrammeGame *next = evening::NextGame(programme, played);
    if (!next)
        return;
    m_programmeGame = *next;
    ui->vcar->setValue(next->price);
    ui->plin->setValue(next->plin);
    ui->pbin->setValue(next->pbin);
    ui->pcaja->setValue(next->pcaja);
    if (next->prizes == evening::ProgrammeGame::Prizes::Fixed) {
        ui->plin->setValue(0);
        ui->pbin->setValue(0);
        ui->pcaja->setValue(0);
    }
}

void Tf_main::programaKeyPress()
{
    Tf_programa f_programa(m_store.programme().load(), *m_seams.dialogs, this);
    if (f_programa.exec() != QDialog::Accepted)
        return;
    const ProgrammeRefusal refusal = m_store.programme().save(f_programa.programme());
    if (!refusal.ok())
        m_seams.dialogs->notice(refusal.message());
}

void Tf_main::cerrarSesionKeyPress()
{
    const std::optional<SessionRecord> open = m_store.sessions().openSession();
    if (!open) {
        m_seams.dialogs->notice(QStringLiteral("No hay ninguna sesión abierta."));
        return;
    }
    if (m_core.gameOpen()) {
        m_seams.dialogs->notice(QStringLiteral("Termine el juego %1 antes de cerrar la sesión.").arg(m_core.number()));
        return;
    }
    if (!m_seams.dialogs->confirmNoByDefault(
            QStringLiteral("Cerrar sesión"),
            QStringLiteral("¿Cerrar la sesión %1, abierta el %2?").arg(open->number).arg(MomentText(open->opened))))
        return;
    const QStringList files = closeSession(open->number);
    m_session = 0;
    // The closing reaches the central store now, not with the next game.
    if (m_central)
        m_central->sendPending();
    m_seams.dialogs->notice(
        QStringLiteral("Sesión %1 cerrada. Su acta quedó en:\r%2").arg(open->number).arg(files.join(QLatin1Char('\r'))));
}

QStringList Tf_main::closeSession(int number)
{
    // The acta first, as it will read once closed: a stop between the two
    // leaves the session open with its acta written, and the next close
    // writes it again. A file that cannot be written leaves it open.
    const QDateTime closing = now();
    evening::Acta acta = SessionActa(m_store, number);
    acta.closed = closing;
    QStringList files;
    try {
        files = writeActa(acta);
    } catch (const FileWriteError &error) {
        throw FileWriteError(error.message() + QStringLiteral("\rLa sesión %1 sigue abierta: libere espacio o revise "
                                                              "la carpeta y vuelva a cerrarla.")
                                                   .arg(number));
    }
    m_store.sessions().close(number, closing);
    return files;
}

QStringList Tf_main::writeActa(const evening::Acta &acta)
{
    const QString folder = InFolder(dataFolder(), QLatin1String(place::Actas));
    const auto notWritten = [](const QString &path, const QString &why) {
        return FileWriteError(FileNotWrittenText(path, why));
    };
    if (!QDir().mkpath(folder))
        throw notWritten(folder, QStringLiteral("no se pudo crear la carpeta"));
    const ActaFiles files = actaFiles(acta.session, acta.opened);
    const QString csvFailure = WriteWholeFile(files.csv, evening::ActaCsv(acta, QLocale()));
    if (!csvFailure.isEmpty())
        throw notWritten(files.csv, csvFailure);
    const QByteArray pdf = ActaPdf(acta, QStringLiteral("Zovev Quelva"));
    const QString pdfFailure = pdf.isEmpty() ? QStringLiteral("no se pudo dibujar") : WriteWholeFile(files.pdf, pdf);
    if (!pdfFailure.isEmpty())
        throw notWritten(files.pdf, pdfFailure);
    return {QDir::toNativeSeparators(files.pdf), QDir::toNativeSeparators(files.csv)};
}

Tf_main::ActaFiles Tf_main::actaFiles(int session, const QDateTime &opened) const
{
    const QString base = InFolder(InFolder(dataFolder(), QLatin1String(place::Actas)),
                                  QStringLiteral("acta-%1-sesion-%2")
                                      .arg(opened.date().toString(QStringLiteral("yyyy-MM-dd")))
                                      .arg(session));
    return {base + QStringLiteral(".csv"), base + QStringLiteral(".pdf")};
}

void Tf_main::writeMissingActa()
{
    // Only the session closed last can have lost its acta to a stop: the
    // next start comes before any other close. An older one whose files are
    // gone was tidied away by the hall, and is made again on demand.
    const std::optional<SessionRecord> closed = m_store.sessions().lastClosed();
    if (!closed)
        return;
    const ActaFiles files = actaFiles(closed->number, closed->opened);
    if (QFileInfo::exists(files.csv) && QFileInfo::exists(files.pdf))
        return;
    // Written down once, so the acta says it was made late, even when the
    // files are only written at a later start.
    if (!m_store.incidents().has(closed->number, IncidentRecord::Kind::ActaLate)) {
        IncidentRecord incident;
        incident.momento = now();
        incident.session = closed->number;
        incident.kind = IncidentRecord::Kind::ActaLate;
        incident.detail = QStringLiteral("La sesión se cerró el %1 sin que se escribiera su acta; se escribió al "
                                         "abrir el programa.")
                              .arg(MomentText(closed->closed));
        m_store.incidents().record(incident);
    }
    QStringList written;
    try {
        written = writeActa(SessionActa(m_store, closed->number));
    } catch (const FileWriteError &error) {
        m_seams.dialogs->notice(error.message() +
                                QStringLiteral("\rLa sesión %1 se cerró sin su acta; se escribirá al abrir de nuevo "
                                               "el programa.")
                                    .arg(closed->number));
        return;
    }
    m_seams.dialogs->notice(QStringLiteral("La sesión %1 se cerró sin su acta: el programa se detuvo antes de "
                                           "escribirla. Su acta quedó en:\r%2")
                                .arg(closed->number)
                                .arg(written.join(QLatin1Char('\r'))));
}

void Tf_main::paintBote()
{
    if (!m_bote)
        return;
    const evening::BoteSettings settings = m_core.boteSettings();
    evening::Cents balance = 0;
    try {
        balance = m_store.bote().balance();
    } catch (const StoreError &) {
        // A ledger that cannot be read was told at start-up; nothing is shown.
        m_bote->hide();
        return;
    }
    const bool shown = settings.porcentaje > 0 || balance != 0;
    m_bote->setVisible(shown);
    if (shown)
        m_bote->setText(evening::BoteScreenText(balance, settings.bolas));
}

void Tf_main::checkBoteLedger()
{
    const BoteCheck check = m_store.bote().check();
    if (!check.ok())
        m_seams.dialogs->notice(QStringLiteral("El bote no se puede sumar: %1\r"
                                               "No se corrigió nada; revise la Base de Datos antes de jugar con bote.")
                                    .arg(check.problem));
    paintBote();
}

} // namespace zq
