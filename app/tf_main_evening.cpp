// The main window's part in the evening: the session opened at "Nuevo" and
// closed with F4 (with its acta), the programme (F3) filling the set-up, and
// the bote shown as its ledger sums it.

#include "app/tf_main.h"
#include "app/eveningsettings.h"
#include "app/tf_programa.h"
#include "ui_tf_main.h"

#include "common/dialogs.h"
#include "common/programfolder.h"
#include "evening/acta.h"
#include "game/money.h"
#include "session/sessionacta.h"

#include <QDir>
#include <QLabel>
#include <QSaveFile>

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
        const QStringList files = closeSession(open->number);
        m_seams.dialogs->notice(QStringLiteral("Sesión %1 cerrada. Su acta quedó en:\r%2")
                                    .arg(open->number)
                                    .arg(files.join(QLatin1Char('\r'))));
        open.reset();
    }
    m_session = open ? open->number : sessions.open(m_store.settings().value(OperatorKey), moment);
    // A session just opened (and the one closed before it) reaches the
    // central store now, not with the first game.
    if (!open && m_central)
        m_central->SendPending();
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
        m_central->SendPending();
    m_seams.dialogs->notice(
        QStringLiteral("Sesión %1 cerrada. Su acta quedó en:\r%2").arg(open->number).arg(files.join(QLatin1Char('\r'))));
}

QStringList Tf_main::closeSession(int number)
{
    m_store.sessions().close(number, now());
    const evening::Acta acta = SessionActa(m_store, number);
    const QString folder = InFolder(dataFolder(), QLatin1String(place::Actas));
    if (!QDir().mkpath(folder))
        throw StoreError(QStringLiteral("No se pudo crear la carpeta de las actas %1.").arg(QDir::toNativeSeparators(folder)));
    const QString base = InFolder(folder, QStringLiteral("acta-%1-sesion-%2")
                                              .arg(acta.opened.date().toString(QStringLiteral("yyyy-MM-dd")))
                                              .arg(number));
    const QString csvPath = base + QStringLiteral(".csv");
    const QString pdfPath = base + QStringLiteral(".pdf");
    const auto failed = [](const QString &path, const QString &why) {
        return StoreError(QStringLiteral("No se pudo escribir %1 (%2).").arg(QDir::toNativeSeparators(path), why));
    };
    {
        QSaveFile csv(csvPath);
        if (!csv.open(QIODevice::WriteOnly) || csv.write(evening::ActaCsv(acta, QLocale())) < 0 || !csv.commit())
            throw failed(csvPath, csv.errorString());
    }
    {
        const QByteArray bytes = ActaPdf(acta, QStringLiteral("Zovev Quelva"));
        if (bytes.isEmpty())
            throw failed(pdfPath, QStringLiteral("no se pudo dibujar"));
        QSaveFile pdf(pdfPath);
        if (!pdf.open(QIODevice::WriteOnly) || pdf.write(bytes) != bytes.size() || !pdf.commit())
            throw failed(pdfPath, pdf.errorString());
    }
    return {QDir::toNativeSeparators(pdfPath), QDir::toNativeSeparators(csvPath)};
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
