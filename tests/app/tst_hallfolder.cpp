// Where the hall's data lives and how it is kept safe: the daily copies after
// a stored game, the check of the store at start, and the user's own folder
// when the program folder may not be written.

#include "fakes.h"
#include "support/damage.h"
#include "app/startuptrace.h"
#include "app/tf_main.h"
#include "report/tf_caja.h"
#include "ui_tf_main.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>
#include <unistd.h>

using namespace zq;
using namespace zq::testing;

namespace {

// The main window over a FakeWorld, shown and activated as at start-up.
struct Window
{
    explicit Window(FakeWorld &world)
        : window(std::make_unique<Tf_main>(world.seams()))
    {
        window->show();
        window->activateWindow();
        active = QTest::qWaitForWindowActive(window.get());
    }
    Ui::Tf_main &ui() { return *window->form(); }

    // One game from "Nuevo" to a confirmed bingo at `balls` balls.
    void playAndStore(FakeWorld &world, int balls = 20)
    {
        window->b_iniClick();
        ui().vcar->setValue(2.5);
        ui().ncar->setValue(100);
        ui().trec->setValue(250);
        window->b_okClick();
        for (int i = 0; i < balls; ++i)
            window->b_bolaClick();
        world.dialogs.answers = {true};
        window->b_binClick();
    }

    std::unique_ptr<Tf_main> window;
    bool active = false;
};

// Runs a query on a store file through a connection of its own; -1 on failure.
int Count(const QString &path, const QString &sql)
{
    const QString name = QStringLiteral("tst_hallfolder_count");
    int result = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(db);
        if (db.open() && q.exec(sql) && q.next())
            result = q.value(0).toInt();
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestHallFolder : public QObject
{
    Q_OBJECT
private slots:
    // Each stored game leaves a copy of the day, a store of its own that opens
    // with every game and its balls.
    void copyAfterEachStoredGame()
    {
        FakeWorld world;
        QVERIFY(world.makeStore());
        world.copyPictures();
        Window w(world);
        QVERIFY(w.active);
        QVERIFY(w.ui().ck_db->isChecked());

        w.playAndStore(world, 20);
        const QString first = world.folder() + "db/copias/zovev-2020-10-23.db";
        QCOMPARE(Count(first, "SELECT COUNT(*) FROM juegos"), 1);
        QCOMPARE(Count(first, "SELECT COUNT(*) FROM sorteos WHERE id_ju = 1"), 20);
        QCOMPARE(Count(first, "SELECT COUNT(*) FROM temp"), 0);

        world.today = world.today.addDays(1);
        w.playAndStore(world, 30);
        const QString second = world.folder() + "db/copias/zovev-2020-10-24.db";
        QCOMPARE(Count(second, "SELECT COUNT(*) FROM juegos"), 2);
        QCOMPARE(Count(second, "SELECT COUNT(*) FROM sorteos WHERE id_ju = 2"), 30);
        QCOMPARE(Count(first, "SELECT COUNT(*) FROM juegos"), 1);
        QCOMPARE(world.dialogs.notices(), QStringList());
    }

    // A copy that cannot be made is told once; the games are stored all the same.
    void failedCopyIsToldOnce()
    {
        FakeWorld world;
        QVERIFY(world.makeStore());
        world.copyPictures();
        // A file where the folder of copies should be.
        QVERIFY(WriteFile(world.folder() + "db/copias", "no soy una carpeta"));
        Window w(world);
        w.playAndStore(world);
        w.playAndStore(world);
        w.playAndStore(world);
        const QStringList notices = world.dialogs.notices();
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().startsWith("No se pudo hacer la copia de seguridad de la Base de Datos:"),
                 qPrintable(notices.first()));
        QCOMPARE(Count(world.folder() + "db/zovev.db", "SELECT COUNT(*) FROM juegos"), 3);
        QVERIFY(w.ui().b_ini->isEnabled());
    }

    // A damaged store is left as it is: unticked, a notice that names the
    // newest good copy, and "Nuevo" refused without writing a byte.
    void damagedStoreIsRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("withCopies");
        QTest::newRow("a page spoiled, copies kept") << "page" << true;
        QTest::newRow("text in its place, no copy") << "text" << false;
    }
    void damagedStoreIsRefused()
    {
        QFETCH(QString, damage);
        QFETCH(bool, withCopies);
        FakeWorld world;
        QVERIFY(world.makeStore());
        world.copyPictures();
        const QString store = world.folder() + "db/zovev.db";
        const QString copies = world.folder() + "db/copias/";
        if (withCopies) {
            QVERIFY(QDir().mkpath(copies));
            QVERIFY(QFile::copy(store, copies + "zovev-2020-10-20.db"));
            QVERIFY(QFile::copy(store, copies + "zovev-2020-10-22.db"));
            QVERIFY(SpoilPage(copies + "zovev-2020-10-22.db", 2));
        }
        QVERIFY(damage == "page" ? SpoilPage(store, 2) : ReplaceWithText(store));
        const QByteArray before = Fingerprint(store);

        {
            Window w(world);
            QVERIFY(w.active);
            QVERIFY(!w.ui().ck_db->isChecked());
            const QStringList notices = world.dialogs.notices();
            QCOMPARE(notices.size(), 1);
            const QString notice = notices.first();
            QVERIFY2(notice.startsWith("La Base de Datos está dañada y no se usará"), qPrintable(notice));
            QVERIFY(notice.contains(QDir::toNativeSeparators(store)));
            if (withCopies) {
                QVERIFY2(notice.contains("La copia buena más reciente es:\r"
                                         + QDir::toNativeSeparators(copies + "zovev-2020-10-20.db")),
                         qPrintable(notice));
                QVERIFY(notice.contains("copie esa copia en su lugar con el nombre zovev.db."));
            } else {
                QVERIFY2(notice.contains("No hay ninguna copia buena en " + QDir::toNativeSeparators(copies)),
                         qPrintable(notice));
            }

            QVERIFY_THROWS_EXCEPTION(StoreError, w.window->b_iniClick());
            QVERIFY(w.ui().b_ini->isEnabled());
            QVERIFY(!w.ui().b_ok->isEnabled());
        }
        QCOMPARE(Fingerprint(store), before);
        QVERIFY(!QFile::exists(store + "-journal"));
    }

