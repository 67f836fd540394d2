// Timings of the game store on a real file in a temporary folder:
//  (a) filing a finished 90-ball game in one transaction against the old way of
//      92 statements (the game, its 90 balls, emptying temp) each committed on its own;
//  (b) the cash report's selection of one year out of 100,000 stored games,
//      with the counting of the rows and the total of the house share.
// Run by hand: build/bench/bench_store [repetitions]

#include "store/gamestore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

using namespace zq;

namespace {

// Ends the whole run with status 1 and does not return, so callers carry on after a check without
// handling the failure themselves.
void Fail(const QString &what)
{
    std::fprintf(stderr, "bench_store: %s\n", qPrintable(what));
    std::exit(1);
}

// For SQL text without bound values. The failed statement goes into the message in front of the
// driver's own words.
void Exec(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        Fail(sql + QStringLiteral(": ") + query.lastError().text());
}

// The store gives a new file its tables when it connects.
void MakeStore(GameStore &store, const QString &path)
{
    if (!store.connect(path))
        Fail(QStringLiteral("cannot open ") + path);
}

// All three are in milliseconds.
struct Stats
{
    double median, min, max;
};

// Takes its own copy, so sorting leaves the caller's order alone. The list must not be empty,
// which main() ensures by asking for at least one repetition. For an even count the median is the
// upper of the two middle values: with 20 timings it is index 10, the eleventh smallest.
Stats Summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

void Print(const char *label, const Stats &s)
{
    std::printf("  %-44s median %9.3f ms   min %9.3f   max %9.3f\n", label, s.median, s.min, s.max);
}

// Both ways of saving are given a game from here with the same arguments, so they write the same
// row and differ only in how they commit.
GameRecord AGame(const QDate &date, double caja)
{
    GameRecord game;
    game.fe = date;
    game.ca = 100;
    game.bo = 90;
    game.li = 20.0;
    game.bi = 60.0;
    game.pc = caja;
    game.tr = 100.0;
    game.gl = 12;
    game.gb = 44;
    return game;
}

// Puts the balls 1 to 90 in random order into the current draw, at positions 1 to 90. Both saves
// use up a draw, so this runs before each of them, and before the timer starts so that it is not
// measured.
void FillTemp(GameStore &store)
{
    std::vector<int> balls(90);
    std::iota(balls.begin(), balls.end(), 1);
    std::shuffle(balls.begin(), balls.end(), *QRandomGenerator::global());
    QSqlDatabase db = store.database();
    // One commit for the whole draw keeps this unmeasured preparation short.
    db.transaction();
    for (int i = 0; i < 90; ++i)
        store.recordBall(i + 1, balls[i]);
    db.commit();
}

// The old way: the game and each of its balls committed separately.
void SaveOneByOne(GameStore &store, QSqlQuery &qexe, QSqlQuery &qsorteo, int number)
{
    const GameRecord game = AGame(QDate(2020, 10, 23), 20.0);
    // The same query object serves the game and then each ball, so its previous statement is
    // released before a new one is prepared.
    qexe.finish();
    qexe.prepare(QStringLiteral("INSERT INTO juegos(fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) "
                                "VALUES(:FE,:CA,:BO,:LI,:BI,:PC,:TR,:GL,:GB)"));
    qexe.bindValue(QStringLiteral(":FE"), GameStore::dateText(game.fe));
    qexe.bindValue(QStringLiteral(":CA"), game.ca);
    qexe.bindValue(QStringLiteral(":BO"), game.bo);
    qexe.bindValue(QStringLiteral(":LI"), game.li);
    qexe.bindValue(QStringLiteral(":BI"), game.bi);
    qexe.bindValue(QStringLiteral(":PC"), game.pc);
    qexe.bindValue(QStringLiteral(":TR"), game.tr);
    qexe.bindValue(QStringLiteral(":GL"), game.gl);
    qexe.bindValue(QStringLiteral(":GB"), game.gb);
    if (!qexe.exec())
        Fail(qexe.lastError().text());
    qsorteo.finish();
    // Column 0 is read below as the position in the draw and column 1 as the ball. This result
    // stays open while the loop inserts, which is why a second query object is needed.
    Exec(qsorteo, QStringLiteral("SELECT * FROM temp"));
    while (qsorteo.next()) {
        qexe.finish();
        // Prepared again for each ball, so the time measured covers 90 preparations as well as 90
        // commits.
        qexe.prepare(QStringLiteral("INSERT INTO sorteos(id_ju,nro,bola) VALUES(:IJ,:NR,:BO)"));
        qexe.bindValue(QStringLiteral(":IJ"), number);
        qexe.bindValue(QStringLiteral(":NR"), qsorteo.value(0).toInt());
        qexe.bindValue(QStringLiteral(":BO"), qsorteo.value(1).toInt());
        if (!qexe.exec())
            Fail(qexe.lastError().text());
    }
    // The SELECT is closed before the draw it was reading is cleared.
    qsorteo.finish();
    store.clearDraw();
}

// The two ways take turns within each repetition and write to the same file, so both meet a store
// of nearly the same size as it grows.
void BenchSave(const QString &folder, int repetitions)
{
    std::printf("(a) Filing a finished game of 90 balls, %d repetitions each\n", repetitions);
    GameStore store(QStringLiteral("bench_save"));
    MakeStore(store, folder + QStringLiteral("/save.db"));
    QSqlQuery qexe(store.database());
    QSqlQuery qsorteo(store.database());

    std::vector<double> oneTransaction, oneByOne;
    QElapsedTimer timer;
    for (int r = 0; r < repetitions; ++r) {
        FillTemp(store);
        timer.start();
        store.saveGameWithDraws(AGame(QDate(2020, 10, 23), 20.0));
        // Nanoseconds to milliseconds: 2,500,000 becomes 2.5.
        oneTransaction.push_back(double(timer.nsecsElapsed()) / 1e6);

        FillTemp(store);
        const int number = store.nextGameNumber(); // taken at "Nuevo", not part of the save
        timer.start();
        SaveOneByOne(store, qexe, qsorteo, number);
        oneByOne.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const Stats a = Summarise(oneTransaction);
    const Stats b = Summarise(oneByOne);
    Print("one transaction (saveGameWithDraws)", a);
    Print("92 auto-commits (game, 90 balls, clear)", b);
    // With medians of 46 ms and 2 ms this prints 23.0x; a figure below 1 would mean the single
    // transaction was the slower one.
    std::printf("  -> one transaction is %.1fx faster (median)\n\n", b.median / a.median);
}

// Fills the store once and then times three selections on it. The order matters, as the last one
// runs after the indexes are gone.
void BenchList(const QString &folder, int repetitions)
{
    const int games = 100000;
    const QDate first(2016, 1, 1), last(2025, 12, 31);
    std::printf("(b) Cash report over one year, store of %d games from %s to %s, %d repetitions\n",
                games, qPrintable(GameStore::dateText(first)), qPrintable(GameStore::dateText(last)),
                repetitions);
    GameStore store(QStringLiteral("bench_list"));
    MakeStore(store, folder + QStringLiteral("/list.db"));
    QSqlDatabase db = store.database();

    QElapsedTimer timer;
    timer.start();
    {
        QSqlQuery insert(db);
        // Without this each of the 100,000 inserts would be a commit of its own.
        db.transaction();
        insert.prepare(QStringLiteral("INSERT INTO juegos(fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) "
                                      "VALUES(:FE,:CA,:BO,:LI,:BI,:PC,:TR,:GL,:GB)"));
        // The fixed seed gives the same dates and amounts on each run, so the printed row counts
        // and totals can be compared between runs.
        QRandomGenerator random(2020);
        // The 1 makes the last day count: the ten years hold 3653 days, and bounded() then yields
        // offsets 0 to 3652. The 366 days of 2020 should therefore get about 10,000 of the 100,000
        // games.
        const qint64 span = first.daysTo(last) + 1;
        for (int i = 0; i < games; ++i) {
            const QDate date = first.addDays(random.bounded(span));
            // About one game in ten leaves the house nothing.
            const double caja = random.bounded(10) == 0 ? 0.0 : random.bounded(1, 5000) / 100.0;
            insert.bindValue(QStringLiteral(":FE"), GameStore::dateText(date));
            insert.bindValue(QStringLiteral(":CA"), 100);
            insert.bindValue(QStringLiteral(":BO"), 60);
            insert.bindValue(QStringLiteral(":LI"), 20.0);
            insert.bindValue(QStringLiteral(":BI"), 60.0);
            insert.bindValue(QStringLiteral(":PC"), caja);
            insert.bindValue(QStringLiteral(":TR"), 100.0);
            insert.bindValue(QStringLiteral(":GL"), 10);
            insert.bindValue(QStringLiteral(":GB"), 50);
            if (!insert.exec())
                Fail(insert.lastError().text());
        }
        db.commit();
    }
    std::printf("  bulk insert of %d games in one transaction: %.1f ms\n", games, double(timer.nsecsElapsed()) / 1e6);

    const QDate from(2020, 1, 1), to(2020, 12, 31);
    // Times one selection `repetitions` times. Rows and total are set afresh each time, so what is
    // printed belongs to the last repetition and not to a sum over all of them.
    auto run = [&](bool skipZero, const char *label) {
        std::vector<double> ms;
        int rows = 0;
        double total = 0;
        for (int r = 0; r < repetitions; ++r) {
            timer.start();
            const FoundGames found = store.archive().listGames(from, to, skipZero);
            // As the report does: count the rows and total caja.
            rows = int(found.size());
            total = 0;
            for (const FoundGame &game : found)
                total += game.caja().toDouble();
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        Print(label, Summarise(ms));
        std::printf("  %-44s %d rows, total caja %.2f\n", "", rows, total);
    };
    run(true, "2020, zero house shares left out");
    run(false, "2020, all games");

    QSqlQuery drop(db);
    // These statements fail when the index does not exist, so the run stops here unless the store
    // really had both while the earlier selections were timed.
    Exec(drop, QStringLiteral("DROP INDEX juegos_fec"));
    Exec(drop, QStringLiteral("DROP INDEX juegos_fec_caja"));
    // Same selection as the first run, so the difference between the two is what the indexes
    // bring.
    run(true, "2020, zero left out, without the date indexes");
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // atoi() gives 0 for text that is not a number, which becomes 1 here, as do zero and negative
    // counts.
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    // The folder and both database files are removed when this goes out of scope, after the
    // benchmarks have let go of their stores.
    QTemporaryDir dir;
    if (!dir.isValid())
        Fail(QStringLiteral("no temporary folder"));
    std::printf("Game store benchmark, SQLite file in %s\n\n", qPrintable(dir.path()));
    BenchSave(dir.path(), repetitions);
    BenchList(dir.path(), repetitions);
    return 0;
}
