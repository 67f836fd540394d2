// The evening's moves without a window or a store: the session opened at
// "Jugar!", the programme's position, F4's refusals and its acta, the long
// session at "Nuevo", and the bote's line.

#include "evening/evening.h"

#include "common/filewrite.h"
#include "common/storeerror.h"
#include "tests/support/gamefakes.h"
#include "tests/support/programmegames.h"

#include <QSignalSpy>
#include <QtTest>

using namespace zq;
using namespace zq::evening;

namespace {

const QDateTime Evening8pm(QDate(2026, 12, 18), QTime(20, 0));

// The evening's books in memory: sessions, games played in each, the
// programme and the bote; what was asked of them is in `calls`.
class MemoryBooks : public EveningBooks
{
public:
    std::optional<SessionMark> openSession() override
    {
        for (const SessionMark &session : sessions)
            if (!session.closed.isValid())
                return session;
        return std::nullopt;
    }
    SessionMark openNewSession(const QDateTime &moment) override
    {
        calls << QStringLiteral("open");
        sessions.append({int(sessions.size()) + 1, moment, QDateTime()});
        return sessions.last();
    }
    QStringList closeSession(int number, const QDateTime &closing) override
    {
        calls << QStringLiteral("close %1").arg(number);
        if (!actaWritable)
            throw FileWriteError(QStringLiteral("No se pudo escribir actas/acta.csv (disco lleno)."));
        sessions[number - 1].closed = closing;
        return {QStringLiteral("acta.pdf"), QStringLiteral("acta.csv")};
    }
    std::optional<SessionMark> lastClosed() override { return std::nullopt; }
    bool actaWritten(const SessionMark &) override { return true; }
    void noteActaLate(const SessionMark &, const QDateTime &) override {}
    QStringList writeActa(int) override { return {}; }
    int gamesPlayed(int number) override { return played.value(number); }
    Programme programme() override { return games; }
    BoteSettings boteSettings() override { return bote; }
    Cents boteBalance() override
    {
        if (!problem.isEmpty())
            throw StoreError(problem);
        return balance;
    }
    QString boteProblem() override { return problem; }

    QVector<SessionMark> sessions;
    QHash<int, int> played;
    Programme games;
    BoteSettings bote;
    Cents balance = 0;
    QString problem;
    bool actaWritable = true;
    QStringList calls;
};

struct Night
{
    MemoryBooks books;
    testing::FakeDialogs dialogs;
    QDateTime now = Evening8pm;
    GameUnderWay underWay;
    Evening evening{books, dialogs, [this] { return now; }};
    Night()
    {
        evening.setGameUnderWay([this] { return underWay; });
    }
};

} // namespace

class TestEveningMoves : public QObject
{
    Q_OBJECT

private slots:
    // "Nuevo" opens nothing: the session opens when "Jugar!" accepts the
    // evening's first game, once, and the games after it are played in it.
    void sessionOpensAtPlay()
    {
        Night night;
        night.evening.start();
        QSignalSpy opened(&night.evening, &Evening::sessionOpened);
        night.evening.newGame();
        night.evening.newGame();
        QCOMPARE(night.evening.session(), 0);
        QCOMPARE(night.books.calls, QStringList());
        QCOMPARE(night.evening.sessionForPlay(), 1);
        QCOMPARE(night.evening.sessionForPlay(), 1);
        QCOMPARE(night.books.calls, QStringList{"open"});
        QCOMPARE(opened.size(), 1);
        QCOMPARE(night.dialogs.log, QStringList());

        // A program started again finds the session open, and plays on in it.
        Evening again(night.books, night.dialogs, [] { return Evening8pm; });
        again.start();
        QCOMPARE(again.session(), 1);
        QCOMPARE(again.sessionForPlay(), 1);
        QCOMPARE(night.books.calls, QStringList{"open"});
    }

