#include "gamestore.h"
#include "schemascript.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace zq;

namespace {

using Rows = QList<QVariantList>;

QString NewConnectionName()
{
    static int count = 0;
    return QStringLiteral("tst_gamestore_%1").arg(++count);
}

QString SuppliedSchema()
{
    QFile file(SuppliedSchemaPath());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("schema.sql not found: set ZQ_SOURCE_DIR");
    return QString::fromUtf8(file.readAll());
}

// The same tables without declared column types: SQLite then keeps every value
// in the kind it was bound with, so the binding itself can be seen.
const char *const kUntypedSchema =
    "CREATE TABLE juegos(id_ju INTEGER PRIMARY KEY, fec, cartones, bolas, linea, zovev,"
    " caja, trec, lgana, bgana);"
    "CREATE TABLE sorteos(id_ju, nro, bola);"
    "CREATE TABLE temp(nro, bola);";

void Exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

Rows Select(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    Rows rows;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        rows << row;
    }
    return rows;
}

// Every row of a table in a fixed order, or nothing when the table is gone.
Rows TableRows(const QSqlDatabase &db, const QString &table)
{
    if (Select(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='%1'")
                       .arg(table))
            .isEmpty())
        return {};
    const QString order = table == QLatin1String("juegos")    ? QStringLiteral("id_ju")
                          : table == QLatin1String("sorteos") ? QStringLiteral("id_ju, nro, bola")
                                                              : QStringLiteral("nro, bola");
    return Select(db, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order));
}