    // The package's program whose folder this user may not write keeps the
    // hall's data in the user's folder, laid out from the program folder at
    // the first start; the program folder stays as it was installed.
    void readOnlyInstallUsesTheUsersFolder_data()
    {
        QTest::addColumn<bool>("folderReadOnly");
        QTest::newRow("store shipped read-only") << false;
        QTest::newRow("folder of another owner") << true;
    }
    void readOnlyInstallUsesTheUsersFolder()
    {
        QFETCH(bool, folderReadOnly);
        if (folderReadOnly && ::geteuid() == 0)
            QSKIP("the administrator may write any folder");
        FakeWorld world;
        QVERIFY(world.makeStore());
        world.copyPictures();
        const QString program = world.folder();
        const QString user = world.userFolder();
        QVERIFY(QDir().mkpath(program + "son"));
        for (const char *name : {"1.wav", "2.wav", "3.wav", "hay_zovev.wav"})
            QVERIFY(WriteFile(program + "son/" + name, QByteArray("voz del programa ") + name));
        // A hall that recorded its own "2" before; "3" was left empty by a copy cut short.
        QVERIFY(QDir().mkpath(user + "son"));
        QVERIFY(WriteFile(user + "son/2.wav", "grabación de la sala"));
        QVERIFY(WriteFile(user + "son/3.wav", ""));

        {
            QFile mark(program + PackageMarkName);
            QVERIFY(mark.open(QIODevice::WriteOnly));
        }
        const QString shipped = program + "db/zovev.db";
        QVERIFY(QFile::setPermissions(shipped, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QFile::Permissions readOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        if (folderReadOnly)
            QVERIFY(QFile::setPermissions(program + "db", readOnlyFolder));
        const QByteArray before = Fingerprint(shipped);

        {
            Window w(world);
            QVERIFY(w.active);
            QVERIFY(w.ui().ck_db->isChecked());
            QCOMPARE(world.dialogs.notices(), QStringList());
            w.playAndStore(world, 20);
            QCOMPARE(world.dialogs.notices(), QStringList());
            QCOMPARE(w.window->game().ruta(), user);
            QVERIFY2(world.timeline.events.contains("play " + user + "son/hay_zovev.wav"),
                     qPrintable(world.timeline.events.join('\n')));
            // The first ball of a second game draws from the user's store too.
            w.window->b_iniClick();
            QCOMPARE(w.ui().snro->value(), 2);
        }

        QFile::setPermissions(program + "db", readOnlyFolder | QFile::WriteOwner);
        QCOMPARE(Fingerprint(shipped), before);
        QCOMPARE(Count(shipped, "SELECT COUNT(*) FROM juegos"), 0);
        QCOMPARE(Count(user + "db/zovev.db", "SELECT COUNT(*) FROM juegos"), 1);
        QCOMPARE(Count(user + "db/zovev.db", "SELECT COUNT(*) FROM sorteos"), 20);
        QCOMPARE(Count(user + "db/copias/zovev-2020-10-23.db", "SELECT COUNT(*) FROM juegos"), 1);
        QVERIFY(QFileInfo(user + "db/zovev.db").permission(QFile::WriteOwner));
        QCOMPARE(ReadFile(user + "son/1.wav"), QByteArray("voz del programa 1.wav"));
        QCOMPARE(ReadFile(user + "son/2.wav"), QByteArray("grabación de la sala"));
        QCOMPARE(ReadFile(user + "son/3.wav"), QByteArray("voz del programa 3.wav"));
        QCOMPARE(ReadFile(user + "img/zovev.svg"), ReadFile(program + "img/zovev.svg"));
        QVERIFY(!ReadFile(user + "img/zovev.svg").isEmpty());
    }

    // The store deleted while a game is played (a mistaken rm): the next ball
    // puts it back from the open connection, the operator is told once, and
    // the game goes on to be stored with every ball beside the earlier one.
    void storeDeletedDuringPlayIsPutBack()
    {
        FakeWorld world;
        QVERIFY(world.makeStore());
        world.copyPictures();
        Window w(world);
        QVERIFY(w.active);
        w.playAndStore(world, 20);
        const QString store = world.folder() + "db/zovev.db";

        w.window->b_iniClick();
        w.ui().vcar->setValue(2.5);
        w.ui().ncar->setValue(100);
        w.ui().trec->setValue(250);
        w.window->b_okClick();
        for (int i = 0; i < 10; ++i)
            w.window->b_bolaClick();
        QVERIFY(QFile::remove(store));
        for (int i = 0; i < 15; ++i)
            w.window->b_bolaClick();
        QCOMPARE(world.errors, QStringList());
        QCOMPARE(world.dialogs.notices(), QStringList{GameStore::putBackNotice()});
        QCOMPARE(w.ui().cb->text(), QString("25"));
        world.dialogs.answers = {true};
        w.window->b_binClick();
        QCOMPARE(world.errors, QStringList());
        QCOMPARE(world.dialogs.notices(), QStringList{GameStore::putBackNotice()});

        QCOMPARE(Count(store, "SELECT COUNT(*) FROM juegos"), 2);
        QCOMPARE(Count(store, "SELECT COUNT(*) FROM sorteos WHERE id_ju = 1"), 20);
        QCOMPARE(Count(store, "SELECT COUNT(*) FROM sorteos WHERE id_ju = 2"), 25);
        QCOMPARE(Count(store, "SELECT COUNT(DISTINCT bola) FROM sorteos WHERE id_ju = 2"), 25);
        QCOMPARE(Count(store, "SELECT COUNT(*) FROM temp"), 0);
        QCOMPARE(Count(world.folder() + "db/copias/zovev-2020-10-23.db", "SELECT COUNT(*) FROM juegos"), 2);
    }

    // While another program holds the store, the window shows a busy cursor;
    // when it gives up, the report names the cause in Spanish, then in the
    // engine's words, and the cursor is the usual one again.
    void lockedStoreShowsWhy()
    {
        FakeWorld world;
        QVERIFY(world.makeStore());
        Window w(world);
        QVERIFY(w.active);
        GameStore &store = w.window->store();
        store.setLockPatience(50);
        QList<int> cursors;
        const auto windowsWait = store.lockWait();
        store.setLockWait([&](bool waiting) {
            windowsWait(waiting);
            cursors << (QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1);
        });
        const QString name = QStringLiteral("tst_hallfolder_lock");
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(world.folder() + "db/zovev.db");
            QVERIFY(other.open());
            QSqlQuery lock(other);
            QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
            QTest::mouseClick(w.ui().b_ini, Qt::LeftButton);
            QVERIFY(lock.exec("ROLLBACK"));
            lock = QSqlQuery();
            other.close();
        }
        QSqlDatabase::removeDatabase(name);
        QCOMPARE(cursors, QList<int>({int(Qt::WaitCursor), -1}));
        QCOMPARE(world.errors,
                 QStringList{"Error de la base de datos: Otro programa tiene bloqueada la Base de Datos; ciérrelo "
                             "o espere a que termine y vuelva a intentarlo.\r(database is locked)"});
    }

    // The store's trouble at start is told alone. The program builds the
    // cash report's hidden window once its first picture is up, and a box's
    // own event loop lets that happen behind it: a missing store with a copy
    // brings the question about the copy, a store or a folder that may not
    // be written its notice, and nothing else, whatever the answer.
    void storeTroubleAtStartToldAlone_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<bool>("restore");
        QTest::newRow("missing, the copy restored") << "missing" << true;
        QTest::newRow("missing, the copy left") << "missing" << false;
        QTest::newRow("store read-only") << "store read-only" << false;
        QTest::newRow("folder read-only") << "folder read-only" << false;
    }
    void storeTroubleAtStartToldAlone()
    {
        QFETCH(QString, trouble);
        QFETCH(bool, restore);
        FakeWorld world;
        QVERIFY(world.makeStore());
        world.copyPictures();
        const QString folder = world.folder() + "db";
        const QString store = folder + "/zovev.db";
        QStringList told;
        if (trouble == "missing") {
            QVERIFY(QDir().mkpath(folder + "/copias"));
            QVERIFY(QFile::copy(store, folder + "/copias/zovev-2020-10-20.db"));
            QVERIFY(QFile::remove(store));
            told << "confirm: Base de Datos | No se encontró la Base de Datos. ¿Desea restaurar la copia del 20/10/2020?";
        } else {
            if (trouble == "folder read-only" && ::geteuid() == 0)
                QSKIP("the administrator writes in any folder");
            QVERIFY(QFile::setPermissions(trouble == "store read-only" ? store : folder,
                                          QFile::ReadOwner | QFile::ExeOwner));
            told << "notice: La Base de Datos no se puede escribir: " + QDir::toNativeSeparators(store)
                        + ". Revise sus permisos.";
        }
        world.dialogs.answers = {restore};
        world.dialogs.whileShown = [] {
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
        };
        {
            Tf_main window(world.seams());
            std::unique_ptr<Tf_caja> caja;
            AfterFirstPaint(window, [&] { caja = std::make_unique<Tf_caja>(window.store(), world.dialogs); });
            window.show();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            world.dialogs.whileShown();
            QVERIFY(caja);
            QCOMPARE(world.dialogs.log, told);
            QCOMPARE(world.errors, QStringList());
            QCOMPARE(window.form()->ck_db->isChecked(), restore);
        }
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner);
    }

    // A program folder that may be written stays the place of the data: the
    // user's folder is not even made.
    void writableProgramFolderStaysThePlace()
    {
        FakeWorld world;
        QVERIFY(world.makeStore());
        world.copyPictures();
        Window w(world);
        w.playAndStore(world);
        QCOMPARE(w.window->game().ruta(), world.folder());
        QCOMPARE(Count(world.folder() + "db/zovev.db", "SELECT COUNT(*) FROM juegos"), 1);
        QVERIFY(!QFileInfo::exists(world.userFolder()));
    }
};

QTEST_MAIN(TestHallFolder)
#include "tst_hallfolder.moc"