    // "Nuevo" takes the programme's game after those the open session has
    // played; the first without a session; none once played through. The
    // sale of the game before is emptied.
    void programmePosition_data()
    {
        QTest::addColumn<bool>("sessionOpen");
        QTest::addColumn<int>("played");
        QTest::addColumn<QString>("next"); // empty: none
        QTest::addColumn<bool>("bote");
        QTest::newRow("no session") << false << 0 << "Primera" << false;
        QTest::newRow("one played") << true << 1 << "Especial" << true;
        QTest::newRow("played through") << true << 2 << "" << false;
    }
    void programmePosition()
    {
        QFETCH(bool, sessionOpen);
        QFETCH(int, played);
        QFETCH(QString, next);
        QFETCH(bool, bote);
        Night night;
        night.books.games = {SplitGame(QStringLiteral("Primera"), 1, 20, 70, 10),
                             SplitGame(QStringLiteral("Especial"), 2, 20, 70, 10, true)};
        night.books.bote = BoteSettings{5, 40, 0};
        if (sessionOpen)
            night.books.sessions.append({1, Evening8pm, QDateTime()});
        night.books.played[1] = played;
        night.evening.start();
        night.evening.setSale({CardRange{1, 1, 90}});
        night.evening.newGame();
        QCOMPARE(night.evening.sale(), CardSale());
        QCOMPARE(night.evening.programmeGame() ? night.evening.programmeGame()->name : QString(), next);
        // Played through, the bote plays as without a programme: while it is set.
        QCOMPARE(night.evening.botePlaysInNextGame(), next.isEmpty() ? true : bote);
    }