// Runs a script of plain statements (no triggers) on a connection of its own.
void MakeStore(const QString &path, const QString &script)
{
    const QString name = NewConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        const QString error = RunSqlScript(db, script);
        if (!error.isEmpty())
            throw std::runtime_error(error.toStdString());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

template<typename F>
QString ErrorOf(F &&statement)
{
    try {
        statement();
    } catch (const StoreError &error) {
        return error.message().isEmpty() ? QStringLiteral("(StoreError without a message)")
                                         : error.message();
    }
    return QString();
}

// A store file made from a schema in a temporary folder, with the store connected.
struct Fixture
{
    explicit Fixture(const QString &schema = SuppliedSchema())
        : path(dir.filePath(QStringLiteral("zovev.db")))
        , store(std::make_unique<GameStore>(NewConnectionName()))
    {
        MakeStore(path, schema);
        if (!store->Connect(path))
            throw std::runtime_error("cannot connect to the test store");
    }
    QSqlDatabase db() const { return store->database(); }
    void AddGames(const QList<int> &numbers)
    {
        for (int n : numbers)
            Exec(db(), QStringLiteral("INSERT INTO juegos(id_ju,fec,caja) VALUES(%1,'2020-01-01',1.0)").arg(n));
    }
    void DrawBalls(const QList<int> &balls)
    {
        for (int i = 0; i < balls.size(); ++i)
            store->RecordBall(i + 1, balls.at(i));
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<GameStore> store;
};

const QList<int> kTwentyBalls = {45, 3, 88, 17, 90, 1, 62, 34, 9, 71,
                                 26, 58, 80, 12, 49, 5, 66, 38, 23, 84};

} // namespace

class TestGameStore : public QObject
{
    Q_OBJECT
private slots:
    void ballDrawnAndRecordBall()
    {
        Fixture f;
        QVERIFY(!f.store->BallDrawn(7));
        f.store->RecordBall(1, 7);
        f.store->RecordBall(2, 90);
        QVERIFY(f.store->BallDrawn(7));
        QVERIFY(f.store->BallDrawn(90));
        QVERIFY(!f.store->BallDrawn(8));
        QCOMPARE(TableRows(f.db(), QStringLiteral("temp")),
                 Rows({{1, 7}, {2, 90}}));

        // The program closed during a game: its balls wait in temp for "Nuevo".
        f.store = std::make_unique<GameStore>(NewConnectionName());
        QVERIFY(f.store->Connect(f.path));
        QVERIFY(f.store->BallDrawn(90));
        f.store->ClearDraw();
        QVERIFY(!f.store->BallDrawn(7));
        QVERIFY(TableRows(f.db(), QStringLiteral("temp")).isEmpty());
    }

    void nextGameNumber_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty store") << QList<int>{} << 1;
        QTest::newRow("games 1 to 7") << QList<int>{1, 2, 3, 4, 5, 6, 7} << 8;
        QTest::newRow("after a gap") << QList<int>{1, 2, 40} << 41;
    }
    void nextGameNumber()
    {
        QFETCH(QList<int>, stored);
        QFETCH(int, expected);
        Fixture f;
        f.AddGames(stored);
        QCOMPARE(f.store->NextGameNumber(), expected);
        // Asking does not reserve: an unsaved game leaves the number free.
        QCOMPARE(f.store->NextGameNumber(), expected);
    }

    void saveFilesGameAndBallsUnderItsNumber()
    {
        Fixture f;
        f.AddGames({1, 2, 3, 4, 5, 6, 7});
        Exec(f.db(), QStringLiteral("INSERT INTO sorteos VALUES(7,1,10)"));
        f.DrawBalls(kTwentyBalls);
        QCOMPARE(f.store->NextGameNumber(), 8);

        GameRecord game;
        game.fe = QDate(2020, 10, 23);
        game.ca = 120;
        game.bo = 20;
        game.li = 30.25;
        game.bi = 60.5;
        game.pc = 24.75;
        game.tr = 120.0;
        game.gl = 9;
        game.gb = 20;
        QCOMPARE(f.store->SaveGameWithDraws(game), 8);

        QCOMPARE(Select(f.db(), QStringLiteral("SELECT * FROM juegos WHERE id_ju=8")),
                 Rows({{8, QStringLiteral("2020-10-23"), 120, 20, 30.25, 60.5, 24.75, 120.0, 9, 20}}));
        Rows expectedDraws = {{7, 1, 10}};
        for (int i = 0; i < kTwentyBalls.size(); ++i)
            expectedDraws << QVariantList{8, i + 1, kTwentyBalls.at(i)};
        QCOMPARE(TableRows(f.db(), QStringLiteral("sorteos")), expectedDraws);
        QVERIFY(TableRows(f.db(), QStringLiteral("temp")).isEmpty());
        QCOMPARE(f.store->NextGameNumber(), 9);
    }

    // Someone else took the offered number: the balls follow the row, not the offer.
    void saveUsesTheNumberTheRowReceived()
    {
        Fixture f;
        f.AddGames({1, 2});
        QCOMPARE(f.store->NextGameNumber(), 3);
        f.AddGames({3});
        f.DrawBalls({4, 5});
        GameRecord game;
        game.fe = QDate(2021, 1, 2);
        QCOMPARE(f.store->SaveGameWithDraws(game), 4);
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT DISTINCT id_ju FROM sorteos")), Rows({{4}}));
    }

    void storedKinds_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::newRow("supplied schema") << SuppliedSchema();
        QTest::newRow("untyped columns") << QString::fromLatin1(kUntypedSchema);
    }
    // Whole numbers stay integers, amounts stay reals even when whole, the
    // date is text: the cash report sorts and totals on these kinds.
    void storedKinds()
    {
        QFETCH(QString, schema);
        Fixture f(schema);
        f.DrawBalls({12, 77});
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT typeof(nro), typeof(bola) FROM temp")),
                 Rows({{QStringLiteral("integer"), QStringLiteral("integer")},
                       {QStringLiteral("integer"), QStringLiteral("integer")}}));

        GameRecord game;
        game.fe = QDate(2020, 10, 23);
        game.ca = 50;
        game.bo = 2;
        game.li = 10.0;
        game.bi = 20.0;
        game.pc = 0.0;
        game.tr = 50.0;
        game.gl = 1;
        game.gb = 2;
        f.store->SaveGameWithDraws(game);

        const QString i = QStringLiteral("integer");
        const QString r = QStringLiteral("real");
        QCOMPARE(Select(f.db(),
                        QStringLiteral("SELECT typeof(id_ju), typeof(fec), typeof(cartones), typeof(bolas),"
                                       " typeof(linea), typeof(zovev), typeof(caja), typeof(trec),"
                                       " typeof(lgana), typeof(bgana), fec FROM juegos")),
                 Rows({{i, QStringLiteral("text"), i, i, r, r, r, r, i, i, QStringLiteral("2020-10-23")}}));
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT DISTINCT typeof(id_ju), typeof(nro), typeof(bola)"
                                               " FROM sorteos")),
                 Rows({{i, i, i}}));
    }

    void dateText_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("23 October 2020") << QDate(2020, 10, 23) << "2020-10-23";
        QTest::newRow("day and month padded") << QDate(2021, 2, 3) << "2021-02-03";
        QTest::newRow("year padded") << QDate(987, 12, 31) << "0987-12-31";
        QTest::newRow("no date") << QDate() << "";
    }
    void dateText()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(GameStore::DateText(date), text);
    }

    void listGames_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("skipZero");
        QTest::addColumn<QList<int>>("expected"); // newest first; same-day games in any order

        const QDate d22(2020, 10, 22), d23(2020, 10, 23), d24(2020, 10, 24);
        QTest::newRow("one day, zero shares kept") << d23 << d23 << false << QList<int>{2, 3, 4, 7};
        QTest::newRow("one day, zero and null shares left out") << d23 << d23 << true << QList<int>{2, 4};
        QTest::newRow("both days named included") << d22 << d24 << true << QList<int>{5, 2, 4, 1};
        QTest::newRow("reversed range") << d24 << d23 << false << QList<int>{};
        QTest::newRow("month boundary") << QDate(2020, 9, 30) << d22 << false << QList<int>{1, 9};
        QTest::newRow("across years") << QDate(2019, 1, 1) << QDate(2021, 12, 31) << false
                                      << QList<int>{8, 5, 2, 3, 4, 7, 1, 9, 6};
    }
    void listGames()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, skipZero);
        QFETCH(QList<int>, expected);

        Fixture f;
        Exec(f.db(), QStringLiteral(
                         "INSERT INTO juegos(id_ju,fec,caja) VALUES"
                         "(1,'2020-10-22',5.0),(2,'2020-10-23',12.5),(3,'2020-10-23',0.0),"
                         "(4,'2020-10-23',7.25),(5,'2020-10-24',3.0),(6,'2019-10-23',1.0),"
                         "(7,'2020-10-23',NULL),(8,'2021-01-01',2.0),(9,'2020-09-30',0.5),"
                         "(10,'2022-10-23',4.0)"));

        // The cash report's own query on the same connection.
        QSqlQuery query(f.db());
        query.setForwardOnly(true);
        f.store->ListGames(query, from, to, skipZero);

        QList<int> ids;
        QStringList dates;
        while (query.next()) {
            ids << query.value(QStringLiteral("id_ju")).toInt();
            dates << query.value(QStringLiteral("fec")).toString();
        }
        QStringList newestFirst = dates;
        std::sort(newestFirst.begin(), newestFirst.end(), std::greater<QString>());
        QCOMPARE(dates, newestFirst);
        QList<int> got = ids, want = expected;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        QCOMPARE(got, want);

        // The report walks the rows to count and total them, then returns to the first.
        if (!expected.isEmpty()) {
            QVERIFY(query.first());
            QCOMPARE(query.value(QStringLiteral("fec")).toString(), dates.first());
        }
    }

    void folderMissing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("db/zovev.db"));
        GameStore store(NewConnectionName());
        QVERIFY(!store.Connect(path));
        QVERIFY(!store.IsConnected());
        QVERIFY(!ErrorOf([&] { store.ClearDraw(); }).isEmpty());
        QVERIFY(!QFile::exists(path));

        // Each statement tries again, so a store that comes back is used at once.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("db")));
        MakeStore(path, SuppliedSchema());
        QCOMPARE(ErrorOf([&] { QVERIFY(!store.BallDrawn(5)); }), QString());
        QVERIFY(store.IsConnected());
    }

    void fileMissingIsCreated()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zovev.db"));
        GameStore store(NewConnectionName());
        QVERIFY(store.Connect(path));
        QVERIFY(QFile::exists(path));
        QVERIFY(store.IsConnected());
        const QString error = ErrorOf([&] { store.ClearDraw(); });
        QVERIFY2(error.contains(QLatin1String("no such table")), qPrintable(error));
    }

    void emptyNameIsRefused()
    {
        GameStore store(NewConnectionName());
        QVERIFY(!store.Connect(QString()));
        QVERIFY(!ErrorOf([&] { store.ClearDraw(); }).isEmpty());
        QVERIFY(!store.IsConnected());
    }

    void closedConnectionIsReopened()
    {
        Fixture f;
        f.store->RecordBall(1, 33);
        f.db().close();
        QVERIFY(!f.store->IsConnected());
        QVERIFY(f.store->BallDrawn(33));
        QVERIFY(f.store->IsConnected());
    }

    void failedSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("sabotage");
        QTest::addColumn<QString>("message");
        QTest::newRow("sorteos refuses the fourth ball")
            << "CREATE TRIGGER stop AFTER INSERT ON sorteos"
               " WHEN (SELECT COUNT(*) FROM sorteos WHERE id_ju=8) >= 3"
               " BEGIN SELECT RAISE(ABORT, 'sorteo rechazado'); END"
            << "sorteo rechazado";
        QTest::newRow("sorteos missing") << "DROP TABLE sorteos" << "no such table";
        QTest::newRow("juegos refuses the game")
            << "CREATE TRIGGER stop BEFORE INSERT ON juegos"
               " BEGIN SELECT RAISE(ABORT, 'juego rechazado'); END"
            << "juego rechazado";
        QTest::newRow("temp refuses to be emptied")
            << "CREATE TRIGGER stop BEFORE DELETE ON temp"
               " BEGIN SELECT RAISE(ABORT, 'temp protegida'); END"
            << "temp protegida";
        QTest::newRow("a ball without a value in temp")
            << "INSERT INTO temp(nro,bola) VALUES(21,NULL)" << "bola";
    }
    void failedSaveChangesNothing()
    {
        QFETCH(QString, sabotage);
        QFETCH(QString, message);
        Fixture f;
        f.AddGames({1, 2, 3, 4, 5, 6, 7});
        Exec(f.db(), QStringLiteral("INSERT INTO sorteos VALUES(7,1,10),(7,2,11)"));
        f.DrawBalls(kTwentyBalls);
        Exec(f.db(), sabotage);
        const Rows juegos = TableRows(f.db(), QStringLiteral("juegos"));
        const Rows sorteos = TableRows(f.db(), QStringLiteral("sorteos"));
        const Rows temp = TableRows(f.db(), QStringLiteral("temp"));

        GameRecord game;
        game.fe = QDate(2020, 10, 23);
        game.pc = 5.0;
        const QString error = ErrorOf([&] { f.store->SaveGameWithDraws(game); });
        QVERIFY2(error.contains(message), qPrintable(error));

        QCOMPARE(TableRows(f.db(), QStringLiteral("juegos")), juegos);
        QCOMPARE(TableRows(f.db(), QStringLiteral("sorteos")), sorteos);
        QCOMPARE(TableRows(f.db(), QStringLiteral("temp")), temp);

        // No transaction is left behind: what the store writes next is
        // committed and seen by another connection to the file.
        f.store->RecordBall(22, 61);
        const QString other = NewConnectionName();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
            db.setDatabaseName(f.path);
            QVERIFY(db.open());
            QCOMPARE(Select(db, QStringLiteral("SELECT nro FROM temp WHERE bola=61")), Rows({{22}}));
            db.close();
        }
        QSqlDatabase::removeDatabase(other);
    }

    void badDateIsRefused()
    {
        Fixture f;
        f.DrawBalls({1, 2});
        GameRecord game; // no date
        QVERIFY(!ErrorOf([&] { f.store->SaveGameWithDraws(game); }).isEmpty());
        QVERIFY(TableRows(f.db(), QStringLiteral("juegos")).isEmpty());
        QCOMPARE(TableRows(f.db(), QStringLiteral("temp")).size(), 2);

        QSqlQuery query(f.db());
        QVERIFY(!ErrorOf([&] { f.store->ListGames(query, QDate(), QDate(2020, 1, 1), true); }).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGameStore)
#include "tst_gamestore.moc"
