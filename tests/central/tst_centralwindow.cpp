// The main window and the central store: a game played through the window
// reaches the server, or waits in the hall with the reason in the title.

#include "fakes.h"
#include "pgserver.h"
#include "app/tf_main.h"
#include "central/connection.h"
#include "store/gamestore.h"
#include "ui_tf_main.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using namespace zq;
using namespace zq::testing;

namespace {

// The window's title before any word on the central link. The tests compare it in full or put "  —
// " and a state after it, so it must match the window's own text to the letter.
const QString Title = QStringLiteral("Video Zovev Quelva v0.5 - Build 201023");

} // namespace

// All tests share one server, so its rows pile up from game to game. Each check therefore counts a
// difference, or only rows whose origen is the sala.id of the store just used. The hall's side is
// fresh in each test and data row: a new FakeWorld, and a store made in it.
class TestCentralWindow : public QObject
{
    Q_OBJECT

    PgServer server;

private slots:
    // The steps build on each other: the server has to run before the zq store is made, and
    // alta_sala is then called with the name of the role just added. Qt Test runs none of the
    // tests when this function fails, and why() gives the reason.
    void initTestCase()
    {
        QVERIFY2(server.start(), qPrintable(server.why()));
        QVERIFY2(server.createCentralStore(QStringLiteral("zq")), qPrintable(server.why()));
        QVERIFY2(server.addRole(QStringLiteral("sala_norte"), QStringLiteral("zq_sala"), QStringLiteral("clave-norte")),
                 qPrintable(server.why()));
        // Only a null answer from psql counts as failure here; an empty one passes.
        QVERIFY2(!server.psql(QStringLiteral("zq"), QStringLiteral("SELECT alta_sala('sala_norte', 'Sala Norte')")).isNull(),
                 qPrintable(server.why()));
    }

