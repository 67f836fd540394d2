/*
 * These tests drive a GameStore against real SQLite files in temporary folders and judge it by
 * what the tables hold afterwards. A typical test builds a Fixture, seeds or sabotages the tables
 * with raw SQL through Exec, calls the store, and compares Select or TableRows with literal rows
 * or with a snapshot taken before; ErrorOf turns a StoreError into its text for the failures. Qt
 * keeps its connections in one global list, so each connection gets a fresh name, and a second
 * connection lives in a block of its own that ends before its name is removed. The full-disk hook
 * is installed in initTestCase, before a test opens its first store.
 */
#include "fulldisk.h"
#include "store/gamestore.h"
#include "store/schemascript.h"
#include "store/storecopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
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

// Qt replaces an existing connection when another is added under the same name, which would close
// a store still in use. The counter gives tst_gamestore_1, tst_gamestore_2 and so on, and a name
// is not given out twice within a run.
QString NewConnectionName()
{
    static int count = 0;
    return QStringLiteral("tst_gamestore_%1").arg(++count);
}

// The file is read anew at each call. It throws instead of using QVERIFY because it returns a
// value and also runs where a test macro cannot stop the test, such as in the default argument of
// Fixture.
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

// Qt's SQLite driver takes one statement per call, so whole scripts go through RunSqlScript
// instead. The exception is a plain runtime_error with the statement in it: ErrorOf does not catch
// it, so a mistake in a test's own SQL is not taken for a refusal of the store.
void Exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

// The rows are copied out before returning, so no open query is left holding a read lock on the
// file. Integers arrive as 64-bit values, which QVariant compares equal to the int literals of the
// tests. Where NULL must be told from a value or a text from a number, the callers select
// quote(column).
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
    // The table is looked up first because selecting from a missing one would throw, and some
    // tests drop a table and still compare it before and after. A missing table and an empty one
    // therefore give the same result.
    if (Select(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='%1'")
                       .arg(table))
            .isEmpty())
        return {};
    // The comparisons are by position, so the order must not depend on how the engine happens to
    // scan. Tables without an entry here use rowid, the order in which their rows were added as
    // long as none was removed.
    const QString order = table == QLatin1String("juegos") || table == QLatin1String("partida")
                              ? QStringLiteral("id_ju")
                          : table == QLatin1String("sorteos") ? QStringLiteral("id_ju, nro, bola")
                          : table == QLatin1String("temp")    ? QStringLiteral("nro, bola")
                                                              : QStringLiteral("rowid");
    return Select(db, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order));
}

