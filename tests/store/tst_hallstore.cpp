// The hall's store at start: a missing store restored from its newest good
// copy or left alone, never replaced by an empty one; a store that may not be
// written told rather than left for another folder; the leftovers of a copy
// cut short removed.

#include "fakes.h"
#include "support/damage.h"
#include "store/gamestore.h"
#include "store/hallstore.h"
#include "store/storecopies.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

using namespace zq;
using namespace zq::testing;

namespace {

QString NewConnectionName()
{
    static int count = 0;
    return QStringLiteral("tst_hallstore_%1").arg(++count);
}

// A store from the schema holding `games` stored games.
void MakeStoreWithGames(const QString &path, int games)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(FakeWorld::runSqlFile(path, SuppliedSchemaPath()));
    const QString name = NewConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (int game = 0; game < games; ++game)
            QVERIFY(q.exec(QStringLiteral("INSERT INTO juegos(fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) "
                                          "VALUES('2026-12-14',100,40,50,187.5,12.5,250,9,40)")));
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

int GamesIn(GameStore &store)
{
    return store.nextGameNumber() - 1;
}

const QString Question = QStringLiteral(
    "confirm: Base de Datos | No se encontró la Base de Datos. ¿Desea restaurar la copia del %1?");

} // namespace

class TestHallStore : public QObject
{
    Q_OBJECT
private slots:
    // The store missing (or empty) at start: with a good copy the operator is
    // asked about the newest one; Yes restores it, No makes nothing. With no
    // copy at all it is a first start, and a new store is made.
    void missingStore_data()
    {
        QTest::addColumn<bool>("emptyFile");
        QTest::addColumn<bool>("copies");
        QTest::addColumn<bool>("answer");
        QTest::newRow("first start, no copy") << false << false << true;
        QTest::newRow("missing, restored") << false << true << true;
        QTest::newRow("missing, not restored") << false << true << false;
        QTest::newRow("empty file, restored") << true << true << true;
        QTest::newRow("empty file, not restored") << true << true << false;
    }
    void missingStore()
    {
        QFETCH(bool, emptyFile);
        QFETCH(bool, copies);
        QFETCH(bool, answer);
        FakeWorld world;
        const QString store = world.folder() + "db/zovev.db";
        const QString folder = world.folder() + "db/copias/";
        if (copies) {
            MakeStoreWithGames(folder + "zovev-2026-12-10.db", 2);
            MakeStoreWithGames(folder + "zovev-2026-12-14.db", 5);
            // The newest copy is damaged: the one before it is offered.
            MakeStoreWithGames(folder + "zovev-2026-12-15.db", 100);
            QVERIFY(ReplaceWithText(folder + "zovev-2026-12-15.db"));
        } else {
            QVERIFY(QDir().mkpath(world.folder() + "db"));
        }
        if (emptyFile) {
            QFile file(store);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        world.dialogs.answers = {answer};

        GameStore gameStore(NewConnectionName());
        const bool connected = OpenHallStore(gameStore, world.dialogs, world.folder(), world.userFolder());
        QCOMPARE(connected, answer);
        QCOMPARE(gameStore.isConnected(), answer);
        QCOMPARE(world.dialogs.log, copies ? QStringList{Question.arg("14/12/2026")} : QStringList());
        if (answer) {
            QCOMPARE(GamesIn(gameStore), copies ? 5 : 0);
        } else {
            // Nothing made, now or by a later step.
            QCOMPARE(QFileInfo::exists(store), emptyFile);
            QVERIFY(QFileInfo(store).size() == 0);
            QVERIFY_THROWS_EXCEPTION(StoreError, gameStore.clearDraw());
            QCOMPARE(QFileInfo::exists(store), emptyFile);
            QVERIFY(QFileInfo(store).size() == 0);
            // The main window coming back asks again.
            world.dialogs.answers = {true};
            QVERIFY(OpenHallStore(gameStore, world.dialogs, world.folder(), world.userFolder()));
            QCOMPARE(GamesIn(gameStore), 5);
        }
        QVERIFY(!QFileInfo::exists(world.userFolder()));
    }

    // Once open, coming back to the main window asks nothing, even when the
    // file went away meanwhile: the store puts it back itself.
    void openStoreIsKept()
    {
        FakeWorld world;
        QVERIFY(world.makeStore());
        MakeStoreWithGames(world.folder() + "db/copias/zovev-2026-12-14.db", 5);
        GameStore gameStore(NewConnectionName());
        QVERIFY(OpenHallStore(gameStore, world.dialogs, world.folder(), world.userFolder()));
        QVERIFY(QFile::remove(world.folder() + "db/zovev.db"));
        QVERIFY(OpenHallStore(gameStore, world.dialogs, world.folder(), world.userFolder()));
        QCOMPARE(world.dialogs.log, QStringList());
    }

    // A store that may not be written in a hall's own folder is told and left
    // unconnected, and the evening never goes elsewhere; the package's
    // folder, with its mark, goes on to the user's folder as it always has.
    void readOnlyStore_data()
    {
        QTest::addColumn<bool>("package");
        QTest::newRow("a hall's own folder") << false;
        QTest::newRow("the package's folder") << true;
    }
    void readOnlyStore()
    {
        QFETCH(bool, package);
        FakeWorld world;
        QVERIFY(world.makeStore());
        const QString store = world.folder() + "db/zovev.db";
        QVERIFY(QFile::setPermissions(store, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (package) {
            QFile mark(world.folder() + PackageMarkName);
            QVERIFY(mark.open(QIODevice::WriteOnly));
        }
        const QByteArray before = Fingerprint(store);

        GameStore gameStore(NewConnectionName());
        const bool connected = OpenHallStore(gameStore, world.dialogs, world.folder(), world.userFolder());
        QCOMPARE(connected, package);
        if (package) {
            QCOMPARE(world.dialogs.notices(), QStringList());
            gameStore.recordBall(1, 45);
            QVERIFY(QFileInfo::exists(world.userFolder() + "db/zovev.db"));
        } else {
            QCOMPARE(world.dialogs.notices(),
                     QStringList{"La Base de Datos no se puede escribir: " + QDir::toNativeSeparators(store)
                                 + ". Revise sus permisos."});
            QVERIFY(!gameStore.isConnected());
            QVERIFY(!QFileInfo::exists(world.userFolder()));
        }
        QCOMPARE(Fingerprint(store), before);
        QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner);
    }

    // What a daily copy cut short left behind is gone at start.
    void partialCopyRemovedAtStart()
    {
        FakeWorld world;
        QVERIFY(world.makeStore());
        const QString folder = world.folder() + "db/copias/";
        MakeStoreWithGames(folder + "zovev-2026-12-14.db", 1);
        for (const char *name : {"zovev-2026-12-15.db.new", "zovev-2026-12-15.db.new-journal"}) {
            QFile file(folder + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
        GameStore gameStore(NewConnectionName());
        QVERIFY(OpenHallStore(gameStore, world.dialogs, world.folder(), world.userFolder()));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"zovev-2026-12-14.db"});
    }
};

QTEST_MAIN(TestHallStore)
#include "tst_hallstore.moc"
