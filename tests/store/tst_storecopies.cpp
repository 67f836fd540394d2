// The store's check at opening and the daily copies kept beside it.

#include "store/gamestore.h"
#include "store/schemascript.h"
#include "store/storecopies.h"
#include "support/damage.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace zq;
using namespace zq::testing;

namespace {

// Builds real SQLite stores in temporary folders, spoils, locks or back-dates them, and checks how
// the store code judges, copies, prunes and restores them. MakeStore, GamesIn and CheckOf work
// through WithConnection, which closes and unregisters its connection before returning, so the
// next step can read, copy or spoil the file with no helper still holding it. Today is a fixed
// date, so the copy names and ages expected below do not depend on the clock. Where a file must
// come through unchanged or whole, its Fingerprint is taken first and compared at the end.
QString NewConnectionName()
{
    // Kept between calls: Qt registers connections by name for the whole process, and adding one
    // under a name in use replaces the earlier one.
    static int count = 0;
    return QStringLiteral("tst_storecopies_%1").arg(++count);
}

// Runs `work` on a connection of its own to `path`, opened with `options`.
template<typename F>
void WithConnection(const QString &path, const QString &options, F &&work)
{
    const QString name = NewConnectionName();
    {
        // The inner block ends the life of this handle before the name is removed; Qt warns of a
        // connection still in use if a handle outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(options);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        // Queries made inside `work` are gone when it returns, so nothing is left running on the
        // connection when it closes.
        work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A store made from the project's schema holding `games` games of 90 balls
// each: some 50 pages, enough to spoil one in the middle.
void MakeStore(const QString &path, int games)
{
    WithConnection(path, QString(), [&](QSqlDatabase &db) {
        // RunSqlFile gives back its error text; an empty string means the whole schema ran.
        QCOMPARE(RunSqlFile(db, SuppliedSchemaPath()), QString());
        QSqlQuery q(db);
        // One transaction for all rows: 100 games make 9,000 ball rows, and without it SQLite
        // would commit each insert by itself.
        QVERIFY(db.transaction());
        for (int game = 1; game <= games; ++game) {
            QVERIFY(q.exec(QStringLiteral("INSERT INTO juegos(fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) "
                                          "VALUES('2020-10-23',100,90,50,187.5,12.5,250,7,90)")));
            // The first arg fills %1 and the second fills both %2, so ball 7 of game 3 becomes
            // VALUES(3,7,7).
            for (int nro = 1; nro <= 90; ++nro)
                QVERIFY(q.exec(QStringLiteral("INSERT INTO sorteos VALUES(%1,%2,%2)").arg(game).arg(nro)));
        }
        QVERIFY(db.commit());
    });
}

int GamesIn(const QString &path)
{
    // Stays -1 when the store cannot be opened or queried, which keeps a failure apart from a
    // store with 0 games.
    int games = -1;
    // Read-only, so counting neither changes the file nor makes an empty one where none exists.
    WithConnection(path, QStringLiteral("QSQLITE_OPEN_READONLY"), [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM juegos")) && q.next())
            games = q.value(0).toInt();
    });
    return games;
}

StoreCheck CheckOf(const QString &path, const QString &options = QString())
{
    // Declared outside the lambda so that the result outlives the connection it was read on.
    StoreCheck check;
    WithConnection(path, options, [&](QSqlDatabase &db) { check = QuickCheck(db); });
    return check;
}

const QDate Today(2026, 12, 15);

} // namespace

// Private slots are run by QtTest as tests, a _data slot supplying the rows for the slot of the
// same name. Every test makes its own temporary folder, so none relies on what another left
// behind.
class TestStoreCopies : public QObject
{
    Q_OBJECT
private slots:
    void quickCheck_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<int>("result");
        QTest::newRow("sound") << "" << int(StoreCheck::Sound);
        QTest::newRow("a page spoiled") << "page" << int(StoreCheck::Damaged);
        QTest::newRow("text in its place") << "text" << int(StoreCheck::Damaged);
        // Another program in the middle of writing: not the store's fault.
        QTest::newRow("locked by a writer") << "locked" << int(StoreCheck::Unreadable);
    }
    void quickCheck()
    {
        QFETCH(QString, spoil);
        QFETCH(int, result);
        QTemporaryDir dir;
        const QString path = dir.filePath("zovev.db");
        // 100 games so that page 20, spoiled below, lies well inside the file.
        MakeStore(path, 100);
        if (spoil == "page")
            QVERIFY(SpoilPage(path, 20));
        if (spoil == "text")
            QVERIFY(ReplaceWithText(path));
        StoreCheck check;
        if (spoil == "locked") {
            // The check runs inside the writer's callback because the lock lasts only while that
            // transaction is open.
            WithConnection(path, QString(), [&](QSqlDatabase &writer) {
                QSqlQuery lock(writer);
                // An exclusive transaction keeps other connections from reading as well as
                // writing, so the second connection cannot even begin its check.
                QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
                QVERIFY(lock.exec("DELETE FROM temp"));
                // With no busy timeout the check fails at once; Qt's SQLite driver otherwise waits
                // some seconds for the lock.
                check = CheckOf(path, QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
                QVERIFY(lock.exec("ROLLBACK"));
            });
        } else {
            check = CheckOf(path);
        }
        QCOMPARE(int(check.result), result);
        // The words are "ok" for a sound store and for no other result; the next line asks that
        // the other results say something too.
        QCOMPARE(check.words == "ok", result == StoreCheck::Sound);
        QVERIFY(!check.words.isEmpty());
    }

    // A damaged store is closed at once: every statement is refused, and the
    // file stays byte for byte as it was.
    void damagedStoreIsNeverWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("zovev.db");
        MakeStore(path, 100);
        QVERIFY(SpoilPage(path, 20));
        // Taken after the page is spoiled, so the comparison at the end covers only what GameStore
        // did.
        const QByteArray before = Fingerprint(path);

        GameStore store(NewConnectionName());
        const ConnectResult result = store.Connect(path);
        QCOMPARE(result.kind, ConnectResult::Damaged);
        QVERIFY(!store.IsConnected());
        // The message names the very page spoiled above.
        QVERIFY2(result.message.startsWith("Page 20:"), qPrintable(result.message));
        // std::function gives the three lambdas, each of its own type, a common one to be listed
        // under. Each call must throw StoreError; one that returns reaches QFAIL.
        for (const auto &statement : std::initializer_list<std::function<void()>>{
                 [&] { store.clearDraw(); },
                 [&] { store.recordBall(1, 7); },
                 [&] { store.nextGameNumber(); }}) {
            try {
                statement();
                QFAIL("a statement ran on a damaged store");
            } catch (const StoreError &error) {
                QVERIFY2(error.message().contains("dañada"), qPrintable(error.message()));
            }
        }
        // Checked again because a refused statement must not have reopened the store on its way.
        QVERIFY(!store.IsConnected());
        QCOMPARE(Fingerprint(path), before);
        // A journal here would show that a write had been started.
        QVERIFY(!QFile::exists(path + "-journal"));
    }

    // The day's copy is a store of its own, with every game, and a second game
    // the same day replaces it rather than adding a file.
    void copyHoldsTheGames()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("zovev.db");
        MakeStore(path, 3);
        GameStore store(NewConnectionName());
        QVERIFY(store.Connect(path));
        // Stopped on its first row of three, this query keeps a read open on the store's own
        // connection while both copies are made.
        QSqlQuery pending(store.database());
        QVERIFY(pending.exec("SELECT * FROM juegos")); // a report left open
        QVERIFY(pending.next());
        // Neither folder exists yet, so the first copy has to make them.
        const QString copies = dir.filePath("db/copias/");

        QString copy = KeepDailyCopy(store, copies, Today);
        QCOMPARE(QFileInfo(copy).fileName(), QString("zovev-2026-12-15.db"));
        QCOMPARE(GamesIn(copy), 3);

        QSqlQuery q(store.database());
        // Written on the store's own connection: 3 games become 4, which tells the second copy
        // from the first.
        QVERIFY(q.exec("INSERT INTO juegos(fec) VALUES('2026-12-15')"));
        copy = KeepDailyCopy(store, copies, Today);
        QCOMPARE(GamesIn(copy), 4);
        QCOMPARE(CheckOf(copy).result, StoreCheck::Sound);
        // The exact listing also shows that no working file or journal stays beside the copy.
        QCOMPARE(QDir(copies).entryList(QDir::Files), QStringList{"zovev-2026-12-15.db"});
    }