// Runs a script of plain statements (no triggers) on a connection of its own.
void MakeStore(const QString &path, const QString &script)
{
    const QString name = NewConnectionName();
    {
        // The block ends the life of this handle before removeDatabase runs; Qt complains that a
        // connection is still in use when a copy of it exists at that moment.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        // RunSqlScript reports a failure by returning its text, with an empty one for success, so
        // it has to be turned into an exception here.
        const QString error = RunSqlScript(db, script);
        if (!error.isEmpty())
            throw std::runtime_error(error.toStdString());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// An empty result means that nothing was thrown. A StoreError with an empty message gives a fixed
// text instead, so that a test for emptiness cannot mistake it for success. Other exceptions pass
// through. A QVERIFY inside the statement returns from the lambda alone: it marks the test as
// failed, but the test goes on.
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
    // The file is made by a connection of its own and closed before the store opens it, so the
    // store meets an existing file as it does in use. With the default schema that file is already
    // current; with another one, connect has to upgrade it first.
    explicit Fixture(const QString &schema = SuppliedSchema())
        : path(dir.filePath(QStringLiteral("zovev.db")))
        , store(std::make_unique<GameStore>(NewConnectionName()))
    {
        MakeStore(path, schema);
        if (!store->connect(path))
            throw std::runtime_error("cannot connect to the test store");
    }
    QSqlDatabase db() const { return store->database(); }
    // The rows have the number, the date and a house share, and nothing of a session or of hours;
    // they are there to occupy game numbers.
    void addGames(const QList<int> &numbers)
    {
        for (int n : numbers)
            Exec(db(), QStringLiteral("INSERT INTO juegos(id_ju,fec,caja) VALUES(%1,'2020-01-01',1.0)").arg(n));
    }
    // The position starts again from 1 at each call, so a second call fits after the balls of the
    // game before were cleared or filed.
    void drawBalls(const QList<int> &balls)
    {
        for (int i = 0; i < balls.size(); ++i)
            store->recordBall(i + 1, balls.at(i));
    }

    // The order of the members matters: path is computed from dir, and the store, declared last,
    // is destroyed first and closes its file before the folder is deleted.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<GameStore> store;
};

// The shape of a store: every table and index with its columns, and the version.
QStringList Shape(const QSqlDatabase &db)
{
    // Two stores are equal in shape when these lists are equal. The version comes first, so a
    // store with the right tables but an old version number still differs.
    QStringList shape{QStringLiteral("version %1").arg(StoreVersion(db))};
    const Rows objects = Select(db, QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master ORDER BY name"));
    for (const QVariantList &object : objects) {
        const QString kind = object.at(0).toString();
        const QString name = object.at(1).toString();
        // An index is described by its columns, and anything else by table_info, which gives no
        // rows for a trigger: a trigger is compared by its name and its table, not by its body.
        const QString columns = kind == QLatin1String("index")
                                    ? QStringLiteral("SELECT seqno, name FROM pragma_index_info('%1')")
                                    : QStringLiteral("SELECT cid, name, type, \"notnull\", dflt_value, pk "
                                                     "FROM pragma_table_info('%1')");
        QStringList parts{kind, name, object.at(2).toString()};
        for (const QVariantList &column : Select(db, columns.arg(name)))
            for (const QVariant &value : column)
                parts << value.toString();
        shape << parts.join(QLatin1Char(' '));
    }
    return shape;
}

// The schema lies two folders below the root of the source tree, in assets/db, so going up twice
// from its folder reaches the root, to which `relative` is added.
QString SourceFile(const QString &relative)
{
    return QFileInfo(SuppliedSchemaPath()).absolutePath() + QStringLiteral("/../../") + relative;
}

// A file that cannot be opened gives the same empty result as an empty one, so callers that need
// contents have to test for that, as MakeStoreFrom does.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A store made at `path` from a script of the source tree (an older
// version's shape), followed by `more` statements.
void MakeStoreFrom(const QString &path, const QString &relative, const QString &more = QString())
{
    // Callers that pass `more` begin it with a semicolon, so their first statement cannot run into
    // the last one of the script.
    const QByteArray script = FileBytes(SourceFile(relative));
    if (script.isEmpty())
        throw std::runtime_error("cannot read " + relative.toStdString());
    MakeStore(path, QString::fromUtf8(script) + more);
}

// A claim without a card is written with series and number 0 and an empty verdict, which the table
// stores as NULL. The claim counts as answered, with `respuesta` as the answer; whether it was
// paid and how much is left unset for the tests that need it. The moment is fixed so that stored
// rows can be compared as text.
ClaimRecord Claim(int game, const char *tipo, int bolas, int serie, int carton, const char *veredicto,
                  bool respuesta)
{
    ClaimRecord claim;
    claim.game = game;
    claim.tipo = QLatin1String(tipo);
    claim.bolas = bolas;
    claim.momento = QDateTime(QDate(2020, 10, 23), QTime(21, 5, 9));
    claim.serie = serie;
    claim.carton = carton;
    claim.veredicto = QLatin1String(veredicto);
    claim.answered = true;
    claim.respuesta = respuesta;
    return claim;
}

GameSetUp SomeSetUp()
{
    GameSetUp s;
    s.number = 8;
    s.fe = QDate(2020, 10, 23);
    s.price = 2.5;
    s.ca = 100;
    s.tr = 250;
    s.plin = 20;
    s.pbin = 75;
    s.pcaja = 0;
    s.houseOff = true;
    s.li = 50;
    s.bi = 187.5;
    s.pc = 12.5;
    s.session = 3;
    s.name = QStringLiteral("Especial 'Navidad'");
    s.started = QDateTime(QDate(2020, 10, 23), QTime(21, 0, 5));
    s.bote = true;
    return s;
}

// Two set-ups are compared as lists so that a failure shows in one comparison. The sale is not
// among the fields; saleKeptWithTheGame compares it on its own.
QVariantList Fields(const GameSetUp &s)
{
    return {s.number, s.fe, s.price, s.ca, s.tr, s.plin, s.pbin, s.pcaja, s.houseOff, s.li, s.bi, s.pc,
            s.session, s.name, s.started, s.bote};
}

// Twenty different numbers from 1 to 90 in no sorted order, so balls that came back sorted by
// value instead of by draw would show. Neither 2 nor 61 is among them, and later tests draw those
// as an extra ball.
const QList<int> kTwentyBalls = {45, 3, 88, 17, 90, 1, 62, 34, 9, 71,
                                 26, 58, 80, 12, 49, 5, 66, 38, 23, 84};

} // namespace

// Each test gets its rows, if it has any, from the slot of the same name ending in _data, and runs
// once per row with a temporary folder of its own. Nothing stored by one test reaches another, so
// the tests can be run singly or in another order.
class TestGameStore : public QObject
{
    Q_OBJECT
private slots:
    // The store's files may meet a full disk (FullDisk).
    void initTestCase() { zq::testing::FullDisk::install(); }

    void ballDrawnAndRecordBall()
    {
        Fixture f;
        QVERIFY(!f.store->ballDrawn(7));
        f.store->recordBall(1, 7);
        f.store->recordBall(2, 90);
        QVERIFY(f.store->ballDrawn(7));
        QVERIFY(f.store->ballDrawn(90));
        QVERIFY(!f.store->ballDrawn(8));
        QCOMPARE(TableRows(f.db(), QStringLiteral("temp")),
                 Rows({{1, 7}, {2, 90}}));

        // The program closed during a game: its balls wait in temp for "Nuevo".
        f.store = std::make_unique<GameStore>(NewConnectionName());
        // The new store was built before the assignment destroyed the old one, so for a moment
        // both existed and needed different connection names. The file is opened here, after the
        // old connection has gone, so the balls can have come from nowhere but the file.
        QVERIFY(f.store->connect(f.path));
        QVERIFY(f.store->ballDrawn(90));
        f.store->clearDraw();
        QVERIFY(!f.store->ballDrawn(7));
        QVERIFY(TableRows(f.db(), QStringLiteral("temp")).isEmpty());
    }

    void nextGameNumber_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty store") << QList<int>{} << 1;
        QTest::newRow("games 1 to 7") << QList<int>{1, 2, 3, 4, 5, 6, 7} << 8;
        // The next number is one more than the highest, not the first one free: after 1, 2 and 40
        // it is 41, and the gap from 3 to 39 stays.
        QTest::newRow("after a gap") << QList<int>{1, 2, 40} << 41;
    }
    void nextGameNumber()
    {
        QFETCH(QList<int>, stored);
        QFETCH(int, expected);
        Fixture f;
        f.addGames(stored);
        QCOMPARE(f.store->nextGameNumber(), expected);
        // Asking does not reserve: an unsaved game leaves the number free.
        QCOMPARE(f.store->nextGameNumber(), expected);
    }

    void saveFilesGameAndBallsUnderItsNumber()
    {
        Fixture f;
        f.addGames({1, 2, 3, 4, 5, 6, 7});
        // A ball of an older game is there to show that the save neither removes nor renumbers the
        // draws of other games.
        Exec(f.db(), QStringLiteral("INSERT INTO sorteos VALUES(7,1,10)"));
        f.drawBalls(kTwentyBalls);
        QCOMPARE(f.store->nextGameNumber(), 8);

        // The prizes and the house share make 115.50 against takings of 120: the store files the
        // amounts it is given and does not make them add up. All of them are exact in binary, so
        // they can be compared with the literals without a tolerance.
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
        QCOMPARE(f.store->saveGameWithDraws(game), 8);

        // A game without the evening's fields leaves them null, and nothing in the bote's ledger.
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT id_ju,fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana,"
                                               "quote(sesion),quote(nombre),quote(inicio),quote(fin) "
                                               "FROM juegos WHERE id_ju=8")),
                 Rows({{8, QStringLiteral("2020-10-23"), 120, 20, 30.25, 60.5, 24.75, 120.0, 9, 20, "NULL", "NULL",
                        "NULL", "NULL"}}));
        QVERIFY(TableRows(f.db(), QStringLiteral("bote_movimientos")).isEmpty());
        // TableRows sorts by game first, so the ball of game 7 comes before the twenty of game 8,
        // which must keep their positions 1 to 20.
        Rows expectedDraws = {{7, 1, 10}};
        for (int i = 0; i < kTwentyBalls.size(); ++i)
            expectedDraws << QVariantList{8, i + 1, kTwentyBalls.at(i)};
        QCOMPARE(TableRows(f.db(), QStringLiteral("sorteos")), expectedDraws);
        // The save moves the balls: once they are under the game's number, the table of the draw
        // has to be empty, or the next game would begin with them.
        QVERIFY(TableRows(f.db(), QStringLiteral("temp")).isEmpty());
        QCOMPARE(f.store->nextGameNumber(), 9);
    }

    // Someone else took the offered number: the balls and the claims follow
    // the row, not the offer.
    void saveUsesTheNumberTheRowReceived()
    {
        Fixture f;
        f.addGames({1, 2});
        QCOMPARE(f.store->nextGameNumber(), 3);
        // The claim is logged during the game under the number offered, 3. After another game
        // takes that number, the save returns 4 and has to move this row to 4, together with the
        // claim handed over with the save, which also says 3.
        f.store->recordClaims({Claim(3, "LINEA", 2, 0, 0, "", false)});
        f.addGames({3});
        f.drawBalls({4, 5});
        GameRecord game;
        game.fe = QDate(2021, 1, 2);
        // The number of balls must match those drawn, here two, since the save refuses a game
        // whose count differs.
        game.bo = 2;
        QCOMPARE(f.store->saveGameWithDraws(game, {Claim(3, "ZOVEV", 2, 0, 0, "", true)}), 4);
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT DISTINCT id_ju FROM sorteos")), Rows({{4}}));
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT id_ju, tipo FROM reclamos ORDER BY rowid")),
                 Rows({{4, "LINEA"}, {4, "ZOVEV"}}));
    }

    // Every claim is a row per card checked at it, or one row without a card;
    // a confirmed bingo's rows go in with the game.
    void claimsLog()
    {
        Fixture f;
        f.addGames({1, 2});
        f.drawBalls(kTwentyBalls);
        f.store->recordClaims({Claim(3, "LINEA", 6, 0, 0, "", false)});
        // A claim with several cards is one call with one record per card. Amounts are whole cents
        // in the program, so 1235 has to be found in the table as 12.35; the second card, with no
        // amount known, has to be NULL there and not 0.
        ClaimRecord paid = Claim(3, "LINEA", 8, 7, 1234, "VALIDO", true);
        paid.pagado = paid.pagadoKnown = true;
        paid.importe = 1235;
        paid.importeKnown = true;
        f.store->recordClaims({paid, Claim(3, "LINEA", 8, 7, 99, "NO VALIDO", true)});
        f.store->recordClaims({Claim(3, "ZOVEV", 17, 12, 5, "DESCONOCIDO", false)});
        GameRecord game;
        game.fe = QDate(2020, 10, 23);
        game.bo = int(kTwentyBalls.size());
        // The fifth claim is not logged beforehand but handed to the save. It has to follow the
        // four earlier rows, under the same game.
        QCOMPARE(f.store->saveGameWithDraws(game, {Claim(3, "ZOVEV", 20, 7, 4321, "TARDIO", true)}), 3);

        // quote() shows each value as the engine holds it: NULL, a number, 'a text'.
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT quote(id_ju), tipo, quote(bolas), momento, quote(serie), "
                                               "quote(carton), quote(veredicto), respuesta, quote(importe) FROM reclamos ORDER BY rowid")),
                 Rows({{"3", "LINEA", "6", "2020-10-23 21:05:09", "NULL", "NULL", "NULL", "NO", "NULL"},
                       {"3", "LINEA", "8", "2020-10-23 21:05:09", "7", "1234", "'VALIDO'", "SI", "12.35"},
                       {"3", "LINEA", "8", "2020-10-23 21:05:09", "7", "99", "'NO VALIDO'", "SI", "NULL"},
                       {"3", "ZOVEV", "17", "2020-10-23 21:05:09", "12", "5", "'DESCONOCIDO'", "NO", "NULL"},
                       {"3", "ZOVEV", "20", "2020-10-23 21:05:09", "7", "4321", "'TARDIO'", "SI", "NULL"}}));

        // Game 1 has no claims and adds nothing, so the five records are those of game 3 in the
        // order written. The index of each one below relies on that order.
        const ClaimRecords read = f.store->claimsLog().claimsOfGames({1, 3});
        QCOMPARE(read.size(), 5);
        QCOMPARE(read[1].carton, 1234);
        QVERIFY(read[1].importeKnown);
        QCOMPARE(read[1].importe, Cents(1235));
        // An unknown amount stays unknown on the way back; reading it as 0 would say that the card
        // was paid nothing.
        QVERIFY(!read[2].importeKnown);
        QCOMPARE(read[0].veredicto, QString());
        QCOMPARE(read[4].momento, QDateTime(QDate(2020, 10, 23), QTime(21, 5, 9)));
        QVERIFY(read[4].respuesta);
        QVERIFY(!read[3].respuesta);
    }

    // A step made of other steps (the confirmed line with its claim's rows,
    // the game in progress replaced) is one transaction: when its last
    // statement fails, what its first ones wrote is undone too.
    void compoundWriteIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("sabotage");
        QTest::addColumn<QString>("message");
        // Each case makes a trigger refuse one statement inside a step. The ball count of the line
        // is refused in one, and in the other the second card, by which time the first card's row
        // has been written and has to disappear again.
        QTest::newRow("line kept, its ball count refused")
            << "line"
            << "CREATE TRIGGER stop BEFORE UPDATE ON partida BEGIN SELECT RAISE(ABORT, 'linea rechazada'); END"
            << "linea rechazada";
        QTest::newRow("line kept, its second card refused")
            << "line"
            << "CREATE TRIGGER stop BEFORE INSERT ON reclamos WHEN NEW.carton=2"
               " BEGIN SELECT RAISE(ABORT, 'reclamo rechazado'); END"
            << "reclamo rechazado";
        QTest::newRow("set-up replaced, the new row refused")
            << "setup"
            << "CREATE TRIGGER stop BEFORE INSERT ON partida BEGIN SELECT RAISE(ABORT, 'partida rechazada'); END"
            << "partida rechazada";
        QTest::newRow("set-up replaced, its sale refused")
            << "setup"
            << "CREATE TRIGGER stop BEFORE INSERT ON partida_ventas BEGIN SELECT RAISE(ABORT, 'venta rechazada'); END"
            << "venta rechazada";
    }
    void compoundWriteIsAllOrNothing()
    {
        QFETCH(QString, step);
        QFETCH(QString, sabotage);
        QFETCH(QString, message);
        Fixture f;
        // The game in progress is kept and its balls are drawn before the trigger exists, since
        // the trigger would refuse this set-up as well. The snapshots below are taken after it, so
        // they show the state just before the step under test.
        f.store->keepGameInProgress(SomeSetUp());
        f.drawBalls(kTwentyBalls);
        Exec(f.db(), sabotage);
        const Rows partida = TableRows(f.db(), QStringLiteral("partida"));
        const Rows ventas = TableRows(f.db(), QStringLiteral("partida_ventas"));
        const Rows reclamos = TableRows(f.db(), QStringLiteral("reclamos"));

        const QString error = ErrorOf([&] {
            if (step == "line") {
                f.store->keepConfirmedLine(7, {Claim(1, "LINEA", 7, 7, 1, "VALIDO", true),
                                               Claim(1, "LINEA", 7, 7, 2, "VALIDO", true)});
            } else {
                GameSetUp other = SomeSetUp();
                other.number = 9;
                // Two ranges of cards give the replacement something to write after its own row,
                // so that a refused sale also has to bring back the set-up of game 8.
                other.sale = {{1, 1, 30}, {2, 5, 9}};
                f.store->keepGameInProgress(other);
            }
        });
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(TableRows(f.db(), QStringLiteral("partida")), partida);
        QCOMPARE(TableRows(f.db(), QStringLiteral("partida_ventas")), ventas);
        QCOMPARE(TableRows(f.db(), QStringLiteral("reclamos")), reclamos);
        // Nothing is left open: the next write is committed at once.
        f.store->setAsideUnstoredClaims();
        // A step that failed and left its transaction open would make the write above part of it,
        // and that write would be lost if the program then stopped.
        QVERIFY(!f.store->connection().inTransaction());
    }

    // "Nuevo" after a game that was not stored: its claims stay in the log
    // without a number, so the next game, which takes that number again,
    // does not inherit them.
    void unstoredGameClaimsSetAside()
    {
        Fixture f;
        f.addGames({1, 2});
        // This claim belongs to stored game 2 and has to keep its number. The one for game 3,
        // which is not in juegos, is the one to lose it.
        f.store->recordClaims({Claim(2, "LINEA", 9, 0, 0, "", true)});
        f.store->recordClaims({Claim(3, "ZOVEV", 30, 7, 12, "VALIDO", true)});
        f.store->setAsideUnstoredClaims();
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT quote(id_ju), tipo FROM reclamos ORDER BY rowid")),
                 Rows({{"2", "LINEA"}, {"NULL", "ZOVEV"}}));
        QVERIFY(f.store->claimsLog().claimsOfGames({3}).isEmpty());
    }

    void storedKinds_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::newRow("supplied schema") << SuppliedSchema();
        // The declared types of the supplied schema can turn a bound value into another kind, so a
        // wrong binding might pass unseen there. The same expectations without declared types show
        // the kind that was really bound.
        QTest::newRow("untyped columns") << QString::fromLatin1(kUntypedSchema);
    }
    // Whole numbers stay integers, amounts stay reals even when whole, the
    // date is text: the cash report sorts and totals on these kinds.
    void storedKinds()
    {
        QFETCH(QString, schema);
        Fixture f(schema);
        f.drawBalls({12, 77});
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT typeof(nro), typeof(bola) FROM temp")),
                 Rows({{QStringLiteral("integer"), QStringLiteral("integer")},
                       {QStringLiteral("integer"), QStringLiteral("integer")}}));

        // The amounts are whole on purpose, even a house share of 0.0: bound as integers they
        // would be stored as integers where the column has no type, and typeof would say so.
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
        f.store->saveGameWithDraws(game);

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
        // Padding is what lets dates be compared as text: without it "2021-2-3" would sort after
        // "2021-10-1". An invalid date gives an empty text, which the save and the searches have
        // to refuse for themselves.
        QTest::newRow("23 October 2020") << QDate(2020, 10, 23) << "2020-10-23";
        QTest::newRow("day and month padded") << QDate(2021, 2, 3) << "2021-02-03";
        QTest::newRow("year padded") << QDate(987, 12, 31) << "0987-12-31";
        QTest::newRow("no date") << QDate() << "";
    }
    void dateText()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(GameStore::dateText(date), text);
    }

    void listGames_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("skipZero");
        QTest::addColumn<QList<int>>("expected"); // newest first; same-day games in any order

        const QDate d22(2020, 10, 22), d23(2020, 10, 23), d24(2020, 10, 24);
        // Game 3 has a share of 0.0 and drops out of the next row when zero shares are skipped,
        // while game 7, whose share is NULL, is in both.
        QTest::newRow("one day, zero shares kept") << d23 << d23 << false << QList<int>{2, 3, 4, 7};
        // A game without a house share is no zero: it stays, for the report to name it.
        QTest::newRow("one day, zero shares left out") << d23 << d23 << true << QList<int>{2, 4, 7};
        QTest::newRow("both days named included") << d22 << d24 << true << QList<int>{5, 2, 4, 7, 1};
        // A range that ends before it begins finds nothing and is not an error; an invalid date is
        // one, as badDateIsRefused shows.
        QTest::newRow("reversed range") << d24 << d23 << false << QList<int>{};
        QTest::newRow("month boundary") << QDate(2020, 9, 30) << d22 << false << QList<int>{1, 9};
        // Game 10, of 2022, is the one left out, which shows that the later limit holds across
        // years as well.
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
        // The numbers do not follow the dates: game 6 is the oldest and game 8 the newest of those
        // searched. A list sorted by number would therefore fail the order check.
        Exec(f.db(), QStringLiteral(
                         "INSERT INTO juegos(id_ju,fec,caja) VALUES"
                         "(1,'2020-10-22',5.0),(2,'2020-10-23',12.5),(3,'2020-10-23',0.0),"
                         "(4,'2020-10-23',7.25),(5,'2020-10-24',3.0),(6,'2019-10-23',1.0),"
                         "(7,'2020-10-23',NULL),(8,'2021-01-01',2.0),(9,'2020-09-30',0.5),"
                         "(10,'2022-10-23',4.0)"));

        QList<int> ids;
        QStringList dates;
        for (const FoundGame &game : f.store->archive().listGames(from, to, skipZero)) {
            ids << game.id_ju().toInt();
            dates << GameStore::dateText(game.fec().toDate());
        }
        // The order is checked on the dates alone: the list must equal its own copy sorted from
        // newest to oldest. The numbers are then sorted on both sides, because this test leaves
        // the order within a day open.
        QStringList newestFirst = dates;
        std::sort(newestFirst.begin(), newestFirst.end(), std::greater<QString>());
        QCOMPARE(dates, newestFirst);
        QList<int> got = ids, want = expected;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        QCOMPARE(got, want);
    }

    // The cash report reads a search a page at a time, each page going on
    // after the last game read: the pages give the games of one reading, in
    // its order, whatever their size and however many games share a day, and
    // a game filed meanwhile (the newest) neither repeats nor hides one.
    void searchReadInPages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("skipZero");
        // One game a page makes a page end between two games of the same day, where going on by
        // date alone would repeat or skip some. A page of 1000 is larger than the whole search.
        QTest::newRow("one game a page") << 1 << false;
        QTest::newRow("pages ending within a day") << 4 << true;
        QTest::newRow("pages of a day") << 5 << false;
        QTest::newRow("one page") << 1000 << true;
    }
    void searchReadInPages()
    {
        QFETCH(int, page);
        QFETCH(bool, skipZero);
        Fixture f;
        QStringList values;
        // Five games a day, filed out of date order, one of each day with a
        // house share of zero.
        for (int i = 0; i < 60; ++i)
            values << QStringLiteral("('2020-03-%1',%2)").arg(1 + (i * 7) % 12, 2, 10, QLatin1Char('0')).arg(i % 5);
        Exec(f.db(), QStringLiteral("INSERT INTO juegos(fec,caja) VALUES ") + values.join(QLatin1Char(',')));
        // Days 1 and 12 stay outside, leaving ten days with 50 games, or 40 without the zero
        // shares. Their shares sum to 100, the 10000 cents expected below, in either case.
        const QDate from(2020, 3, 2), to(2020, 3, 11);
        const auto ids = [](const FoundGames &games) {
            QList<int> list;
            for (const FoundGame &game : games)
                list << game.id_ju().toInt();
            return list;
        };
        const QList<int> whole = ids(f.store->archive().listGames(from, to, skipZero));

        FoundGames read;
        // The search reads its first page at once. The object returned remembers where that page
        // ended, along with the count and the total of the whole search, and readMoreGames goes on
        // from there, adding to the same list.
        GameSearch search = f.store->archive().searchGames(from, to, skipZero, page, read);
        // This game is of the newest day and has the highest number, so it sorts before what has
        // been read already. Reading by offset would push one game onto the next page a second
        // time.
        Exec(f.db(), QStringLiteral("INSERT INTO juegos(fec,caja) VALUES('2020-03-11',2)"));
        // Never more pages than the games fill, and one to find none is left.
        for (int pages = 1; !search.done; ++pages) {
            QVERIFY2(pages <= int(whole.size()) / page + 2,
                     qPrintable(QStringLiteral("waited for the last page: %1 pages asked for, %2 games read")
                                    .arg(pages - 1)
                                    .arg(read.size())));
            f.store->archive().readMoreGames(search, page, read);
        }
        QCOMPARE(ids(read), whole);
        QCOMPARE(search.count, whole.size());
        QCOMPARE(search.count, skipZero ? 40 : 50);
        // The count and the total are those of the moment of the search: the game filed afterwards
        // would have made them one game and 2.00 more.
        QCOMPARE(search.total, Cents(10000));
        QCOMPARE(search.oddShares, 0);
        QList<QString> dates;
        for (const FoundGame &game : read)
            dates << game.fec().toDate().toString(Qt::ISODate);
        // Read backwards, the dates must not decrease, which means newest first.
        QVERIFY(std::is_sorted(dates.rbegin(), dates.rend()));
    }

    // Each game found carries the bote's part of it from the ledger, in whole
    // cents: its APORTE, its PAGO as the amount paid, 0 for none; an AJUSTE
    // filed under a game is no part of that game's money. Its amounts are
    // cents too, rounded once, and the house shares' total is the sum of the
    // shares so rounded.
    void foundGamesCarryTheirBote()
    {
        Fixture f;
        // The amounts of game 3 are chosen for rounding. In doubles, 0.29 * 100 and 0.58 * 100
        // fall just under 29 and 58, so cutting off the decimals would give 28 and 57. Its share
        // of 0.125 has to come out as 12 cents.
        Exec(f.db(), QStringLiteral("INSERT INTO juegos(id_ju,fec,caja,trec,linea,zovev) VALUES"
                                    "(1,'2020-10-22',184.8,264,13.2,39.6),(2,'2020-10-22',4.5,45,6.75,29.25),"
                                    "(3,'2020-10-22',0.125,1,0.29,0.58)"));
        // Contributions are positive in the ledger and payouts negative, so the -30.9 of game 2
        // has to be read as 3090 paid. The adjustment carries game number 3 and must still leave
        // that game with 0 and 0.
        Exec(f.db(), QStringLiteral("INSERT INTO bote_movimientos(momento,id_ju,tipo,importe,motivo) VALUES"
                                    "('2020-10-22 21:00:00',1,'APORTE',26.4,NULL),"
                                    "('2020-10-22 21:30:00',2,'APORTE',4.5,NULL),"
                                    "('2020-10-22 21:30:00',2,'PAGO',-30.9,NULL),"
                                    "('2020-10-22 22:00:00',3,'AJUSTE',5,'recuento')"));
        FoundGames games;
        // With a page of -1 the three games come in the first reading, and no further page is
        // asked for.
        const GameSearch search =
            f.store->archive().searchGames(QDate(2020, 10, 22), QDate(2020, 10, 22), false, -1, games);
        QCOMPARE(games.size(), 3);
        // The shares in cents are 18480, 450 and 12, together 18942. Adding the stored amounts
        // first and rounding once at the end could give a different cent from the rows listed.
        QCOMPARE(search.total, Cents(18930 + 12));
        QList<QList<Cents>> read;
        for (const FoundGame &game : games) {
            QList<Cents> row;
            for (FoundGame::Field field : {FoundGame::HouseShare, FoundGame::Takings, FoundGame::LinePrize,
                                           FoundGame::BingoPrize, FoundGame::BoteContribution, FoundGame::BotePayout}) {
                QCOMPARE(game.kind(field), FoundGame::Amount);
                row << game.cents(field);
            }
            read << row;
        }
        // Games of the same day come with the highest number first, so game 3 heads the list and
        // game 1 ends it.
        QCOMPARE(read, (QList<QList<Cents>>{{12, 100, 29, 58, 0, 0},
                                            {450, 4500, 675, 2925, 450, 3090},
                                            {18480, 26400, 1320, 3960, 2640, 0}}));
    }

    // A store edited by hand: each cell comes back as the engine holds it,
    // and a date only when it reads as one.
    void foundCellsKeepTheirKind_data()
    {
        // The first two columns are pieces of SQL, quotes included, that go into the INSERT as
        // they stand; that is how a blob or a NULL can be written. The other two are what the
        // store has to give back.
        QTest::addColumn<QString>("fec");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QVariant>("share");
        QTest::newRow("real") << "'2020-10-23'" << "12.5" << QVariant(QDate(2020, 10, 23)) << QVariant(12.5);
        QTest::newRow("null") << "'2020-10-23'" << "NULL" << QVariant(QDate(2020, 10, 23)) << QVariant();
        QTest::newRow("text") << "'2020-10-23'" << "'12,5 €'" << QVariant(QDate(2020, 10, 23))
                              << QVariant(QStringLiteral("12,5 €"));
        QTest::newRow("blob") << "'2020-10-23'" << "X'00FF'" << QVariant(QDate(2020, 10, 23))
                              << QVariant(QByteArray("\x00\xFF", 2));
        // As text, 2020-02-30 lies between the limits of the search, so the game is found,
        // although it is no date of the calendar. The cell then has to come back as its text and
        // not as an invalid date.
        QTest::newRow("impossible day") << "'2020-02-30'" << "1.0" << QVariant(QStringLiteral("2020-02-30"))
                                        << QVariant(1.0);
        QTest::newRow("date with time") << "'2020-10-23 21:05'" << "1.0"
                                        << QVariant(QStringLiteral("2020-10-23 21:05")) << QVariant(1.0);
    }
    void foundCellsKeepTheirKind()
    {
        QFETCH(QString, fec);
        QFETCH(QString, caja);
        QFETCH(QVariant, date);
        QFETCH(QVariant, share);

        Fixture f;
        Exec(f.db(), QStringLiteral("INSERT INTO juegos(id_ju,fec,caja) VALUES(1,%1,%2)").arg(fec, caja));
        const FoundGames games = f.store->archive().listGames(QDate(2020, 1, 1), QDate(2020, 12, 31), false);
        QCOMPARE(games.size(), 1);
        QCOMPARE(games[0].id_ju(), QVariant(qlonglong(1)));
        QCOMPARE(games[0].fec(), date);
        QCOMPARE(games[0].caja(), share);
        // QVariant converts when it compares, so equality alone could let a number pass for
        // another kind. Comparing the types makes sure that the cell kept its own.
        QCOMPARE(games[0].caja().metaType(), share.metaType());
    }

    void folderMissing()
    {
        QTemporaryDir dir;
        // SQLite can create a missing file but not a missing folder, so with no "db" folder the
        // opening fails and nothing appears on disk.
        const QString path = dir.filePath(QStringLiteral("db/zovev.db"));
        GameStore store(NewConnectionName());
        const ConnectResult result = store.connect(path);
        QCOMPARE(result.kind, ConnectResult::NotOpened);
        // A store that could not be opened gives a kind and no text here; the words come with the
        // StoreError of the next statement.
        QCOMPARE(result.message, QString());
        QVERIFY(!store.isConnected());
        QVERIFY(!ErrorOf([&] { store.clearDraw(); }).isEmpty());
        QVERIFY(!QFile::exists(path));

        // Each statement tries again, so a store that comes back is used at once.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("db")));
        // The file is made behind the store's back, and connect is not called again: the question
        // about ball 5 opens it by itself. The answer has to be no, as the new store has no balls.
        MakeStore(path, SuppliedSchema());
        QCOMPARE(ErrorOf([&] { QVERIFY(!store.ballDrawn(5)); }), QString());
        QVERIFY(store.isConnected());
    }

    // A store of an earlier version, or an empty file, takes the current
    // shape at its first opening, keeping its games; once current it is not
    // written to by opening it again.
    void storeIsBroughtUpToDateOnce_data()
    {
        QTest::addColumn<QString>("schema");
        // A null text and an empty one mean different things here: null leaves the path without a
        // file, while an empty one makes a file of no bytes. Both have to end up as a new store.
        QTest::newRow("missing file") << QString();
        QTest::newRow("empty file") << "";
        QTest::newRow("first version with games") << "tests/store/data/schema-version0.sql";
        QTest::newRow("second version with games") << "tests/store/data/schema-version1.sql";
        QTest::newRow("version 6 with games") << "tests/store/data/schema-version6.sql";
        QTest::newRow("version 7 with games") << "tests/store/data/schema-version7.sql";
        QTest::newRow("current") << "assets/db/schema.sql";
    }
    void storeIsBroughtUpToDateOnce()
    {
        QFETCH(QString, schema);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zovev.db"));
        if (!schema.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        if (!schema.isEmpty()) {
            MakeStoreFrom(path, schema);
        }
        // This is false for the missing file and for the empty one, which have no tables to fill
        // before the upgrade.
        const bool withGames = !schema.isEmpty();
        Rows games, balls, listed;
        double total = 0;
        {
            GameStore store(NewConnectionName());
            // The store object exists already but has not opened the file, so the rows go in while
            // the tables still have their old shape. The plain connection is closed and removed
            // before the store connects.
            if (withGames) {
                // The games go in through a plain connection, as the older program left them.
                const QString name = NewConnectionName();
                {
                    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                    raw.setDatabaseName(path);
                    QVERIFY(raw.open());
                    Exec(raw, "INSERT INTO juegos(fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) VALUES"
                              "('2020-10-23',100,30,50,187.5,12.5,250,6,30),"
                              "('2020-10-24',40,20,20,75,5,100,5,20),"
                              "('2021-01-02',10,16,5,17.5,2.5,25,0,16)");
                    Exec(raw, "INSERT INTO sorteos VALUES(1,1,45),(1,2,3),(2,1,88),(3,1,90)");
                    Exec(raw, "INSERT INTO temp VALUES(1,17),(2,62)");
                    raw.close();
                }
                QSqlDatabase::removeDatabase(name);
            }
            // The upgrade happens inside this call. The tables are read right after it for
            // comparison with what a later opening finds.
            QVERIFY(store.connect(path));
            QCOMPARE(StoreVersion(store.database()), CurrentStoreVersion);
            games = TableRows(store.database(), QStringLiteral("juegos"));
            balls = TableRows(store.database(), QStringLiteral("sorteos"));
            for (const FoundGame &game : store.archive().listGames(QDate(2020, 1, 1), QDate(2021, 12, 31), false)) {
                listed << QVariantList{game.id_ju()};
                total += game.caja().toDouble();
            }
            // The leftover balls of an older program's game are not a game to take up.
            QVERIFY(!store.gameInProgress().findInterruptedGame());
            QCOMPARE(store.nextGameNumber(), withGames ? 4 : 1);
        }
        if (withGames) {
            QCOMPARE(games.size(), 3);
            QCOMPARE(balls.size(), 4);
            QCOMPARE(listed, Rows({{3}, {2}, {1}}));
            // The house shares 12.5, 5 and 2.5 make 20 and are exact in binary, so a plain
            // comparison holds.
            QCOMPARE(total, 20.0);
        }

        // The same shape as a new store made by the build.
        Fixture fresh;
        GameStore store(NewConnectionName());
        QVERIFY(store.connect(path));
        // Upgrading step by step and creating at once have to lead to the same tables, columns,
        // indexes and version. A change made to schema.sql without its upgrade step, or the other
        // way round, fails here.
        QCOMPARE(Shape(store.database()), Shape(fresh.db()));
        // The connection is closed before the bytes are read, so that the file is compared at rest
        // and not while a connection may still be working on it.
        store.database().close();

        const QByteArray bytes = FileBytes(path);
        {
            GameStore again(NewConnectionName());
            QVERIFY(again.connect(path));
            QCOMPARE(TableRows(again.database(), QStringLiteral("juegos")), games);
            QCOMPARE(TableRows(again.database(), QStringLiteral("sorteos")), balls);
        }
        // Comparing bytes is stricter than comparing rows: in its usual journal mode SQLite raises
        // a counter in the file header with each committed write, so even a write that changes no
        // value would show.
        QCOMPARE(FileBytes(path), bytes);
    }

    // A claims log kept before cards were logged one by one keeps its rows as
    // they were: nothing typed and nothing said of what was paid.
    void claimsLogUpgradeKeepsOldRows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zovev.db"));
        {
            // The log as the earlier version had it.
            MakeStoreFrom(path, QStringLiteral("tests/store/data/schema-version6.sql"),
                          QStringLiteral(";ALTER TABLE reclamos DROP COLUMN tecleado"
                                         ";ALTER TABLE reclamos DROP COLUMN pagado"
                                         ";PRAGMA user_version = 5"
                                         ";INSERT INTO juegos(fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) "
                                         "VALUES('2020-10-23',100,30,50,187.5,12.5,250,6,30)"
                                         ";INSERT INTO reclamos VALUES(1,'LINEA',6,'2020-10-23 21:05:09',7,1234,"
                                         "'VALIDO','SI'),(1,'ZOVEV',30,'2020-10-23 21:15:00',NULL,NULL,NULL,'SI')"));
        }
        // The script above gets the fifth version by undoing the sixth: it drops the two later
        // columns and sets the version number back. That leaves eight columns in reclamos, which
        // is why each old row has eight values.
        GameStore store(NewConnectionName());
        QVERIFY(store.connect(path));
        QCOMPARE(StoreVersion(store.database()), CurrentStoreVersion);
        QCOMPARE(Select(store.database(), QStringLiteral("SELECT id_ju, tipo, bolas, momento, quote(serie), quote(carton), "
                                                         "quote(veredicto), respuesta, quote(tecleado), quote(pagado) "
                                                         "FROM reclamos ORDER BY rowid")),
                 Rows({{1, "LINEA", 6, "2020-10-23 21:05:09", "7", "1234", "'VALIDO'", "SI", "NULL", "NULL"},
                       {1, "ZOVEV", 30, "2020-10-23 21:15:00", "NULL", "NULL", "NULL", "SI", "NULL", "NULL"}}));
        const ClaimRecords read = store.claimsLog().claimsOfGames({1});
        QCOMPARE(read.size(), 2);
        // Answered, but with nothing said of the payment: never an override.
        QVERIFY(read[1].answered && read[1].respuesta && !read[1].pagadoKnown && !read[1].override());
    }

    // An upgrade that fails half way leaves the store as it was, and closed.
    void failedUpgradeChangesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zovev.db"));
        // The table partida is one that the upgrade has to create itself. Finding it there already
        // makes a statement fail after the upgrade has begun, which is the case to be rolled back.
        MakeStoreFrom(path, QStringLiteral("tests/store/data/schema-version0.sql"),
                      QStringLiteral(";INSERT INTO juegos(fec,caja) VALUES('2020-10-23',12.5)"
                                     ";CREATE TABLE partida(x)"));
        const QByteArray bytes = FileBytes(path);
        GameStore store(NewConnectionName());
        ConnectResult result;
        // connect does not throw for a failed upgrade but reports it in its result, with the
        // engine's words about partida in the message. The exception comes with the first
        // statement that needs the store.
        QCOMPARE(ErrorOf([&] { result = store.connect(path); }), QString());
        QCOMPARE(result.kind, ConnectResult::NotUpToDate);
        QVERIFY2(result.message.contains(QLatin1String("partida")), qPrintable(result.message));
        QVERIFY(!store.isConnected());
        // The file is unchanged, so the upgrade tried again meets the same table and gives the
        // same text. The bytes are compared once more because this second attempt had its own
        // chance to write.
        QCOMPARE(FileBytes(path), bytes);
        // Each statement tries again, and fails the same way.
        QCOMPARE(ErrorOf([&] { store.clearDraw(); }), result.message);
        QCOMPARE(FileBytes(path), bytes);
    }

    // What "Jugar!" and the confirmed line keep comes back with the balls in
    // draw order; each new "Jugar!" replaces the game kept before.
    void gameInProgressComesBack()
    {
        Fixture f;
        GameSetUp first = SomeSetUp();
        f.store->keepGameInProgress(first);
        // The line of the first game is kept at ball 6 so that the second set-up has something to
        // clear: its gl has to be 0 below, not 6.
        f.store->keepConfirmedLine(6);
        GameSetUp second = SomeSetUp();
        second.number = 9;
        second.houseOff = false;
        // Without a session, a name or the bote, and before its first ball.
        second.session = 0;
        second.name.clear();
        second.started = QDateTime();
        second.bote = false;
        second.pcaja = 5;
        second.fe = QDate(2021, 2, 28);
        f.store->keepGameInProgress(second);
        // The second ball is recorded before the first one, so 7, 40, 90 can come from sorting by
        // position and not from the order of writing.
        f.store->recordBall(2, 40);
        f.store->recordBall(1, 7);
        f.store->recordBall(3, 90);
        std::optional<InterruptedGame> game = f.store->gameInProgress().findInterruptedGame();
        QVERIFY(game);
        QCOMPARE(Fields(game->setUp), Fields(second));
        QCOMPARE(game->gl, 0);
        QCOMPARE(game->balls, QVector<int>({7, 40, 90}));

        // The line is confirmed at ball 5 for the second game, whose set-up is not written again:
        // the count is added to the row already kept.
        f.store->keepConfirmedLine(5);
        // The first ball's moment is kept once, and comes back with the game.
        f.store->gameInProgress().markStarted(QDateTime(QDate(2021, 2, 28), QTime(22, 1, 2)));
        // The second moment, 22:09:09, must not replace the 22:01:02 kept before; marking the
        // start again, as after a resumed game, leaves the first one.
        f.store->gameInProgress().markStarted(QDateTime(QDate(2021, 2, 28), QTime(22, 9, 9)));
        game = f.store->gameInProgress().findInterruptedGame();
        QVERIFY(game);
        QCOMPARE(game->gl, 5);
        QCOMPARE(game->setUp.started, QDateTime(QDate(2021, 2, 28), QTime(22, 1, 2)));

        // The evening's set-up comes back whole.
        f.store->keepGameInProgress(SomeSetUp());
        game = f.store->gameInProgress().findInterruptedGame();
        QVERIFY(game);
        QCOMPARE(Fields(game->setUp), Fields(SomeSetUp()));
        QCOMPARE(TableRows(f.db(), QStringLiteral("partida")).size(), 1);
    }

    // The cards sold for the game in progress outlive the program with it,
    // are replaced with it, and are filed under the game's number when it is
    // stored.
    void saleKeptWithTheGame()
    {
        Fixture f;
        GameSetUp setUp = SomeSetUp();
        // A sale is a list of ranges, each with its series and its first and last card; {4, 7, 7}
        // further down is one single card.
        setUp.sale = {{3, 1, 60}, {3, 121, 150}};
        f.store->keepGameInProgress(setUp);
        setUp.sale = {{3, 61, 120}, {4, 7, 7}};
        f.store->keepGameInProgress(setUp);
        f.drawBalls({12, 80, 33});
        {
            // Another connection, as after the program was killed.
            GameStore after(NewConnectionName());
            QVERIFY(after.connect(f.path));
            const std::optional<InterruptedGame> game = after.gameInProgress().findInterruptedGame();
            QVERIFY(game);
            QCOMPARE(game->setUp.sale, setUp.sale);
        }
        // The record says nothing of the sale. The save takes it from the rows kept with the game
        // in progress and then removes them, so a later game cannot file it again.
        GameRecord record;
        record.fe = setUp.fe;
        record.bo = 3;
        const int number = f.store->saveGameWithDraws(record);
        QCOMPARE(f.store->archive().saleOfGame(number), setUp.sale);
        QCOMPARE(TableRows(f.db(), QStringLiteral("partida_ventas")).size(), 0);

        // The next game, sold without the hall's cards, files no sale.
        setUp.sale.clear();
        f.store->keepGameInProgress(setUp);
        f.drawBalls({5});
        record.bo = 1;
        const int next = f.store->saveGameWithDraws(record);
        QCOMPARE(f.store->archive().saleOfGame(next), CardSale());
        QCOMPARE(f.store->archive().saleOfGame(number), (CardSale{{3, 61, 120}, {4, 7, 7}}));
    }

    // A series comes back as it was stored, key and all, under the number it
    // received; a name is kept as typed, whatever it holds.
    void seriesKept()
    {
        Fixture f;
        CardSeries first;
        first.created = QDateTime(QDate(2026, 12, 15), QTime(10, 20, 30));
        first.strips = 1000;
        // The key has zero bytes in it, and its length is given so that they are not taken for the
        // end of a string. Five repeats of 7 bytes make 35, cut to 32. A key stored as text would
        // come back short.
        first.key = QByteArray("\0\1\2\0key", 7).repeated(5).left(32);
        CardSeries second = first;
        second.name = QStringLiteral("Navidad's; DROP TABLE series; --");
        second.strips = 5;
        second.key[0] = 'X';
        // The number is chosen by the store and returned: the series passed in has none. That is
        // why numbers 1 and 2 are put into the local copies before the comparison below.
        QCOMPARE(f.store->series().add(first), 1);
        QCOMPARE(f.store->series().add(second), 2);
        const QList<CardSeries> all = f.store->series().list();
        QCOMPARE(all.size(), 2);
        const auto fields = [](const CardSeries &s) {
            return QVariantList{s.number, s.created, s.name, s.strips, s.key};
        };
        first.number = 1;
        second.number = 2;
        QCOMPARE(fields(all.at(0)), fields(first));
        QCOMPARE(fields(all.at(1)), fields(second));
        QCOMPARE(fields(*f.store->series().find(2)), fields(second));
        // An unknown number gives an empty result and not an exception.
        QVERIFY(!f.store->series().find(3));
    }

    void nothingToTakeUp_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<int>("balls");
        QTest::addColumn<QString>("end");
        // A game can be taken up when there is both a set-up and at least one ball. The first
        // three rows lack one or both; the last two had both, and saving or forgetting the game
        // took them away.
        QTest::newRow("nothing kept") << false << 0 << "";
        QTest::newRow("set-up without balls") << true << 0 << "";
        QTest::newRow("balls without set-up") << false << 4 << "";
        QTest::newRow("game saved") << true << 16 << "save";
        QTest::newRow("game closed without saving") << true << 16 << "forget";
    }
    void nothingToTakeUp()
    {
        QFETCH(bool, keep);
        QFETCH(int, balls);
        QFETCH(QString, end);
        Fixture f;
        if (keep)
            f.store->keepGameInProgress(SomeSetUp());
        // The count of the row takes that many balls from the start of the list; 0 draws none.
        f.drawBalls(kTwentyBalls.mid(0, balls));
        if (end == QLatin1String("save")) {
            GameRecord record;
            record.fe = QDate(2020, 10, 23);
            record.bo = balls;
            f.store->saveGameWithDraws(record);
        } else if (end == QLatin1String("forget")) {
            f.store->forgetGameInProgress();
        }
        QVERIFY(!f.store->gameInProgress().findInterruptedGame());
        // The set-up outlives the test in one case, when it was kept and no end came: having no
        // balls hides the game but does not delete its row.
        QCOMPARE(TableRows(f.db(), QStringLiteral("partida")).size(), keep && end.isEmpty() ? 1 : 0);
    }

    // The hall's settings: the fallback until a value is kept, the value as
    // it was written (quotes and accents included) after the store is opened
    // again, and a write the store refuses leaves the old value.
    void settings()
    {
        Fixture f;
        QCOMPARE(f.store->settings().value(HallNameKey, DefaultHallName), QStringLiteral("Zovev Quelva"));
        f.store->settings().setValue(HallNameKey, QStringLiteral("Sala Ñandú"));
        const QString odd = QStringLiteral("Bingo 'El Sol'; DROP TABLE juegos; --");
        f.store->settings().setValue(HallNameKey, odd);
        f.store->settings().setValue(QStringLiteral("otra.clave"), QStringLiteral("otro valor"));
        QCOMPARE(f.store->settings().value(HallNameKey, DefaultHallName), odd);
        // The hall's name was written twice and another key once, which makes two rows: writing a
        // key again replaces its value.
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT COUNT(*) FROM ajustes")), Rows({{2}}));

        // The store is closed here, but the fixture still owns the folder, so the file is there
        // for a new store to open. Values held in memory by the first store are gone.
        f.store.reset();
        GameStore again(NewConnectionName());
        QVERIFY(again.connect(f.path));
        QCOMPARE(again.settings().value(HallNameKey, DefaultHallName), odd);
        QCOMPARE(again.settings().value(QStringLiteral("otra.clave"), QString()), QStringLiteral("otro valor"));
        QCOMPARE(again.settings().value(QStringLiteral("sin.valor"), QStringLiteral("por omisión")),
                 QStringLiteral("por omisión"));
        // The table named in the odd text still exists, so the value was stored as a value and not
        // run as a statement.
        QCOMPARE(Select(again.database(), QStringLiteral("SELECT name FROM sqlite_master WHERE name='juegos'")),
                 Rows({{QStringLiteral("juegos")}}));

        Exec(again.database(), QStringLiteral("PRAGMA query_only = 1"));
        const QString error = ErrorOf([&] { again.settings().setValue(HallNameKey, QStringLiteral("Sala Nueva")); });
        QVERIFY2(error.contains(QLatin1String("readonly")), qPrintable(error));
        QCOMPARE(again.settings().value(HallNameKey, DefaultHallName), odd);
    }

    void emptyNameIsRefused()
    {
        GameStore store(NewConnectionName());
        // SQLite takes an empty name as a request for a private temporary database, removed when
        // it closes. A store opened that way would seem to work and lose its games, so it has to
        // be refused.
        QCOMPARE(store.connect(QString()).kind, ConnectResult::NotOpened);
        QVERIFY(!ErrorOf([&] { store.clearDraw(); }).isEmpty());
        QVERIFY(!store.isConnected());
    }

    void closedConnectionIsReopened()
    {
        Fixture f;
        f.store->recordBall(1, 33);
        // db() returns a handle that shares the store's connection, so this closes the connection
        // under the store. The next question has to open it again and find ball 33 in the file.
        f.db().close();
        QVERIFY(!f.store->isConnected());
        QVERIFY(f.store->ballDrawn(33));
        QVERIFY(f.store->isConnected());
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
        // The draw is emptied after the game and its balls are filed, so this case fails late in
        // the save, with much to take back.
        QTest::newRow("temp refuses to be emptied")
            << "CREATE TRIGGER stop BEFORE DELETE ON temp"
               " BEGIN SELECT RAISE(ABORT, 'temp protegida'); END"
            << "temp protegida";
        // The extra row has a position but no ball. The save has to stop at it and name the
        // column, not file a game with a hole in it.
        QTest::newRow("a ball without a value in temp")
            << "INSERT INTO temp(nro,bola) VALUES(21,NULL)" << "bola";
        // The game says 20 balls: a game that is not the one in progress.
        QTest::newRow("a closed game filed again") << "DELETE FROM temp"
            << "No se guardó el juego: indica 20 bolas y el juego en curso tiene 0.";
        // The count is compared with the balls in progress before the game is accepted: 20 against
        // 19 is refused with both numbers in the message, so a lost ball cannot pass unnoticed.
        QTest::newRow("one ball fewer in temp") << "DELETE FROM temp WHERE nro=20"
            << "No se guardó el juego: indica 20 bolas y el juego en curso tiene 19.";
        QTest::newRow("reclamos refuses the bingo's second card")
            << "CREATE TRIGGER stop BEFORE INSERT ON reclamos WHEN NEW.carton=2"
               " BEGIN SELECT RAISE(ABORT, 'reclamo rechazado'); END"
            << "reclamo rechazado";
        // The contribution is written, the payout refused: neither stays.
        QTest::newRow("bote_movimientos refuses the payout")
            << "CREATE TRIGGER stop BEFORE INSERT ON bote_movimientos WHEN NEW.tipo='PAGO'"
               " BEGIN SELECT RAISE(ABORT, 'pago rechazado'); END"
            << "pago rechazado";
        QTest::newRow("bote_movimientos missing") << "DROP TABLE bote_movimientos" << "no such table";
    }
    void failedSaveChangesNothing()
    {
        QFETCH(QString, sabotage);
        QFETCH(QString, message);
        Fixture f;
        f.addGames({1, 2, 3, 4, 5, 6, 7});
        Exec(f.db(), QStringLiteral("INSERT INTO sorteos VALUES(7,1,10),(7,2,11)"));
        f.store->keepGameInProgress(SomeSetUp());
        f.drawBalls(kTwentyBalls);
        f.store->recordClaims({Claim(8, "LINEA", 7, 0, 0, "", true)});
        // The sabotage comes after the game, its balls and the claim of the line are in place,
        // since some of the triggers would have stopped those too.
        Exec(f.db(), sabotage);
        // The snapshots follow the sabotage because some of it changes rows itself, such as the
        // deleted ball; the save is to be judged by what it found.
        const Rows partida = TableRows(f.db(), QStringLiteral("partida"));
        QCOMPARE(partida.size(), 1);
        const Rows juegos = TableRows(f.db(), QStringLiteral("juegos"));
        const Rows sorteos = TableRows(f.db(), QStringLiteral("sorteos"));
        const Rows temp = TableRows(f.db(), QStringLiteral("temp"));
        const Rows reclamos = TableRows(f.db(), QStringLiteral("reclamos"));
        const Rows bote = TableRows(f.db(), QStringLiteral("bote_movimientos"));

        GameRecord game;
        game.fe = QDate(2020, 10, 23);
        game.bo = int(kTwentyBalls.size());
        game.pc = 5.0;
        // Both bote amounts are set so that the save has two ledger rows to write, the
        // contribution and the payout, and a refusal of the second can leave the first behind if
        // the steps are not one transaction.
        game.boteIn = 250;
        game.boteOut = 4000;
        const QString error = ErrorOf([&] {
            f.store->saveGameWithDraws(game, {Claim(8, "ZOVEV", 20, 7, 1, "VALIDO", true),
                                              Claim(8, "ZOVEV", 20, 7, 2, "VALIDO", true)});
        });
        QVERIFY2(error.contains(message), qPrintable(error));

        QCOMPARE(TableRows(f.db(), QStringLiteral("juegos")), juegos);
        // Where the sabotage dropped the table, both sides are empty and the comparison holds as
        // well.
        QCOMPARE(TableRows(f.db(), QStringLiteral("sorteos")), sorteos);
        QCOMPARE(TableRows(f.db(), QStringLiteral("temp")), temp);
        QCOMPARE(TableRows(f.db(), QStringLiteral("partida")), partida);
        // The bingo's claims went with the game; the line's stay for the game in progress.
        QCOMPARE(TableRows(f.db(), QStringLiteral("reclamos")), reclamos);
        QCOMPARE(TableRows(f.db(), QStringLiteral("bote_movimientos")), bote);

        // No transaction is left behind: what the store writes next is
        // committed and seen by another connection to the file.
        f.store->recordBall(22, 61);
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

    // A store removed under the open connection (a mistaken rm, a clean-up
    // script, a move) is written back to its path from what the connection
    // still reads; the step that found it gone is done again and the game
    // goes on to be stored with every ball. The operator is told once.
    void removedStoreIsPutBack_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::addColumn<bool>("foundBySave");
        QTest::newRow("deleted, found by the next ball") << false << false;
        QTest::newRow("moved, found by the next ball") << true << false;
        QTest::newRow("deleted, found by the bingo's save") << false << true;
    }
    void removedStoreIsPutBack()
    {
        QFETCH(bool, moved);
        QFETCH(bool, foundBySave);
        Fixture f;
        QStringList notices;
        // The notices are collected in a list instead of being counted, so both the number and the
        // wording can be compared.
        f.store->setNotice([&](const QString &text) { notices << text; });
        f.addGames({1, 2, 3, 4, 5, 6, 7});
        f.store->keepGameInProgress(SomeSetUp());
        const QList<int> before = kTwentyBalls.mid(0, 19);
        f.drawBalls(before);
        // A file removed or renamed while it is open stays readable through the connection on Unix
        // systems, and that is where the store gets what it writes back.
        if (moved)
            QVERIFY(QFile::rename(f.path, f.path + ".movido"));
        else
            QVERIFY(QFile::remove(f.path));
        QVERIFY(!QFile::exists(f.path));

        // When the save is to discover the loss, the twentieth ball is not drawn: the game then
        // has 19 balls, and the count in the record follows the list.
        QList<int> drawn = before;
        if (!foundBySave) {
            QCOMPARE(ErrorOf([&] { f.store->recordBall(20, kTwentyBalls.at(19)); }), QString());
            drawn = kTwentyBalls;
            QCOMPARE(notices, QStringList{GameStore::putBackNotice()});
            QVERIFY(QFile::exists(f.path));
        }
        GameRecord game;
        game.fe = QDate(2020, 10, 23);
        game.bo = int(drawn.size());
        int number = 0;
        QCOMPARE(ErrorOf([&] { number = f.store->saveGameWithDraws(game); }), QString());
        QCOMPARE(number, 8);
        // The text is still there once. In the first two cases the ball already found the file
        // gone and the save works on the restored one; in the third the save itself gave the
        // notice.
        QCOMPARE(notices, QStringList{GameStore::putBackNotice()});

        // What is at the path now, read by a connection of its own.
        const QString name = NewConnectionName();
        {
            // Reading through a new connection proves that the file at the path has the data. The
            // store's own connection could still be reading the deleted file.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(f.path);
            QVERIFY(db.open());
            QCOMPARE(Select(db, QStringLiteral("SELECT COUNT(*) FROM juegos")), Rows({{8}}));
            Rows draws;
            for (int i = 0; i < drawn.size(); ++i)
                draws << QVariantList{i + 1, drawn.at(i)};
            QCOMPARE(Select(db, QStringLiteral("SELECT nro, bola FROM sorteos WHERE id_ju=8 ORDER BY nro")), draws);
            // The save emptied the draw and the game in progress in the restored file too, so the
            // game would not be offered again at the next start.
            QCOMPARE(Select(db, QStringLiteral("SELECT COUNT(*) FROM temp")), Rows({{0}}));
            QCOMPARE(Select(db, QStringLiteral("SELECT COUNT(*) FROM partida")), Rows({{0}}));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        // No file with the added ending .new may be left beside the store once it has been put
        // back.
        QVERIFY(!QFile::exists(f.path + ".new"));
    }

    // Every write takes the same path: a series added or a setting written
    // after the file was removed puts the store back first, with what it held.
    void everyWriteIsPutBack_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("check"); // read back at the path
        QTest::addColumn<QString>("expected");
        // The check joins the count and the highest number into one text: "1 1" is one series with
        // number 1. A write done once on the old file and again on the new one would show as two.
        QTest::newRow("a series added") << "series" << "SELECT count(*) || ' ' || max(serie) FROM series" << "1 1";
        QTest::newRow("a setting written") << "setting" << "SELECT valor FROM ajustes WHERE clave = 'sala.nombre'"
                                           << "Sala Norte";
    }
    void everyWriteIsPutBack()
    {
        QFETCH(QString, write);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        Fixture f;
        QStringList notices;
        f.store->setNotice([&](const QString &text) { notices << text; });
        f.addGames({1, 2, 3});
        // The store is open and idle when the file goes, so the write below is the first step to
        // notice it.
        QVERIFY(QFile::remove(f.path));
        if (write == "series") {
            CardSeries series;
            series.created = QDateTime(QDate(2026, 3, 14), QTime(20, 15, 0));
            series.name = QStringLiteral("Noche");
            series.strips = 10;
            series.key = QByteArray(32, 'k');
            QCOMPARE(ErrorOf([&] { QCOMPARE(f.store->series().add(series), 1); }), QString());
        } else {
            QCOMPARE(ErrorOf([&] { f.store->settings().setValue(HallNameKey, QStringLiteral("Sala Norte")); }), QString());
        }
        QCOMPARE(notices, QStringList{GameStore::putBackNotice()});
        const QString name = NewConnectionName();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(f.path);
            QVERIFY(db.open());
            // The three games were in the removed file and not part of the write, so finding them
            // shows that the whole store was put back and not just the new row.
            QCOMPARE(Select(db, QStringLiteral("SELECT COUNT(*) FROM juegos")), Rows({{3}}));
            QCOMPARE(Select(db, check), Rows({{expected}}));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // While the store cannot be written back (its folder gone and a file in
    // its place, or another file put at its path), each step says so and
    // writes nothing anywhere; the balls stay in the open connection and are
    // all put back once the path can take them.
    void removedStoreWaitsUntilItCanBePutBack_data()
    {
        QTest::addColumn<bool>("folderBlocked");
        QTest::addColumn<QString>("why");
        QTest::newRow("folder replaced by a file") << true << "no se pudo crear su carpeta";
        QTest::newRow("another file at its path") << false << "hay otro archivo en su lugar";
    }
    void removedStoreWaitsUntilItCanBePutBack()
    {
        QFETCH(bool, folderBlocked);
        QFETCH(QString, why);
        QTemporaryDir dir;
        // The store gets a folder below the temporary one, so that the folder itself can be
        // removed and replaced by a file.
        const QString folder = dir.filePath("db");
        const QString path = folder + "/zovev.db";
        QVERIFY(QDir().mkpath(folder));
        MakeStore(path, SuppliedSchema());
        GameStore store(NewConnectionName());
        QStringList notices;
        store.setNotice([&](const QString &text) { notices << text; });
        QVERIFY(store.connect(path));
        store.recordBall(1, 45);

        // The obstacle goes to the place of the folder or to that of the store file. In the first
        // case the folder cannot be made again; in the second a file that is not this store must
        // not be overwritten.
        const QString blocker = folderBlocked ? folder : path;
        if (folderBlocked)
            QVERIFY(QDir(folder).removeRecursively());
        else
            QVERIFY(QFile::remove(path));
        {
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("no es la Base de Datos");
        }
        const QByteArray blockerBytes = FileBytes(blocker);

        const QString error = ErrorOf([&] { store.recordBall(2, 3); });
        // The message has several parts, checked one by one: what happened and where, the reason
        // for this row, the advice not to close the program, and the engine's own words at the
        // end.
        QVERIFY2(error.startsWith("La Base de Datos fue borrada o movida mientras el programa la usaba y no se pudo "
                                  "reponer en " + QDir::toNativeSeparators(path)),
                 qPrintable(error));
        QVERIFY2(error.contains(why), qPrintable(error));
        QVERIFY2(error.contains("no lo cierre"), qPrintable(error));
        QVERIFY2(error.endsWith("(attempt to write a readonly database)"), qPrintable(error));
        QCOMPARE(FileBytes(blocker), blockerBytes);
        QVERIFY(notices.isEmpty());
        // The connection has to stay open, because the deleted file is reachable through it alone.
        // Closing it would lose the balls drawn so far, and the ball asked for next proves that
        // they can still be read.
        QVERIFY(store.isConnected());
        QVERIFY(store.ballDrawn(45));

        QVERIFY(QFile::remove(blocker));
        // The same ball is recorded again after the obstacle is gone. The comparison below finds
        // it once, so the refused attempt had left nothing behind. In the first case the folder is
        // still missing and has to be made by the store.
        QCOMPARE(ErrorOf([&] { store.recordBall(2, 3); }), QString());
        QCOMPARE(notices, QStringList{GameStore::putBackNotice()});
        const QString name = NewConnectionName();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QCOMPARE(Select(db, QStringLiteral("SELECT nro, bola FROM temp ORDER BY nro")), Rows({{1, 45}, {2, 3}}));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // A store that went away while the connection was closed is not made
    // again, empty, by the next statement; nor is one the start refused to make.
    void goneStoreIsNeverMadeAgain()
    {
        Fixture f;
        // With the connection closed before the file is removed, nothing is left to write back
        // from. The store then has to report the file as missing instead of creating an empty one
        // that would look like a store without games.
        f.db().close();
        QVERIFY(QFile::remove(f.path));
        const QString missing = "No se encontró la Base de Datos: " + QDir::toNativeSeparators(f.path);
        QCOMPARE(ErrorOf([&] { f.store->recordBall(1, 45); }), missing);
        QVERIFY(!QFile::exists(f.path));

        GameStore refused(NewConnectionName());
        // With Refuse, a missing file makes connect fail instead of creating it, and the
        // statements that follow have to respect that choice.
        QVERIFY(!refused.connect(f.path, GameStore::IfMissing::Refuse));
        QCOMPARE(ErrorOf([&] { refused.clearDraw(); }), missing);
        QVERIFY(!QFile::exists(f.path));

        GameStore named(NewConnectionName());
        // setFile gives the path without opening it; the first statement does the opening and,
        // like the others, must not create the file.
        named.setFile(f.path);
        QCOMPARE(ErrorOf([&] { named.nextGameNumber(); }), missing);
        QVERIFY(!QFile::exists(f.path));
        // Once the file is back, the next statement opens it.
        MakeStore(f.path, SuppliedSchema());
        // The new file has no games, so the next number is 1. It is opened by the same object that
        // had just failed, without a call to connect.
        QCOMPARE(ErrorOf([&] { QCOMPARE(named.nextGameNumber(), 1); }), QString());
    }

    // The common failures of the engine read in Spanish first, then in the
    // engine's own words; others keep the engine's words alone.
    void engineFailuresReadInSpanish_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("words");
        QTest::newRow("locked") << "locked"
                                << "Otro programa tiene bloqueada la Base de Datos; ciérrelo o espere a que "
                                   "termine y vuelva a intentarlo."
                                << "database is locked";
        QTest::newRow("disk full") << "full"
                                   << "El disco está lleno y la Base de Datos no puede guardar más; libere "
                                      "espacio y vuelva a intentarlo."
                                   << "database or disk is full";
        QTest::newRow("cannot open") << "cannot open"
                                     << "No se pudo abrir el archivo de la Base de Datos; revise que exista su "
                                        "carpeta y sus permisos."
                                     << "unable to open database";
        QTest::newRow("read-only") << "read-only" << "La Base de Datos no se puede escribir; revise sus permisos."
                                   << "attempt to write a readonly database";
        QTest::newRow("damaged") << "damaged" << "La Base de Datos está dañada." << "file is not a database";
        QTest::newRow("not one of them") << "no table" << "La Base de Datos no pudo hacer lo pedido."
                                         << "no such table: juegos";
    }
    void engineFailuresReadInSpanish()
    {
        QFETCH(QString, failure);
        QFETCH(QString, sentence);
        QFETCH(QString, words);
        Fixture f;
        // The patience is cut down so that the case with the lock gives up quickly instead of
        // waiting for as long as the program would.
        f.store->setLockPatience(20);
        QTemporaryDir other;
        std::unique_ptr<QSqlDatabase> holder;
        const QString holderName = NewConnectionName();
        // The holder is a pointer so that its lock lasts through the call under test and the
        // handle can still be destroyed before its name is removed.
        if (failure == "locked") {
            holder = std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holderName));
            holder->setDatabaseName(f.path);
            QVERIFY(holder->open());
            Exec(*holder, QStringLiteral("BEGIN EXCLUSIVE"));
        } else if (failure == "full") {
            // The file is allowed no more pages than it has now. Free space inside the last pages
            // still takes some rows, which is why the case below records balls until one fails.
            const int pages = Select(f.db(), QStringLiteral("PRAGMA page_count")).at(0).at(0).toInt();
            Exec(f.db(), QStringLiteral("PRAGMA max_page_count=%1").arg(pages));
        } else if (failure == "read-only") {
            Exec(f.db(), QStringLiteral("PRAGMA query_only=1"));
        } else if (failure == "damaged") {
            // The store has read and written its file before the bytes are replaced from outside,
            // so the damage is met by a connection that was working and not at the opening.
            f.store->recordBall(1, 45);
            QFile file(f.path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(8192, 'x'));
        } else if (failure == "no table") {
            Exec(f.db(), QStringLiteral("DROP TABLE juegos"));
        }

        QString error;
        // The code starts at -1, which no failure of the engine gives: if nothing was thrown, the
        // check that it is positive fails.
        int code = -1;
        try {
            // Each case uses the call that runs into its failure. The copy goes to a folder that
            // does not exist; the locked and the read-only store are both met by writing a set-up.
            if (failure == "cannot open")
                f.store->connection().copyInto(other.filePath("falta/copia.db"));
            else if (failure == "damaged")
                f.store->ballDrawn(45);
            else if (failure == "no table")
                f.store->nextGameNumber();
            else if (failure == "full")
                for (int nro = 1; nro <= 100000; ++nro) // until the pages allowed are full
                    f.store->recordBall(nro, nro);
            else
                f.store->keepGameInProgress(SomeSetUp());
        } catch (const StoreError &e) {
            error = e.message();
            code = e.engineCode();
        }
        // The lock is released whatever happened above, since the exception has been caught by
        // then, and before the first check that could leave the test.
        if (holder) {
            holder->close();
            holder.reset();
            QSqlDatabase::removeDatabase(holderName);
        }
        QVERIFY2(code > 0, qPrintable(error));
        if (sentence.isEmpty()) {
            QCOMPARE(error, words);
        } else {
            // The sentence is followed by a carriage return and the engine's words in brackets.
            // Further detail may stand between those words and the closing bracket, so the two
            // ends are checked apart.
            QVERIFY2(error.startsWith(sentence + "\r(" + words), qPrintable(error));
            QVERIFY2(error.endsWith(")"), qPrintable(error));
        }
    }

    // A full disk reads as the program's own sentence wherever the engine
    // meets it: in a statement of its own (a ball, an incident), at the
    // COMMIT of a transaction (a stored game, when only the journal found
    // room: Qt's driver then keeps the engine's words but not its code), in
    // the daily copy. Nothing is left half written.
    void fullDiskReadsAsSuchWherever_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("a ball") << "ball";
        QTest::newRow("a game stored, at its COMMIT") << "game";
        QTest::newRow("an incident") << "incident";
        QTest::newRow("the daily copy") << "copy";
    }
    void fullDiskReadsAsSuchWherever()
    {
        QFETCH(QString, step);
        Fixture f;
        f.drawBalls(kTwentyBalls);
        const QString copies = f.dir.filePath(QStringLiteral("copias"));
        QString error;
        int code = 0;
        try {
            using zq::testing::FullDisk;
            // The disk is full for as long as this object lives. It is inside the try block, so an
            // exception destroys it on the way out and the checks below run with room again.
            // Storing a game leaves room for the journal, which lets the statements pass and moves
            // the failure to the COMMIT.
            FullDisk full(step == QLatin1String("game") ? FullDisk::Room::ForTheJournal : FullDisk::Room::None);
            if (step == QLatin1String("ball")) {
                f.store->recordBall(21, 2);
            } else if (step == QLatin1String("game")) {
                GameRecord game;
                game.fe = QDate(2020, 10, 23);
                game.ca = 10;
                game.bo = 20;
                game.tr = 10.0;
                // A claim longer than a page: the store must grow to take it.
                ClaimRecord claim = Claim(1, "ZOVEV", 20, 0, 0, "", true);
                claim.tecleado = QString(6000, QLatin1Char('7'));
                f.store->saveGameWithDraws(game, {claim});
            } else if (step == QLatin1String("incident")) {
                f.store->incidents().record({0, QDateTime(QDate(2020, 10, 23), QTime(21, 0)), 1, 1,
                                             IncidentRecord::Kind::Resumed, QStringLiteral("Juego 1 retomado")});
            } else {
                KeepDailyCopy(*f.store, copies, QDate(2020, 10, 23));
            }
        } catch (const StoreError &e) {
            error = e.message();
            code = e.engineCode();
        }
        QCOMPARE(error, QStringLiteral("El disco está lleno y la Base de Datos no puede guardar más; libere espacio y "
                                       "vuelva a intentarlo.\r(database or disk is full)"));
        // SQLite may add detail in the higher bits of its code, so the lowest byte is compared,
        // which holds the primary code.
        QCOMPARE(code & 0xff, 13); // SQLITE_FULL
        // The twenty balls show two things at once: ball 21 was not added, and the game that
        // failed at its COMMIT did not empty the draw.
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT COUNT(*) FROM temp")), Rows({{20}}));
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT COUNT(*) FROM juegos")), Rows({{0}}));
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT COUNT(*) FROM reclamos")), Rows({{0}}));
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT COUNT(*) FROM incidencias")), Rows({{0}}));
        // Hidden files are listed as well, so an unfinished copy under a hidden name would be
        // found. A folder that was never made also gives an empty list.
        QCOMPARE(QDir(copies).entryList(QDir::Files | QDir::Hidden), QStringList());
        // With room again, the same store takes the step.
        f.store->recordBall(21, 2);
    }

    // While another program holds the store, a statement waits for it and
    // says so; when the wait is over, done or given up, it says that too.
    void waitForAnotherProgramsLockIsTold()
    {
        Fixture f;
        // A short patience lets both waits below end in a failure without slowing the run.
        f.store->setLockPatience(50);
        QList<bool> waits;
        f.store->setLockWait([&](bool waiting) { waits << waiting; });
        const QString name = NewConnectionName();
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(f.path);
            QVERIFY(other.open());
            // An exclusive transaction keeps other connections from reading as well as from
            // writing in the default journal mode, so it can hold up the search as well as the
            // ball.
            Exec(other, QStringLiteral("BEGIN EXCLUSIVE"));
            QVERIFY_THROWS_EXCEPTION(StoreError, f.store->recordBall(1, 45));
            // The waiting is told once as begun and once as ended, even though it ended in giving
            // up. A window that shows the wait can therefore rely on being told to close.
            QCOMPARE(waits, QList<bool>({true, false}));
            // The cash report's reading waits and says so the same way.
            QVERIFY_THROWS_EXCEPTION(StoreError, f.store->archive().listGames(QDate(2020, 1, 1), QDate(2020, 12, 31), false));
            QCOMPARE(waits, QList<bool>({true, false, true, false}));
            Exec(other, QStringLiteral("ROLLBACK"));
            other.close();
        }
        QSqlDatabase::removeDatabase(name);
        f.store->recordBall(1, 45);
        // With the lock gone the ball is recorded without a wait, so the list stays at four
        // entries: a statement that does not wait says nothing.
        QCOMPARE(waits.size(), 4);
    }

    void badDateIsRefused()
    {
        Fixture f;
        f.drawBalls({1, 2});
        GameRecord game; // no date
        QVERIFY(!ErrorOf([&] { f.store->saveGameWithDraws(game); }).isEmpty());
        QVERIFY(TableRows(f.db(), QStringLiteral("juegos")).isEmpty());
        // The balls stay in the draw after the refusal, so the game can be saved again with a
        // proper date.
        QCOMPARE(TableRows(f.db(), QStringLiteral("temp")).size(), 2);

        QVERIFY(!ErrorOf([&] { f.store->archive().listGames(QDate(), QDate(2020, 1, 1), true); }).isEmpty());
    }

    // A store of version 6 keeps every row through the upgrade: the new
    // columns are null, the new tables empty, and it behaves as before.
    void versionSixStoreKeepsItsRows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zovev.db"));
        // The rows are written by position, with as many values as the tables of version 6 have
        // columns, so this script does not fit another version. Each of the tables in use at that
        // time gets something to lose.
        MakeStoreFrom(path, QStringLiteral("tests/store/data/schema-version6.sql"),
                      QStringLiteral(";INSERT INTO juegos VALUES(1,'2026-12-14',40,30,20,75,5,100,6,30)"
                                     ";INSERT INTO reclamos VALUES(1,'ZOVEV',30,'2026-12-14 22:00:00',7,12,"
                                     "'VALIDO','SI','7-000012-K3QF','SI')"
                                     ";INSERT INTO partida VALUES(2,'2026-12-14',2.5,10,25,20,75,5,0,5,18.75,1.25,0)"
                                     ";INSERT INTO temp VALUES(1,17),(2,62)"));
        GameStore store(NewConnectionName());
        QVERIFY(store.connect(path));
        QCOMPARE(StoreVersion(store.database()), CurrentStoreVersion);
        QCOMPARE(Select(store.database(), QStringLiteral("SELECT id_ju,cartones,caja,quote(sesion),quote(nombre),"
                                                         "quote(inicio),quote(fin) FROM juegos")),
                 Rows({{1, 40, 5.0, "NULL", "NULL", "NULL", "NULL"}}));
        // What was typed is kept, while the amount is NULL because the old log had no place for
        // it. The record says below that the card was paid and that the amount is not known.
        QCOMPARE(Select(store.database(), QStringLiteral("SELECT tecleado, quote(importe) FROM reclamos")),
                 Rows({{"7-000012-K3QF", "NULL"}}));
        const ClaimRecords claims = store.claimsLog().claimsOfGames({1});
        QCOMPARE(claims.size(), 1);
        QVERIFY(claims[0].pagado && !claims[0].importeKnown);

        const std::optional<InterruptedGame> game = store.gameInProgress().findInterruptedGame();
        QVERIFY(game);
        QCOMPARE(game->setUp.number, 2);
        QCOMPARE(game->balls, QVector<int>({17, 62}));
        // Columns that are NULL come back as the neutral values of the record: session 0, an empty
        // name, an invalid start and no bote. The rest of the program therefore needs no special
        // case for an upgraded game.
        QCOMPARE(game->setUp.session, 0);
        QVERIFY(game->setUp.name.isEmpty() && !game->setUp.started.isValid() && !game->setUp.bote);

        const std::optional<GameRecord> stored = store.archive().storedGame(1);
        QVERIFY(stored);
        QCOMPARE(stored->session, 0);
        QVERIFY(!stored->started.isValid() && !stored->ended.isValid());
        QCOMPARE(stored->boteIn, Cents(0));
        QVERIFY(store.programme().load().isEmpty());
        QVERIFY(!store.sessions().openSession());
        const BoteCheck bote = store.bote().check();
        // A ledger without movements is a valid one with a balance of 0, and not a problem.
        QVERIFY(bote.ok());
        QCOMPARE(bote.balance, 0);
        QCOMPARE(bote.movements, 0);
        // The ledger's triggers came with the upgrade.
        store.bote().adjust(500, QStringLiteral("Bote inicial"), QDateTime(QDate(2026, 12, 15), QTime(20, 0)));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 Exec(store.database(), QStringLiteral("DELETE FROM bote_movimientos")));
    }

    // The programme comes back as it was saved, in its order; saving again
    // replaces it whole.
    void programmeKept()
    {
        Fixture f;
        // The percentages 15, 70 and 15 make 100, as the programme requires of a game with prizes
        // by percentage; the other game has fixed amounts instead.
        evening::ProgrammeGame first;
        first.name = QStringLiteral("Primera");
        first.price = 1.5;
        first.plin = 15;
        first.pbin = 70;
        first.pcaja = 15;
        evening::ProgrammeGame special;
        special.name = QStringLiteral("Especial 'Navidad'; --");
        special.price = 6;
        special.prizes = evening::ProgrammeGame::Prizes::Fixed;
        special.lineFixed = 50;
        special.bingoFixed = 300.25;
        special.bote = true;
        const auto fields = [](const evening::Programme &programme) {
            QList<QVariantList> rows;
            for (const evening::ProgrammeGame &g : programme)
                rows << QVariantList{g.name, g.price, int(g.prizes), g.plin, g.pbin, g.pcaja, g.lineFixed,
                                     g.bingoFixed, g.bote};
            return rows;
        };
        // The same game is saved twice in one programme, which is allowed: the place in the order
        // tells them apart, not the name.
        QVERIFY(f.store->programme().save({first, special, first}).ok());
        QCOMPARE(fields(f.store->programme().load()), fields({first, special, first}));
        // A game stores the figures of its own way of sharing and NULL for the other: percentages
        // without a fixed line prize in rows 1 and 3, the reverse in row 2. The fields compared
        // above show that a NULL comes back as the default it had.
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT orden, reparto, quote(plin), quote(linea), bote FROM programa")),
                 Rows({{1, "PORCENTAJE", "15", "NULL", "NO"}, {2, "FIJO", "NULL", "50.0", "SI"},
                       {3, "PORCENTAJE", "15", "NULL", "NO"}}));

        // Going from three games to one shows that the former rows 2 and 3 are removed and not
        // merely overwritten from the top.
        QVERIFY(f.store->programme().save({special}).ok());
        QCOMPARE(fields(f.store->programme().load()), fields({special}));
        QVERIFY(f.store->programme().save({}).ok());
        QVERIFY(f.store->programme().load().isEmpty());
    }

    // A programme with one game refused is not written at all: the game and
    // its field are named.
    void programmeRefused_data()
    {
        // The position counts from 1, as in the message shown to the user; the test subtracts 1 to
        // index the list.
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("percentages of the second game") << 2 << "% Linea" << "Juego 2 del programa: «% Linea», «% Zovev» y «% Caja» deben sumar 100 (suman 99).";
        QTest::newRow("name of the first game") << 1 << "Nombre" << "Juego 1 del programa: El juego necesita un nombre para la pantalla de la sala.";
        // The expected text stops after "-5" because the amount that follows is written according
        // to the locale, and the test compares the beginning alone.
        QTest::newRow("fixed prize of the third game") << 3 << "Premio Linea" << "Juego 3 del programa: «Premio Linea» no puede ser negativo (-5";
    }
    void programmeRefused()
    {
        QFETCH(int, wrong);
        QFETCH(QString, field);
        QFETCH(QString, message);
        Fixture f;
        evening::ProgrammeGame game;
        game.name = QStringLiteral("Normal");
        game.price = 1;
        QVERIFY(f.store->programme().save({game}).ok());
        // A valid programme is in the table before the attempt, so a save that deleted the old
        // rows before checking the new ones would be caught.
        const Rows kept = TableRows(f.db(), QStringLiteral("programa"));

        evening::Programme programme{game, game, game};
        evening::ProgrammeGame &bad = programme[wrong - 1];
        if (wrong == 1)
            bad.name = QStringLiteral("   ");
        // A house percentage of 4 in place of the default leaves a sum of 99, the figure that the
        // message quotes.
        if (wrong == 2)
            bad.pcaja = 4;
        if (wrong == 3) {
            // The game has to be switched to fixed prizes, or the negative line prize would be a
            // figure that is not in use.
            bad.prizes = evening::ProgrammeGame::Prizes::Fixed;
            bad.lineFixed = -5;
        }
        const ProgrammeRefusal refusal = f.store->programme().save(programme);
        QCOMPARE(refusal.game, wrong);
        QCOMPARE(refusal.error.field, field);
        QVERIFY2(refusal.message().startsWith(message), qPrintable(refusal.message()));
        // In the third case the first two games are valid and must still not be written: the whole
        // list is checked before the table is touched.
        QCOMPARE(TableRows(f.db(), QStringLiteral("programa")), kept);
    }

    // Sessions open one at a time, close once, and are found by number and by day.
    void sessions()
    {
        Fixture f;
        SessionStore &sessions = f.store->sessions();
        const QDateTime evening(QDate(2026, 12, 15), QTime(19, 30));
        QCOMPARE(sessions.open(QStringLiteral("Ana"), evening), 1);
        QCOMPARE(sessions.openSession()->number, 1);
        QCOMPARE(ErrorOf([&] { sessions.open(QStringLiteral("Luis"), evening.addSecs(60)); }),
                 QStringLiteral("No se abrió otra sesión: la sesión 1, abierta el 15/12/2026 19:30:00, sigue abierta."));
        // One second before the opening is already refused, and the session stays open; that it
        // can be closed properly further down depends on it.
        QCOMPARE(ErrorOf([&] { sessions.close(1, evening.addSecs(-1)); }),
                 QStringLiteral("La sesión 1 no puede cerrarse el 15/12/2026 19:29:59, antes de abrirse el 15/12/2026 19:30:00."));
        QCOMPARE(ErrorOf([&] { sessions.close(2, evening); }), QStringLiteral("No existe la sesión 2."));

        // A game stored in the session names it.
        f.drawBalls({4, 5});
        GameRecord game;
        game.fe = evening.date();
        game.bo = 2;
        game.session = 1;
        QCOMPARE(f.store->saveGameWithDraws(game), 1);
        f.drawBalls({6});
        game.bo = 1;
        // Session 0 means none. This second game was stored while session 1 was open and still
        // must not count as one of its games, as gamesOf shows at the end.
        game.session = 0;
        QCOMPARE(f.store->saveGameWithDraws(game), 2);

        // After closing, no session is open, which is what allows the next one. Closing the same
        // session again is refused with the time of the first closing, so that time is not
        // overwritten.
        sessions.close(1, evening.addSecs(3600));
        QVERIFY(!sessions.openSession());
        QCOMPARE(ErrorOf([&] { sessions.close(1, evening.addSecs(7200)); }),
                 QStringLiteral("La sesión 1 ya se cerró el 15/12/2026 20:30:00."));
        QCOMPARE(sessions.open(QStringLiteral("Luis"), evening.addSecs(7200)), 2);
        sessions.close(2, evening.addSecs(9000));
        // This session opens at the very first moment of the 16th, the edge between two days, and
        // has to be found on the 16th and not on the 15th.
        QCOMPARE(sessions.open(QStringLiteral("Ana"), QDateTime(QDate(2026, 12, 16), QTime(0, 0))), 3);

        const auto numbers = [](const QList<SessionRecord> &found) {
            QList<int> list;
            for (const SessionRecord &s : found)
                list << s.number;
            return list;
        };
        QCOMPARE(numbers(sessions.sessionsOn(QDate(2026, 12, 15))), QList<int>({1, 2}));
        QCOMPARE(numbers(sessions.sessionsOn(QDate(2026, 12, 16))), QList<int>({3}));
        QVERIFY(sessions.sessionsOn(QDate(2026, 12, 14)).isEmpty());
        const std::optional<SessionRecord> second = sessions.find(2);
        QVERIFY(second);
        QCOMPARE(second->operatorName, QStringLiteral("Luis"));
        QCOMPARE(second->opened, evening.addSecs(7200));
        QCOMPARE(second->closed, evening.addSecs(9000));
        QVERIFY(sessions.find(3)->isOpen());
        QVERIFY(!sessions.find(4));
        QCOMPARE(sessions.gamesOf(1), QVector<int>({1}));
        // Session 2 had no games of its own; game 2, stored in no session before it was opened,
        // does not become one.
        QVERIFY(sessions.gamesOf(2).isEmpty());
    }

    // A stored game keeps its session, name and hours, and writes its
    // contribution and payout to the ledger with its number.
    void saveKeepsTheEvening()
    {
        Fixture f;
        // The bote begins with 100.00, enough for the payout of 60.30 that the game makes.
        f.store->bote().adjust(10000, QStringLiteral("Bote inicial"), QDateTime(QDate(2026, 12, 15), QTime(19, 0)));
        f.drawBalls(kTwentyBalls);
        GameRecord game;
        game.fe = QDate(2026, 12, 15);
        game.ca = 40;
        game.bo = 20;
        game.tr = 100;
        game.session = 4;
        game.name = QStringLiteral("Especial");
        game.started = QDateTime(QDate(2026, 12, 15), QTime(21, 0, 1));
        game.ended = QDateTime(QDate(2026, 12, 15), QTime(21, 14, 59));
        game.boteIn = 250;
        game.boteOut = 6030;
        QCOMPARE(f.store->saveGameWithDraws(game), 1);
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT sesion,nombre,inicio,fin FROM juegos")),
                 Rows({{4, "Especial", "2026-12-15 21:00:01", "2026-12-15 21:14:59"}}));
        // The two ledger rows carry the end of the game as their moment and come in a fixed order,
        // the contribution before the payout. A payout is negative in the table, while the record
        // has it positive, as 6030.
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT id,momento,quote(id_ju),tipo,importe,quote(motivo) "
                                               "FROM bote_movimientos ORDER BY id")),
                 Rows({{1, "2026-12-15 19:00:00", "NULL", "AJUSTE", 100.0, "'Bote inicial'"},
                       {2, "2026-12-15 21:14:59", "1", "APORTE", 2.5, "NULL"},
                       {3, "2026-12-15 21:14:59", "1", "PAGO", -60.3, "NULL"}}));
        // 10000 + 250 - 6030 leaves 4220 cents; the comparison is between whole numbers and needs
        // no tolerance.
        QCOMPARE(f.store->bote().balance(), 10000 + 250 - 6030);
        const std::optional<GameRecord> stored = f.store->archive().storedGame(1);
        QVERIFY(stored);
        QCOMPARE((QVariantList{stored->session, stored->name, stored->started, stored->ended, stored->boteIn,
                               stored->boteOut, stored->tr}),
                 (QVariantList{4, game.name, game.started, game.ended, Cents(250), Cents(6030), 100.0}));
        // There is one game, so number 2 gives an empty result instead of an error.
        QVERIFY(!f.store->archive().storedGame(2));
        const evening::BoteLedger ledger = f.store->bote().movementsOfGame(1);
        QCOMPARE(ledger.size(), 2);
        QCOMPARE(ledger[1].tipo, evening::BoteMovement::Tipo::Pago);
        QCOMPARE(ledger[1].importe, -6030);
    }

    // The ledger's sum is exact in cents; an adjustment needs its reason and
    // may not leave the bote below 0; no row is ever changed or removed.
    void boteLedger()
    {
        Fixture f;
        BoteStore &bote = f.store->bote();
        const QDateTime moment(QDate(2026, 12, 15), QTime(20, 0));
        // The amounts add up to 31 cents. Summed as 0.1, 0.2 and so on in doubles, they could
        // drift from 0.31, which the check in whole cents must not do.
        for (evening::Cents cents : {10, 20, 20, 10, -30, 1})
            bote.adjust(cents, QStringLiteral("céntimos"), moment);
        QCOMPARE(bote.balance(), 31);
        QCOMPARE(bote.check().movements, 6);

        // The snapshot comes before the refused adjustments as well as the forbidden statements,
        // so one comparison at the end covers both.
        const Rows before = TableRows(f.db(), QStringLiteral("bote_movimientos"));
        QCOMPARE(ErrorOf([&] { bote.adjust(100, QString(), moment); }),
                 QStringLiteral("Un ajuste del bote necesita su motivo."));
        QCOMPARE(ErrorOf([&] { bote.adjust(100, QStringLiteral("  \t"), moment); }),
                 QStringLiteral("Un ajuste del bote necesita su motivo."));
        QCOMPARE(ErrorOf([&] { bote.adjust(0, QStringLiteral("nada"), moment); }),
                 QStringLiteral("Un ajuste del bote de 0 no cambia nada."));
        // As much as the central store takes of an adjustment, and no more.
        QCOMPARE(ErrorOf([&] { bote.adjust(100, QString(201, QLatin1Char('x')), moment); }),
                 QStringLiteral("El motivo de un ajuste del bote tiene 201 caracteres: como mucho 200."));
        QVERIFY(ErrorOf([&] { bote.adjust(MaxAdjustment + 1, QStringLiteral("de más"), moment); })
                    .startsWith(QStringLiteral("Un ajuste del bote va como mucho de -")));
        // With 31 cents in the bote, taking out 32 would leave -1. The expected text is cut before
        // the decimal sign, which depends on the locale.
        QVERIFY(ErrorOf([&] { bote.adjust(-32, QStringLiteral("de más"), moment); })
                    .startsWith(QStringLiteral("El ajuste de -0")));
        // These statements go past the store, straight to the tables. They are refused by triggers
        // in the file itself, so another program that opens it is held to the same rule.
        for (const char *change : {"UPDATE bote_movimientos SET importe=1000 WHERE id=1",
                                   "DELETE FROM bote_movimientos WHERE id=2", "DELETE FROM bote_movimientos"}) {
            try {
                Exec(f.db(), QLatin1String(change));
                QFAIL(change);
            } catch (const std::runtime_error &refused) {
                QVERIFY2(QString::fromUtf8(refused.what()).contains(QStringLiteral("una corrección es un AJUSTE")),
                         refused.what());
            }
        }
        QCOMPARE(TableRows(f.db(), QStringLiteral("bote_movimientos")), before);
        // Taking it all out is allowed; a reason is kept trimmed.
        bote.adjust(-31, QStringLiteral("  Retirada del bote "), moment);
        // Taking out exactly 31 reaches 0, the lowest balance allowed. The row has id 7, right
        // after the six first movements, so the refused adjustments wrote none.
        QCOMPARE(bote.balance(), 0);
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT motivo FROM bote_movimientos WHERE id=7")),
                 Rows({{"Retirada del bote"}}));
    }

    // A ledger the program cannot sum is told, naming the movement, and
    // left as it is: the first that stands in the way, and how many others
    // do (a PAGO of 0 written after it, or nothing else).
    void boteCheckRefuses_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("alone");
        // Each piece goes into the INSERT as the kind and the amount. These rows cannot be made
        // through the store, which writes no such movement, but the table accepts them, as its
        // triggers guard against changes and deletions.
        QTest::newRow("unknown kind") << "'REGALO', 5" << "su tipo es \"REGALO\", que no es APORTE, PAGO ni AJUSTE" << false;
        QTest::newRow("no kind") << "NULL, 5" << "su tipo es vacío, que no es APORTE, PAGO ni AJUSTE" << false;
        QTest::newRow("lower-case kind") << "'aporte', 5" << "su tipo es \"aporte\"" << false;
        QTest::newRow("amount in words") << "'AJUSTE', 'diez'" << "su importe \"diez\" no es un número" << false;
        QTest::newRow("no amount") << "'AJUSTE', NULL" << "su importe vacío no es un número" << false;
        // The two bytes spell "10", yet a blob is not a number: it is refused and shown as its
        // text, not read as an amount.
        QTest::newRow("amount as bytes") << "'AJUSTE', x'3130'" << "su importe \"10\" no es un número" << false;
        QTest::newRow("positive payout") << "'PAGO', 12.5" << "es un PAGO de 12,50" << false;
        QTest::newRow("negative contribution") << "'APORTE', -1" << "es un APORTE de -1,00" << false;
        QTest::newRow("below the cent") << "'AJUSTE', 1.005" << "su importe 1.005 no está en céntimos" << false;
        // Each sign's boundary, with no other movement in the way.
        QTest::newRow("contribution of 0 alone") << "'APORTE', 0" << "es un APORTE de 0,00, que debe ser positivo" << true;
        QTest::newRow("payout of 0 alone") << "'PAGO', 0" << "es un PAGO de 0,00, que debe ser negativo" << true;
    }
    void boteCheckRefuses()
    {
        QFETCH(QString, row);
        QFETCH(QString, why);
        QFETCH(bool, alone);
        Fixture f;
        // This first movement is sound, so the bad one is number 2 in the message. It also makes
        // the balance of 0 expected below meaningful: the check gives no partial sum of 1000.
        f.store->bote().adjust(1000, QStringLiteral("Bote inicial"), QDateTime(QDate(2026, 12, 15), QTime(20, 0)));
        Exec(f.db(), QStringLiteral("INSERT INTO bote_movimientos(momento,id_ju,tipo,importe) "
                                    "VALUES('2026-12-15 21:00:00',1,%1)").arg(row));
        if (!alone)
            Exec(f.db(), QStringLiteral("INSERT INTO bote_movimientos(momento,id_ju,tipo,importe) "
                                        "VALUES('2026-12-15 21:00:00',1,'PAGO',0)"));
        const Rows ledger = TableRows(f.db(), QStringLiteral("bote_movimientos"));
        const QLocale previous;
        // The amounts in the message follow the default locale, "12,50" here. It is put back right
        // after the check, before a comparison that could leave the test.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        const BoteCheck found = f.store->bote().check();
        QLocale::setDefault(previous);
        QVERIFY2(!found.ok(), "the ledger was taken as it is");
        QCOMPARE(found.balance, 0);
        const QString named = QStringLiteral("No se puede leer el bote: el movimiento 2 de bote_movimientos ") + why;
        if (alone) {
            QCOMPARE(found.problem, named + QStringLiteral(". No se corrige nada por su cuenta: revise la Base de Datos."));
        } else {
            QVERIFY2(found.problem.startsWith(named), qPrintable(found.problem));
            // The PAGO of 0 is the other one.
            QVERIFY2(found.problem.contains(QStringLiteral("(y hay otros 1 movimientos que no se pueden leer)")),
                     qPrintable(found.problem));
        }
        // The check describes the trouble in its result, while asking for the balance or making an
        // adjustment throws. A ledger that cannot be summed thus yields no figure and takes no
        // further movement.
        QVERIFY_THROWS_EXCEPTION(StoreError, f.store->bote().balance());
        QVERIFY(!ErrorOf([&] { f.store->bote().adjust(100, QStringLiteral("arreglo"), QDateTime::currentDateTime()); })
                     .isEmpty());
        QCOMPARE(TableRows(f.db(), QStringLiteral("bote_movimientos")), ledger);
    }

    // The incidents of a session, in the order they were written.
    void incidents()
    {
        Fixture f;
        // The kind is not set for this record: it is stored as REANUDADO and read back as Resumed,
        // which is its default. The second record leaves game and detail unset, which the table
        // has to show as NULL.
        IncidentRecord resumed;
        resumed.momento = QDateTime(QDate(2026, 12, 15), QTime(21, 3, 4));
        resumed.session = 2;
        resumed.game = 7;
        resumed.detail = QStringLiteral("14 bolas");
        IncidentRecord restored;
        restored.momento = resumed.momento.addSecs(60);
        restored.session = 2;
        restored.kind = IncidentRecord::Kind::StoreRestored;
        QCOMPARE(f.store->incidents().record(resumed), 1);
        QCOMPARE(f.store->incidents().record(restored), 2);
        restored.session = 3;
        f.store->incidents().record(restored);
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT momento,sesion,quote(id_ju),tipo,quote(detalle) FROM incidencias")),
                 Rows({{"2026-12-15 21:03:04", 2, "7", "REANUDADO", "'14 bolas'"},
                       {"2026-12-15 21:04:04", 2, "NULL", "RESTAURADA", "NULL"},
                       {"2026-12-15 21:04:04", 3, "NULL", "RESTAURADA", "NULL"}}));
        // The third incident has the same moment and kind but belongs to session 3, so getting two
        // rows shows that the session is what selects them.
        const QVector<IncidentRecord> read = f.store->incidents().ofSession(2);
        QCOMPARE(read.size(), 2);
        QCOMPARE((QVariantList{read[0].momento, read[0].game, int(read[0].kind), read[0].detail}),
                 (QVariantList{resumed.momento, 7, int(IncidentRecord::Kind::Resumed), resumed.detail}));
        QCOMPARE(read[1].kind, IncidentRecord::Kind::StoreRestored);
        // The acta written at a later start: kept as ACTA, and asked for by kind.
        IncidentRecord late = restored;
        late.kind = IncidentRecord::Kind::ActaLate;
        QCOMPARE(f.store->incidents().record(late), 4);
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT tipo FROM incidencias WHERE id = 4")), Rows({{"ACTA"}}));
        QCOMPARE(f.store->incidents().ofSession(3).last().kind, IncidentRecord::Kind::ActaLate);
        QVERIFY(f.store->incidents().has(3, IncidentRecord::Kind::ActaLate));
        QVERIFY(!f.store->incidents().has(2, IncidentRecord::Kind::ActaLate));
        QVERIFY(f.store->incidents().has(2, IncidentRecord::Kind::Resumed));
        Exec(f.db(), QStringLiteral("INSERT INTO incidencias(sesion,tipo) VALUES(2,'OTRA')"));
        // An unknown kind makes the whole reading fail, naming its row, rather than being passed
        // over in silence. It is number 5 because four incidents were recorded before it.
        QCOMPARE(ErrorOf([&] { f.store->incidents().ofSession(2); }),
                 QStringLiteral("No se puede leer la incidencia 5: su tipo es \"OTRA\", que no es REANUDADO, RESTAURADA, "
                                "ACTA, SIN_SESION ni AJUSTES."));
    }

    // A store that holds games stored in no session keeps them through the
    // upgrade, as they are; the next session opened lists each one stored
    // since sessions were kept as an incident, with its money, and no later
    // session lists it again. The games of the years before sessions are in
    // no acta and are not listed.
    void gamesInNoSessionListedOnce_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("rows");
        // A game without a session is listed when it has an hour or follows a game that belongs to
        // a session. Games 1 and 2 have neither, so they are left out even when an empty session
        // exists. Game 5 has no hours but comes after game 3, which was played in session 1, so it
        // counts.
        QTest::addColumn<QList<int>>("listed");
        QTest::addColumn<QStringList>("details");
        const QString olderGames = QStringLiteral(
            ";INSERT INTO juegos(id_ju,fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) VALUES"
            "(1,'2026-12-01',40,30,20,75,5,100,6,30),(2,'2026-12-02',10,20,5,17.5,2.5,25,5,20)");
        QTest::newRow("version 6: every game from before sessions")
            << "tests/store/data/schema-version6.sql" << olderGames << QList<int>() << QStringList();
        QTest::newRow("version 7: a session without games after the older ones")
            << "tests/store/data/schema-version7.sql"
            << olderGames + ";INSERT INTO sesiones VALUES(1,'2026-12-15 19:30:00','2026-12-15 23:00:00','Ana')"
            << QList<int>() << QStringList();
        // Game 4 was played after F4 closed session 1; game 5 was stored
        // later by a program that knew no sessions, without hours.
        QTest::newRow("version 7: games after a game of a session")
            << "tests/store/data/schema-version7.sql"
            << olderGames +
                   ";INSERT INTO sesiones VALUES(1,'2026-12-15 19:30:00','2026-12-15 21:00:00','Ana')"
                   ";INSERT INTO juegos VALUES(3,'2026-12-15',40,30,20,75,5,100,6,30,1,'Primera',"
                   "'2026-12-15 20:00:00','2026-12-15 20:30:00')"
                   ";INSERT INTO juegos VALUES(4,'2026-12-15',500,40,300,1000,50,1500,8,40,NULL,'Especial',"
                   "'2026-12-15 21:02:00','2026-12-15 21:40:00')"
                   ";INSERT INTO bote_movimientos(momento,id_ju,tipo,importe,motivo) VALUES"
                   "('2026-12-15 19:00:00',NULL,'AJUSTE',100,'Bote inicial'),"
                   "('2026-12-15 21:40:00',4,'APORTE',150,NULL),('2026-12-15 21:40:00',4,'PAGO',-30,NULL)"
                   ";INSERT INTO juegos VALUES(5,'2026-12-16',10,20,5,17.5,2.5,25,5,20,NULL,NULL,NULL,NULL)"
            << QList<int>({4, 5})
            << QStringList{"El juego 4 del 15/12/2026 21:02–21:40 no se jugó en ninguna sesión: recaudado 1.500,00; "
                           "línea 300,00; zovev 1.000,00; caja 50,00; bote aporte 150,00, pago 30,00.",
                           "El juego 5 del 16/12/2026 no se jugó en ninguna sesión: recaudado 25,00; línea 5,00; "
                           "zovev 17,50; caja 2,50; bote aporte 0,00, pago 0,00."};
        // The first evening: no game of a session came before them, their
        // hours tell them from the older games.
        QTest::newRow("version 7: games with hours before any game of a session")
            << "tests/store/data/schema-version7.sql"
            << olderGames +
                   ";INSERT INTO sesiones VALUES(1,'2026-12-15 19:30:00','2026-12-15 20:00:00','Ana')"
                   ";INSERT INTO juegos VALUES(3,'2026-12-15',40,30,20,75,5,100,6,30,NULL,NULL,"
                   "'2026-12-15 20:10:00','2026-12-15 20:40:00')"
                   ";INSERT INTO juegos VALUES(4,'2026-12-15',40,30,20,75,5,100,6,30,NULL,NULL,NULL,"
                   "'2026-12-15 21:15:00')"
            << QList<int>({3, 4})
            << QStringList{"El juego 3 del 15/12/2026 20:10–20:40 no se jugó en ninguna sesión: recaudado 100,00; "
                           "línea 20,00; zovev 75,00; caja 5,00; bote aporte 0,00, pago 0,00.",
                           "El juego 4 del 15/12/2026 hasta las 21:15 no se jugó en ninguna sesión: recaudado "
                           "100,00; línea 20,00; zovev 75,00; caja 5,00; bote aporte 0,00, pago 0,00."};
        // A row edited by hand is listed all the same, and the session opens.
        QTest::newRow("version 7: a game that cannot be read")
            << "tests/store/data/schema-version7.sql"
            << olderGames +
                   ";INSERT INTO juegos VALUES(3,'2026-12-15','cuarenta',30,20,75,5,100,6,30,NULL,NULL,"
                   "'2026-12-15 20:10:00','2026-12-15 20:40:00')"
            << QList<int>({3})
            << QStringList{"El juego 3 no se jugó en ninguna sesión, y sus datos no se pueden leer: "};
    }
    void gamesInNoSessionListedOnce()
    {
        QFETCH(QString, schema);
        QFETCH(QString, rows);
        QFETCH(QList<int>, listed);
        QFETCH(QStringList, details);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zovev.db"));
        MakeStoreFrom(path, schema, rows);
        const QString games = QStringLiteral("SELECT * FROM juegos ORDER BY id_ju");
        Rows before;
        const QString name = NewConnectionName();
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            raw.setDatabaseName(path);
            QVERIFY(raw.open());
            // The rows are read through a plain connection before the store opens the file, since
            // opening it is what starts the upgrade.
            before = Select(raw, games);
            raw.close();
        }
        QSqlDatabase::removeDatabase(name);

        const QLocale previous;
        // The texts of the incidents are written while the session opens, with the default locale:
        // 1.500,00 has a point for thousands and a comma for decimals. The guard restores the
        // former locale on any way out of the test.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
        GameStore store(NewConnectionName());
        QVERIFY(store.connect(path));
        QCOMPARE(StoreVersion(store.database()), CurrentStoreVersion);
        // From the previous version the rows are the same, column for column
        // (the versions before it add the evening's columns, null).
        const bool upgradedAsTheyWere = schema.endsWith(QLatin1String("version7.sql"));
        if (upgradedAsTheyWere)
            QCOMPARE(Select(store.database(), games), before);
        const QDateTime evening(QDate(2026, 12, 17), QTime(19, 30));
        // The store is empty of sessions in some cases and has session 1 in others, so the number
        // is taken from the result and not written into the expected rows.
        const int first = store.sessions().open(QStringLiteral("Luis"), evening);
        Rows incidents;
        for (int i = 0; i < listed.size(); ++i)
            incidents << QVariantList{"2026-12-17 19:30:00", first, listed.at(i), "SIN_SESION", details.at(i)};
        const QString written = QStringLiteral("SELECT momento,sesion,id_ju,tipo,detalle FROM incidencias ORDER BY id");
        // A detail that ends in ": " is followed by the store's own words.
        Rows found = Select(store.database(), written);
        // For the game that cannot be read, the detail goes on with words that this test does not
        // fix. The text found is cut to the length of the expected beginning; a detail with
        // nothing after the colon is replaced on purpose by nothing and still compares as it is.
        for (int i = 0; i < found.size() && i < details.size(); ++i)
            if (details.at(i).endsWith(QLatin1String(": ")) && found[i][4].toString().size() > details.at(i).size())
                found[i][4] = found[i][4].toString().left(details.at(i).size());
        QCOMPARE(found, incidents);
        QCOMPARE(store.incidents().ofSession(first).size(), listed.size());

        store.sessions().close(first, evening.addSecs(3600));
        const int next = store.sessions().open(QStringLiteral("Luis"), evening.addSecs(7200));
        QVERIFY(store.incidents().ofSession(next).isEmpty());
        // The count over all sessions is unchanged, which rules out incidents filed under any
        // other session than the next one.
        QCOMPARE(Select(store.database(), written).size(), incidents.size());
        // The games themselves are left as they were, in no session.
        if (upgradedAsTheyWere)
            QCOMPARE(Select(store.database(), games), before);
    }

    // The games a session lists come with its row or not at all: a list
    // that cannot be written leaves no session, and a session refused
    // lists nothing, so the game waits for the next one opened.
    void sessionOpenedWithItsListOrNotAtAll()
    {
        Fixture f;
        const QDateTime evening(QDate(2026, 12, 15), QTime(19, 30));
        GameRecord game;
        game.fe = evening.date();
        game.tr = 100;
        game.li = 20;
        game.bi = 75;
        game.pc = 5;
        // The hours mark the game as one stored since sessions were kept. Without them, and with
        // no session's game before it, it would be taken for an older one and not be listed.
        game.started = evening.addSecs(1800);
        game.ended = evening.addSecs(3600);
        f.drawBalls({4, 5});
        game.bo = 2;
        QCOMPARE(f.store->saveGameWithDraws(game), 1);
        // The trigger refuses the incident and not the session, so the session's own row can have
        // been written by then and has to be taken back. It is added after the game is stored,
        // when no incident is due yet.
        Exec(f.db(), QStringLiteral("CREATE TRIGGER sin_sitio BEFORE INSERT ON incidencias "
                                    "BEGIN SELECT RAISE(ABORT, 'sin sitio para incidencias'); END"));
        const QString refused = ErrorOf([&] { f.store->sessions().open(QStringLiteral("Ana"), evening); });
        QVERIFY2(refused.contains(QLatin1String("sin sitio para incidencias")), qPrintable(refused));
        QVERIFY(TableRows(f.db(), QStringLiteral("sesiones")).isEmpty());
        QVERIFY(TableRows(f.db(), QStringLiteral("incidencias")).isEmpty());

        Exec(f.db(), QStringLiteral("DROP TRIGGER sin_sitio"));
        // The game was not used up by the failed attempt: it is listed by the first session that
        // does open.
        const int first = f.store->sessions().open(QStringLiteral("Ana"), evening);
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT sesion,id_ju FROM incidencias")), Rows({{first, 1}}));
        // Another game stored in no session while the first is open.
        f.drawBalls({6});
        game.bo = 1;
        QCOMPARE(f.store->saveGameWithDraws(game), 2);
        // This opening fails for a different reason, the session still open. Had the list been
        // written before that was checked, game 2 would show up in the comparison below.
        QVERIFY(!ErrorOf([&] { f.store->sessions().open(QStringLiteral("Luis"), evening.addSecs(7200)); }).isEmpty());
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT sesion,id_ju FROM incidencias")), Rows({{first, 1}}));
        f.store->sessions().close(first, evening.addSecs(7200));
        const int next = f.store->sessions().open(QStringLiteral("Luis"), evening.addSecs(7300));
        // Game 2 appears under the next session, while game 1 stays with the first and is not
        // repeated.
        QCOMPARE(Select(f.db(), QStringLiteral("SELECT sesion,id_ju FROM incidencias ORDER BY id")),
                 Rows({{first, 1}, {next, 2}}));
    }
};

// Like the other tests of the store, this program needs no display: its main function starts a
// core application without the graphical part.
QTEST_GUILESS_MAIN(TestGameStore)
#include "tst_gamestore.moc"