    // F4 from "Nuevo" to the game's end is refused with the reason, as is F4
    // with no session; otherwise it asks with No by default, writes the
    // acta, closes the session and tells the files. The next "Nuevo" starts
    // the programme again, and the next "Jugar!" opens the next session.
    void closing_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<bool>("settingUp");
        QTest::addColumn<bool>("sessionOpen");
        QTest::addColumn<QString>("refusal"); // empty: asked
        QTest::newRow("game being set up")
            << 4 << true << true
            << "El juego 4 se está preparando: júguelo hasta el final antes de cerrar la sesión.";
        QTest::newRow("game being played") << 4 << false << true << "Termine el juego 4 antes de cerrar la sesión.";
        QTest::newRow("no session") << 0 << false << false << "No hay ninguna sesión abierta.";
        QTest::newRow("between games") << 0 << false << true << "";
    }
    void closing()
    {
        QFETCH(int, game);
        QFETCH(bool, settingUp);
        QFETCH(bool, sessionOpen);
        QFETCH(QString, refusal);
        Night night;
        night.books.games = {SplitGame(QStringLiteral("Primera"), 1, 20, 70, 10),
                             SplitGame(QStringLiteral("Segunda"), 2, 20, 70, 10)};
        if (sessionOpen) {
            night.books.sessions.append({1, Evening8pm, QDateTime()});
            night.books.played[1] = 1;
        }
        night.evening.start();
        night.underWay = GameUnderWay{game, settingUp};
        QSignalSpy closed(&night.evening, &Evening::sessionClosed);
        night.now = Evening8pm.addSecs(3 * 3600);
        night.dialogs.answers = {false};
        night.evening.closeSession();
        if (!refusal.isEmpty()) {
            QCOMPARE(night.dialogs.log, QStringList{"notice: " + refusal});
            QCOMPARE(night.books.calls, QStringList());
            QCOMPARE(night.evening.session(), sessionOpen ? 1 : 0);
            return;
        }
        // No keeps it open; Yes closes it.
        QCOMPARE(night.dialogs.noByDefault, QStringList{"Cerrar sesión"});
        QCOMPARE(night.evening.session(), 1);
        night.evening.closeSession();
        QCOMPARE(night.books.calls, QStringList{"close 1"});
        QCOMPARE(night.books.sessions[0].closed, night.now);
        QCOMPARE(night.evening.session(), 0);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(night.dialogs.notices(), QStringList{"Sesión 1 cerrada. Su acta quedó en:\racta.pdf\racta.csv"});
        night.evening.newGame();
        QCOMPARE(night.evening.programmeGame()->name, QStringLiteral("Primera"));
        QCOMPARE(night.evening.sessionForPlay(), 2);
    }

    // An acta that cannot be written leaves the session open and says so.
    void actaNotWritten()
    {
        Night night;
        night.books.sessions.append({1, Evening8pm, QDateTime()});
        night.books.actaWritable = false;
        night.evening.start();
        QSignalSpy closed(&night.evening, &Evening::sessionClosed);
        try {
            night.evening.closeSession();
            QFAIL("closed without its acta");
        } catch (const FileWriteError &error) {
            QCOMPARE(error.message(), QStringLiteral("No se pudo escribir actas/acta.csv (disco lleno).\rLa sesión 1 "
                                                     "sigue abierta: libere espacio o revise la carpeta y vuelva "
                                                     "a cerrarla."));
        }
        QCOMPARE(night.evening.session(), 1);
        QVERIFY(!night.books.sessions[0].closed.isValid());
        QCOMPARE(closed.size(), 0);
    }

    // A session open for more than 12 hours is offered to be closed at
    // "Nuevo", with No by default; the programme then starts again, and
    // "Jugar!" opens the next session.
    void longSessionAtNewGame_data()
    {
        QTest::addColumn<qint64>("hoursOpen");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("sessionThen");
        QTest::newRow("12 hours: not asked") << qint64(12) << true << 1;
        QTest::newRow("13 hours, kept") << qint64(13) << false << 1;
        QTest::newRow("13 hours, closed") << qint64(13) << true << 0;
    }
    void longSessionAtNewGame()
    {
        QFETCH(qint64, hoursOpen);
        QFETCH(bool, answer);
        QFETCH(int, sessionThen);
        Night night;
        night.books.games = {SplitGame(QStringLiteral("Primera"), 1, 20, 70, 10),
                             SplitGame(QStringLiteral("Segunda"), 2, 20, 70, 10)};
        night.books.sessions.append({1, Evening8pm, QDateTime()});
        night.books.played[1] = 1;
        night.evening.start();
        night.now = Evening8pm.addSecs(hoursOpen * 3600);
        night.dialogs.answers = {answer};
        night.evening.newGame();
        QCOMPARE(night.dialogs.noByDefault, hoursOpen > 12 ? QStringList{"Sesión abierta"} : QStringList());
        QCOMPARE(night.evening.session(), sessionThen);
        QCOMPARE(night.evening.programmeGame()->name, sessionThen ? QStringLiteral("Segunda") : QStringLiteral("Primera"));
        QCOMPARE(night.evening.sessionForPlay(), sessionThen ? 1 : 2);
    }

    // The bote's line: shown while the bote is set or holds money, its text
    // as both screens show it; a ledger that cannot be summed is told once at
    // start and shows no line. Each reading tells the windows.
    void boteLine_data()
    {
        QTest::addColumn<int>("porcentaje");
        QTest::addColumn<Cents>("balance");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("shown");
        QTest::newRow("set, empty") << 5 << Cents(0) << "" << true;
        QTest::newRow("not set, holding money") << 0 << Cents(123450) << "" << true;
        QTest::newRow("not set, empty") << 0 << Cents(0) << "" << false;
        QTest::newRow("unreadable") << 5 << Cents(0) << "el movimiento 3 no es un número" << false;
    }
    void boteLine()
    {
        QFETCH(int, porcentaje);
        QFETCH(Cents, balance);
        QFETCH(QString, problem);
        QFETCH(bool, shown);
        Night night;
        night.books.bote = BoteSettings{porcentaje, 40, 0};
        night.books.balance = balance;
        night.books.problem = problem;
        QSignalSpy changed(&night.evening, &Evening::boteChanged);
        night.evening.start();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(night.evening.boteLine().shown, shown);
        QCOMPARE(night.evening.boteLine().text, BoteScreenText(problem.isEmpty() ? balance : 0, 40));
        QCOMPARE(night.dialogs.notices(),
                 problem.isEmpty() ? QStringList()
                                   : QStringList{"El bote no se puede sumar: " + problem +
                                                 "\rNo se corrigió nada; revise la Base de Datos antes de jugar "
                                                 "con bote."});

        night.books.balance = balance + 1000;
        night.books.bote.bolas = 90;
        night.evening.readBote();
        QCOMPARE(changed.size(), 2);
        if (problem.isEmpty()) {
            QCOMPARE(night.evening.boteBalance(), balance + 1000);
            QCOMPARE(night.evening.boteLine().text, BoteScreenText(balance + 1000, 90));
        }
    }
};

QTEST_GUILESS_MAIN(TestEveningMoves)
#include "tst_eveningmoves.moc"
