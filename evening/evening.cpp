#include "evening/evening.h"

#include "common/filewrite.h"
#include "common/storeerror.h"

namespace zq::evening {

namespace {

// A session open longer than this is offered to be closed at "Nuevo".
constexpr qint64 LongSessionSeconds = 12 * 3600;

QString MomentText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString ClosedText(int number, const QStringList &files)
{
    return QStringLiteral("Sesión %1 cerrada. Su acta quedó en:\r%2").arg(number).arg(files.join(QLatin1Char('\r')));
}

} // namespace

Evening::Evening(EveningBooks &books, Dialogs &dialogs, std::function<QDateTime()> clock, QObject *parent)
    : QObject(parent)
    , m_books(books)
    , m_dialogs(dialogs)
    , m_clock(std::move(clock))
{
}

QDateTime Evening::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void Evening::start()
{
    const std::optional<SessionMark> open = m_books.openSession();
    m_session = open ? *open : SessionMark{};
    const QString problem = m_books.boteProblem();
    if (!problem.isEmpty())
        m_dialogs.notice(QStringLiteral("El bote no se puede sumar: %1\r"
                                        "No se corrigió nada; revise la Base de Datos antes de jugar con bote.")
                             .arg(problem));
    readBote();
    writeMissingActa();
}

void Evening::writeMissingActa()
{
    // Only the session closed last can have lost its acta to a stop: the
    // next start comes before any other close. An older one whose files are
    // gone was tidied away by the hall, and is made again on demand.
    const std::optional<SessionMark> closed = m_books.lastClosed();
    if (!closed || m_books.actaWritten(*closed))
        return;
    // Written down once, so the acta says it was made late, even when the
    // files are only written at a later start.
    m_books.noteActaLate(*closed, now());
    QStringList written;
    try {
        written = m_books.writeActa(closed->number);
    } catch (const FileWriteError &error) {
        m_dialogs.notice(error.message() +
                         QStringLiteral("\rLa sesión %1 se cerró sin su acta; se escribirá al abrir de nuevo "
                                        "el programa.")
                             .arg(closed->number));
        return;
    }
    m_dialogs.notice(QStringLiteral("La sesión %1 se cerró sin su acta: el programa se detuvo antes de "
                                    "escribirla. Su acta quedó en:\r%2")
                         .arg(closed->number)
                         .arg(written.join(QLatin1Char('\r'))));
}

void Evening::newGame()
{
    m_sale.clear();
    m_programmeGame.reset();
    // The game is set up with the bote as it stands now.
    readBote();
    // Asked with No by default: an Enter meant for something else keeps the
    // session open.
    if (m_session.number > 0 && m_session.opened.secsTo(now()) > LongSessionSeconds
        && m_dialogs.confirmNoByDefault(QStringLiteral("Sesión abierta"),
                                        QStringLiteral("La sesión %1 está abierta desde el %2. "
                                                       "¿Cerrarla y abrir una nueva?")
                                            .arg(m_session.number)
                                            .arg(MomentText(m_session.opened)))) {
        try {
            closeWithActa();
        } catch (const FileWriteError &error) {
            // The new game goes on in the session that stays open.
            m_dialogs.notice(error.message());
        }
    }

    const Programme programme = m_books.programme();
    if (programme.isEmpty())
        return;
    const int played = m_session.number > 0 ? m_books.gamesPlayed(m_session.number) : 0;
    if (const ProgrammeGame *next = NextGame(programme, played))
        m_programmeGame = *next;
}

bool Evening::botePlaysInNextGame() const
{
    // Without a programme the bote plays in every game once it is set.
    return m_programmeGame ? m_programmeGame->bote : m_boteSettings.porcentaje > 0;
}

int Evening::sessionForPlay()
{
    if (m_session.number == 0) {
        m_session = m_books.openNewSession(now());
        emit sessionOpened(m_session.number);
    }
    return m_session.number;
}

void Evening::resumeIn(int session)
{
    if (session > 0 && session != m_session.number) {
        const std::optional<SessionMark> open = m_books.openSession();
        m_session = open && open->number == session ? *open : SessionMark{session, QDateTime(), QDateTime()};
    }
}

void Evening::closeSession()
{
    const GameUnderWay game = m_gameUnderWay ? m_gameUnderWay() : GameUnderWay{};
    if (game.number > 0) {
        m_dialogs.notice(game.settingUp
                             ? QStringLiteral("El juego %1 se está preparando: júguelo hasta el final antes de "
                                              "cerrar la sesión.")
                                   .arg(game.number)
                             : QStringLiteral("Termine el juego %1 antes de cerrar la sesión.").arg(game.number));
        return;
    }
    if (m_session.number == 0) {
        m_dialogs.notice(QStringLiteral("No hay ninguna sesión abierta."));
        return;
    }
    if (!m_dialogs.confirmNoByDefault(QStringLiteral("Cerrar sesión"),
                                      QStringLiteral("¿Cerrar la sesión %1, abierta el %2?")
                                          .arg(m_session.number)
                                          .arg(MomentText(m_session.opened))))
        return;
    closeWithActa();
}

void Evening::closeWithActa()
{
    const int number = m_session.number;
    QStringList files;
    try {
        files = m_books.closeSession(number, now());
    } catch (const FileWriteError &error) {
        throw FileWriteError(error.message() + QStringLiteral("\rLa sesión %1 sigue abierta: libere espacio o "
                                                              "revise la carpeta y vuelva a cerrarla.")
                                                   .arg(number));
    }
    m_session = SessionMark{};
    emit sessionClosed(number);
    m_dialogs.notice(ClosedText(number, files));
}

void Evening::readBote()
{
    m_boteSettings = m_books.boteSettings();
    try {
        m_boteBalance = m_books.boteBalance();
        m_boteReadable = true;
    } catch (const StoreError &) {
        // A ledger that cannot be read was told at start-up; none is shown.
        m_boteBalance = 0;
        m_boteReadable = false;
    }
    emit boteChanged();
}

BoteLine Evening::boteLine() const
{
    BoteLine line;
    line.shown = m_boteReadable && (m_boteSettings.porcentaje > 0 || m_boteBalance != 0);
    line.text = BoteScreenText(m_boteBalance, m_boteSettings.bolas);
    return line;
}

} // namespace zq::evening