    // The connection comes from ZQ_CENTRAL; the title says how the link
    // stands, and the game is stored in the hall whatever the server does.
    void playedGameReachesTheCentralStore_data()
    {
        QTest::addColumn<QString>("central"); // ZQ_CENTRAL
        QTest::addColumn<QString>("password");
        // The start of what follows the title. Empty stands for a title with nothing added.
        QTest::addColumn<QString>("state");
        // How many games the server must gain, not how many it holds.
        QTest::addColumn<int>("onServer");
        QTest::newRow("not configured") << "" << "clave-norte" << "" << 0;
        // conninfo() can be asked here because Qt Test calls the data functions after
        // initTestCase, when the server is already running.
        QTest::newRow("server running") << server.conninfo(QStringLiteral("sala_norte"), QStringLiteral("zq")) << "clave-norte"
                                        << "Central: al día" << 1;
        // The session the game opened waits with it.
        QTest::newRow("wrong password") << server.conninfo(QStringLiteral("sala_norte"), QStringLiteral("zq")) << "otra"
                                        << "Central: sin conexión, 1 juego y 1 sesión pendientes (connection to server on socket" << 0;
        // libpq takes a host that begins with "/" as a socket folder, so this attempt ends at a
        // missing folder and needs no network. The expected text stops inside the quoted path, as
        // the rest is the library's own wording.
        QTest::newRow("unreachable server") << QStringLiteral("host=/nonexistent-zq dbname=zq user=sala_norte") << "clave-norte"
                                            << "Central: sin conexión, 1 juego y 1 sesión pendientes (connection to server on socket "
                                               "\"/nonexistent-zq"
                                            << 0;
    }
    void playedGameReachesTheCentralStore()
    {
        QFETCH(QString, central);
        QFETCH(QString, password);
        QFETCH(QString, state);
        QFETCH(int, onServer);
        // Written anew for each data row: "server running" and "wrong password" have the same
        // connection text and differ only in this entry.
        QVERIFY(server.writePasswords({QStringLiteral("sala_norte:") + password}));
        // Earlier data rows may have left games on the server, so the count before play is taken
        // off the count after it.
        const int before = server.psql(QStringLiteral("zq"), QStringLiteral("SELECT count(*) FROM juegos")).toInt();
        // Set before the window is made, so the value is there from the first moment the window
        // could read it.
        qputenv(CentralEnvironmentVariable, central.toUtf8());

        // Declared before the window so that it is destroyed after it: the window works through
        // the seams of this object.
        FakeWorld world;
        QVERIFY(world.makeStore());
        world.copyPictures();
        Tf_main window(world.seams());
        window.show();
        window.activateWindow();
        // Widgets get the keyboard focus only in an active window, and the steps below move it
        // from field to field.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Ui::Tf_main &ui = *window.form();
        QTest::mouseClick(ui.b_ini, Qt::LeftButton);
        ui.ncar->setFocus();
        QTest::keyClicks(ui.ncar, QStringLiteral("100"));
        // Moving on makes ncar lose the focus, as when a person leaves the field after typing.
        ui.vcar->setFocus();
        QTest::mouseClick(ui.b_ok, Qt::LeftButton);
        // Sixteen balls: the same number is expected below as max(bolas) in the hall and as rows
        // of sorteos on the server.
        for (int i = 0; i < 16; ++i)
            QTest::mouseClick(ui.b_bola, Qt::LeftButton);
        QTest::mouseClick(ui.b_bin, Qt::LeftButton);

        // Read right after the last click, with no waiting: the hall's own record may not depend
        // on how the link fares.
        QSqlQuery local(window.store().database());
        QVERIFY(local.exec(QStringLiteral("SELECT count(*), max(bolas) FROM juegos")) && local.next());
        QCOMPARE(local.value(0).toInt(), 1);
        QCOMPARE(local.value(1).toInt(), 16);
        // Even when nothing is configured central() gives an object; its state simply has no text.
        if (state.isEmpty()) {
            QVERIFY(window.central()->state().text().isEmpty());
            QCOMPARE(window.windowTitle(), Title);
        } else {
            // Sending goes on while events run, so this polls for up to a minute. The title is
            // matched by its start because a failure goes on in the library's words, and
            // isSending() must be false too, so that the server is not counted in the middle of a
            // send.
            QTRY_VERIFY_WITH_TIMEOUT(window.windowTitle().startsWith(Title + QStringLiteral("  —  ") + state)
                                         && !window.central()->isSending(),
                                     60000);
        }
        // The title can carry the text of a connection error, which must not bring the password
        // along.
        QVERIFY(!window.windowTitle().contains(password));
        // For example, if "server running" left one game, the next data row starts with before at
        // 1, and 1 - 1 gives the expected 0.
        QCOMPARE(server.psql(QStringLiteral("zq"), QStringLiteral("SELECT count(*) FROM juegos")).toInt() - before, onServer);
        if (onServer > 0)
            QCOMPARE(server.psql(QStringLiteral("zq"),
                                 QStringLiteral("SELECT count(*) FROM sorteos WHERE sala = 'sala_norte' AND origen = '%1'")
                                     .arg(window.store().settings().value(QStringLiteral("sala.id"))))
                         .toInt(),
                     16);
        // The hall has its identity from its first start, central store or not.
        QVERIFY(!QUuid::fromString(window.store().settings().value(QStringLiteral("sala.id"))).isNull());
        // Each test also sets or clears the variable at its start, so one that stops early at a
        // failed check leaves nothing that the next relies on.
        qunsetenv(CentralEnvironmentVariable);
    }

    // A session closed with F4 after its games were sent reaches the central
    // store at once, while the program runs; meanwhile the title says it
    // waits, and "al día" only once it is there.
    void closedSessionReachesTheCentralStoreAtOnce()
    {
        QVERIFY(server.writePasswords({QStringLiteral("sala_norte:clave-norte")}));
        qputenv(CentralEnvironmentVariable, server.conninfo(QStringLiteral("sala_norte"), QStringLiteral("zq")).toUtf8());
        FakeWorld world;
        QVERIFY(world.makeStore());
        world.copyPictures();
        Tf_main window(world.seams());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Ui::Tf_main &ui = *window.form();
        QTest::mouseClick(ui.b_ini, Qt::LeftButton);
        ui.ncar->setFocus();
        QTest::keyClicks(ui.ncar, QStringLiteral("100"));
        ui.vcar->setFocus();
        QTest::mouseClick(ui.b_ok, Qt::LeftButton);
        for (int i = 0; i < 16; ++i)
            QTest::mouseClick(ui.b_bola, Qt::LeftButton);
        QTest::mouseClick(ui.b_bin, Qt::LeftButton);
        // The game and the open session must have arrived before F4 is pressed; otherwise the
        // closing could travel with them and prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(window.windowTitle() == Title + QStringLiteral("  —  Central: al día")
                                     && !window.central()->isSending(),
                                 60000);
        const QString origen = window.store().settings().value(QStringLiteral("sala.id"));
        // Gives "open|closed" for this hall's sessions: "1|0" while the session runs, "0|1" once
        // its closing has arrived.
        const QString session = QStringLiteral("SELECT count(*) FILTER (WHERE cerrada IS NULL) || '|' || "
                                               "count(*) FILTER (WHERE cerrada IS NOT NULL) FROM sesiones WHERE origen = '%1'")
                                    .arg(origen);
        QCOMPARE(server.psql(QStringLiteral("zq"), session).trimmed(), QStringLiteral("1|0"));
        // With no retry waiting, the arrival below has to come from the closing itself.
        QVERIFY(!window.central()->retryPending());