    // Copies of the last 30 days are kept; older ones go once a new copy is
    // made. Files that are not copies are never touched.
    void oldCopiesRemoved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kept");
        QTest::newRow("yesterday") << "zovev-2026-12-14.db" << true;
        // Today counts as one of the 30 days: from 16 November to 15 December is 29 days, the
        // oldest kept, and 15 November is the first to go.
        QTest::newRow("29 days old") << "zovev-2026-11-16.db" << true;
        QTest::newRow("30 days old") << "zovev-2026-11-15.db" << false;
        QTest::newRow("a year old") << "zovev-2025-12-15.db" << false;
        QTest::newRow("the operator's own copy") << "zovev-antes-de-navidad.db" << true;
        // Shaped like a copy's name, but month 13 and day 45 make no date, so it has no age and
        // stays.
        QTest::newRow("not a date") << "zovev-2025-13-45.db" << true;
        QTest::newRow("another file") << "notas.txt" << true;
    }
    void oldCopiesRemoved()
    {
        QFETCH(QString, name);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        const QString path = dir.filePath("zovev.db");
        MakeStore(path, 1);
        const QString copies = dir.filePath("copias");
        QVERIFY(QDir().mkpath(copies));
        // The file has only just been written, so its age can come only from the date in its name.
        QVERIFY(QFile::copy(path, copies + "/" + name));

        GameStore store(NewConnectionName());
        QVERIFY(store.Connect(path));
        KeepDailyCopy(store, copies, Today);
        QCOMPARE(QFile::exists(copies + "/" + name), kept);
        QVERIFY(QFile::exists(copies + "/zovev-2026-12-15.db"));
    }

    // When no copy can be made, nothing is removed and no half copy is left.
    void failedCopyRemovesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("zovev.db");
        MakeStore(path, 1);
        const QString copies = dir.filePath("copias");
        QVERIFY(QDir().mkpath(copies));
        // Far past the 30 days, so a successful copy would remove it; that it survives shows
        // removal waits for the new copy.
        const QString old = copies + "/zovev-2020-01-01.db";
        QVERIFY(QFile::copy(path, old));
        GameStore store(NewConnectionName());
        QVERIFY(store.Connect(path));
        // A folder where today's copy should go: the copy cannot take its name.
        QVERIFY(QDir().mkpath(copies + "/zovev-2026-12-15.db/ocupado"));

        QVERIFY_THROWS_EXCEPTION(StoreError, KeepDailyCopy(store, copies, Today));
        QVERIFY(QFile::exists(old));
        // The copy is built under the ".new" name first, and that file must go too when the last
        // step fails.
        QVERIFY(!QFile::exists(copies + "/zovev-2026-12-15.db.new"));
    }

    // What a copy cut short left (the ".new" file of a copy and its
    // journal) goes; everything else in the folder stays.
    void partialCopiesRemoved()
    {
        QTemporaryDir dir;
        const QString copies = dir.filePath("copias");
        QVERIFY(QDir().mkpath(copies));
        const QStringList partial = {"zovev-2026-12-15.db.new", "zovev-2026-12-15.db.new-journal",
                                     "zovev-2026-11-02.db.new"};
        // Near misses: two end in ".new" but carry no date, and one goes on after ".new". Finished
        // copies stay as well.
        const QStringList kept = {"zovev-2026-12-15.db", "zovev-2026-12-14.db", "nota.new", "zovev.db.new",
                                  "zovev-2026-12-15.db.new.txt"};
        for (const QString &name : partial + kept) {
            QFile file(copies + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        RemovePartialCopies(copies);
        QStringList left = QDir(copies).entryList(QDir::Files);
        QStringList expected = kept;
        // Both lists are sorted because the folder's order need not be the order written above.
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
        RemovePartialCopies(dir.filePath("no-existe")); // no folder, nothing to do
    }

    void storeMissing_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<bool>("journal");
        QTest::addColumn<bool>("missing");
        QTest::newRow("no file") << "" << false << true;
        QTest::newRow("no file, a journal left") << "" << true << true;
        QTest::newRow("empty file") << "empty" << false << true;
        // A journal changes the answer only here: an empty file alone counts as missing, but with
        // a journal beside it the store may still come back and must not be replaced.
        QTest::newRow("empty file with a journal to play back") << "empty" << true << false;
        QTest::newRow("a store") << "store" << false << false;
    }
    void storeMissing()
    {
        QFETCH(QString, store);
        QFETCH(bool, journal);
        QFETCH(bool, missing);
        QTemporaryDir dir;
        const QString path = dir.filePath("zovev.db");
        if (store == "empty") {
            QFile file(path);
            // Opening for writing is enough to create the file with no bytes in it.
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (store == "store") {
            MakeStore(path, 1);
        }
        if (journal) {
            QFile file(path + "-journal");
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Filler bytes, so the expected answer cannot depend on the journal being readable.
            file.write(QByteArray(512, 'j'));
        }
        QCOMPARE(StoreMissing(path), missing);
    }

    // A copy restored takes the missing store's place whole, checked; a
    // journal of the store that is gone does not spoil it.
    void restoreCopy_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("no file") << "";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("a journal of the store that is gone") << "journal";
    }
    void restoreCopy()
    {
        QFETCH(QString, place);
        QTemporaryDir dir;
        const QString path = dir.filePath("zovev.db");
        const QString copy = dir.filePath("zovev-2026-12-14.db");
        MakeStore(copy, 3);
        const QByteArray copyBytes = Fingerprint(copy);
        if (place == "empty") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (place == "journal") {
            // A hot journal of another store: played back, it would write its pages into the copy.
            MakeStore(dir.filePath("otra.db"), 1);
            // SQLite looks for a journal under exactly this name beside the store, so a leftover
            // would be taken as belonging to the restored file.
            QFile file(path + "-journal");
            QVERIFY(file.open(QIODevice::WriteOnly));
            QFile other(dir.filePath("otra.db"));
            QVERIFY(other.open(QIODevice::ReadOnly));
            file.write(other.readAll());
        }
        RestoreCopy(copy, path);
        QVERIFY(!QFile::exists(path + "-journal"));
        QVERIFY(!QFile::exists(path + ".new"));
        // Compared before the checks below open the file, so it shows what RestoreCopy itself put
        // there.
        QCOMPARE(Fingerprint(path), copyBytes);
        QCOMPARE(CheckOf(path).result, StoreCheck::Sound);
        QCOMPARE(GamesIn(path), 3);
        // The restored file becomes the working store, so its owner must be able to write it.
        QVERIFY(QFileInfo(path).permission(QFile::WriteOwner));
    }

    // A copy that fails its check is not put in place: no file is left there.
    void damagedCopyIsNotRestored()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("zovev.db");
        const QString copy = dir.filePath("zovev-2026-12-14.db");
        MakeStore(copy, 100);
        QVERIFY(SpoilPage(copy, 20));
        try {
            RestoreCopy(copy, path);
            QFAIL("a damaged copy was restored");
        } catch (const StoreError &error) {
            QVERIFY2(error.message().contains("no pasó la verificación"), qPrintable(error.message()));
        }
        // With nothing left at the path, the store still counts as missing and another copy can be
        // tried.
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(path + ".new"));
    }

    void newestSoundCopy()
    {
        QTemporaryDir dir;
        const QString copies = dir.filePath("copias");
        QVERIFY(QDir().mkpath(copies));
        // A folder with no copies gives an empty string, not an error.
        QCOMPARE(NewestSoundCopy(copies), QString());
        MakeStore(copies + "/zovev-2026-12-01.db", 1);
        MakeStore(copies + "/zovev-2026-12-10.db", 100);
        MakeStore(copies + "/zovev-2026-12-12.db", 100);
        QVERIFY(SpoilPage(copies + "/zovev-2026-12-12.db", 20));
        // Copied while the 10 December file is sound and spoiled only afterwards, so the original
        // stays good.
        QVERIFY(QFile::copy(copies + "/zovev-2026-12-10.db", copies + "/zovev-2026-12-14.db"));
        QVERIFY(ReplaceWithText(copies + "/zovev-2026-12-14.db"));
        // Going back from the newest, the 14th is text and the 12th has a spoiled page, so the
        // 10th is chosen; the 1st is sound too, but older.
        QCOMPARE(NewestSoundCopy(copies), copies + "/zovev-2026-12-10.db");
    }
};

QTEST_MAIN(TestStoreCopies)
#include "tst_storecopies.moc"