        // Attached only now, so its first entry is the first state after the key, not one from the
        // game.
        QSignalSpy states(window.central(), &CentralLink::stateChanged);
        // The clock moves so that the closing has a time of its own: 22:30:00 below is one hour
        // after the 21:30:00 it stood at.
        world.now = world.now.addSecs(3600);
        QTest::keyClick(&window, Qt::Key_F4);
        QCOMPARE(window.store().sessions().openSession().has_value(), false);
        QTRY_VERIFY_WITH_TIMEOUT(server.psql(QStringLiteral("zq"), session).trimmed() == QLatin1String("0|1"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(window.windowTitle() == Title + QStringLiteral("  —  Central: al día"), 10000);
        // The waiting state may pass too quickly to be seen in the title, so it is read from the
        // recorded signals. value(0) gives an empty value if none came, and the comparison then
        // fails without a crash.
        QCOMPARE(states.value(0).value(0).toString(), QStringLiteral("Central: 1 sesión pendiente"));
        QCOMPARE(server.psql(QStringLiteral("zq"), QStringLiteral("SELECT cerrada FROM sesiones WHERE origen = '%1'").arg(origen))
                     .trimmed(),
                 QStringLiteral("2020-10-23 22:30:00"));
        qunsetenv(CentralEnvironmentVariable);
    }

    // A key's password an older program kept in the store is taken out at
    // the next start, with one notice; the start after says nothing.
    void keptSecretIsRemovedAtStart()
    {
        qunsetenv(CentralEnvironmentVariable);
        FakeWorld world;
        QVERIFY(world.makeStore());
        world.copyPictures();
        {
            // A connection under its own name, in a block of its own: the store must be gone
            // before removeDatabase is called, as Qt warns about a connection still in use.
            GameStore store(QStringLiteral("tst_centralwindow_secreto"));
            QVERIFY(store.connect(world.folder() + QStringLiteral("db/zovev.db")));
            store.settings().setValue(QLatin1String(CentralSettingKey),
                             QStringLiteral("host=/nonexistent-zq dbname=zq user=sala_norte sslpassword=secreta"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tst_centralwindow_secreto"));
        // Both starts share one world, so its single notice must still be the only one after the
        // second.
        for (int start = 1; start <= 2; ++start) {
            Tf_main window(world.seams());
            window.show();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QTRY_VERIFY_WITH_TIMEOUT(window.central() && !window.central()->isSending(), 60000);
            const QStringList notices = world.dialogs.notices();
            QCOMPARE(notices.size(), 1);
            QVERIFY2(notices.first().contains(QStringLiteral("contraseña")) && !notices.first().contains(QLatin1String("secreta")),
                     qPrintable(notices.first()));
            // The text is put together again, with quoted values and in another order, and the
            // second start must leave that form unchanged.
            QCOMPARE(window.store().settings().value(QLatin1String(CentralSettingKey)),
                     QStringLiteral("user='sala_norte' dbname='zq' host='/nonexistent-zq'"));
            QVERIFY(!window.windowTitle().contains(QLatin1String("contraseña")));
        }
    }

    void cleanupTestCase() { QVERIFY(server.stop()); }
};

QTEST_MAIN(TestCentralWindow)
#include "tst_centralwindow.moc"
