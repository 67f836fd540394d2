// Timings of the cash report's "Localizar" over a store of 100,000 games
// spread over 2016-2025, against SQLite alone on the same file:
//  (a) the floor: the search's own SQL text through the sqlite3 C API on a
//      connection of its own with the engine's default settings: prepare,
//      bind the two dates, step every game found reading the nine columns
//      the window keeps of each (the grid's five, the line and the bingo
//      prize of the files and the paper, and the bote's contribution and
//      payout from its ledger), count them and add up `caja`;
//  (b) the real window under the offscreen platform: the click of
//      "Localizar" (count, total, the grid's first rows), then the click
//      followed by a paint of the grid.
// Searched: one year (2020), and ten years (every game: 100,000 found, which
// the window must paint in under 100 ms).
// Two stores: games filed in date order, as a hall files them, and the same
// number of games with their dates scattered over the table, the worst case
// for the date index (every game of the year on a page of its own).
// Both the wall-clock time and the thread's processor time are shown: on a
// shared machine the wall clock also counts the time spent waiting for a core.
// Run by hand: build/bench/bench_report [repetitions]

#include "common/dialogs.h"
#include "store/gamestore.h"
#include "report/tf_caja.h"
#include "ui_tf_caja.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iterator>
#include <vector>

using namespace zq;

namespace {

void Fail(const QString &what)
{
    std::fprintf(stderr, "bench_report: %s\n", qPrintable(what));
    std::exit(1);
}

class SilentDialogs : public Dialogs
{
public:
    void notice(const QString &text) override { Fail(QStringLiteral("unexpected notice: ") + text); }
    bool confirm(const QString &, const QString &) override { return true; }
};

// The store gives a new file its tables when it connects.
void MakeStore(GameStore &store, const QString &path)
{
    if (!store.connect(path))
        Fail(QStringLiteral("cannot open ") + path);
}

void FillGames(GameStore &store, int games, const QDate &first, const QDate &last, bool inDateOrder)
{
    QRandomGenerator random(2020);
    const qint64 span = first.daysTo(last) + 1;
    std::vector<QDate> dates;
    dates.reserve(games);
    for (int i = 0; i < games; ++i)
        dates.push_back(first.addDays(random.bounded(span)));
    if (inDateOrder)
        std::sort(dates.begin(), dates.end());

    QSqlDatabase db = store.database();
    QSqlQuery insert(db);
    db.transaction();
    insert.prepare(QStringLiteral("INSERT INTO juegos(fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) "
                                  "VALUES(:FE,:CA,60,20,60,:PC,:TR,10,50)"));
    QSqlQuery bote(db);
    bote.prepare(QStringLiteral("INSERT INTO bote_movimientos(momento,id_ju,tipo,importe) VALUES(:MO,:IJ,:TI,:IM)"));
    const auto movement = [&bote](const QDate &date, const QVariant &game, const char *tipo, double importe) {
        bote.bindValue(QStringLiteral(":MO"), GameStore::dateText(date) + QStringLiteral(" 21:00:00"));
        bote.bindValue(QStringLiteral(":IJ"), game);
        bote.bindValue(QStringLiteral(":TI"), QString::fromLatin1(tipo));
        bote.bindValue(QStringLiteral(":IM"), importe);
        if (!bote.exec())
            Fail(bote.lastError().text());
    };
    for (const QDate &date : dates) {
        const int cards = random.bounded(20, 400);
        // About one game in ten leaves the house nothing.
        const double caja = random.bounded(10) == 0 ? 0.0 : random.bounded(1, 5000) / 100.0;
        insert.bindValue(QStringLiteral(":FE"), GameStore::dateText(date));
        insert.bindValue(QStringLiteral(":CA"), cards);
        insert.bindValue(QStringLiteral(":PC"), caja);
        insert.bindValue(QStringLiteral(":TR"), cards * 2.5);
        if (!insert.exec())
            Fail(insert.lastError().text());
        // The bote plays in about one game in three, and is won in one in forty.
        const int played = random.bounded(120);
        if (played < 40)
            movement(date, insert.lastInsertId(), "APORTE", cards * 0.25);
        if (played < 3)
            movement(date, insert.lastInsertId(), "PAGO", -50.0);
    }
    if (!db.commit())
        Fail(db.lastError().text());
}

double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Stats
{
    double median, min, cpu; // wall clock median and minimum; processor time minimum
};

Stats Time(int repetitions, const std::function<void()> &work)
{
    std::vector<double> wall, cpu;
    QElapsedTimer timer;
    for (int i = 0; i < repetitions; ++i) {
        const double cpuStart = ThreadMilliseconds();
        timer.start();
        work();
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(ThreadMilliseconds() - cpuStart);
    }
    std::sort(wall.begin(), wall.end());
    return {wall[wall.size() / 2], wall.front(), *std::min_element(cpu.begin(), cpu.end())};
}

void Print(const char *label, const Stats &s)
{
    std::printf("  %-40s wall median %7.2f ms, min %7.2f ms; processor %7.2f ms\n", label, s.median, s.min,
                s.cpu);
}

// SQLite alone: the connection, statement and stepping of the C API.
class RawSqlite
{
public:
    explicit RawSqlite(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            Fail(QStringLiteral("sqlite3_open_v2: ") + QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    ~RawSqlite() { sqlite3_close(m_db); }

    // Steps every row of `sql` with the two dates bound, reading the columns
    // the window keeps: the count and the total of `caja`.
    void run(const QByteArray &sql, const QDate &from, const QDate &to, int &rows, double &total)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
            Fail(QStringLiteral("prepare: ") + QString::fromUtf8(sqlite3_errmsg(m_db)));
        const QByteArray fd = GameStore::dateText(from).toUtf8();
        const QByteArray fh = GameStore::dateText(to).toUtf8();
        sqlite3_bind_text(statement, sqlite3_bind_parameter_index(statement, ":FD"), fd.constData(), -1,
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, sqlite3_bind_parameter_index(statement, ":FH"), fh.constData(), -1,
                          SQLITE_TRANSIENT);
        const char *const names[] = {"id_ju", "fec", "caja", "trec", "cartones", "linea", "zovev", "aporte", "pago"};
        constexpr int Read = int(std::size(names));
        int columns[Read];
        std::fill(std::begin(columns), std::end(columns), -1);
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            for (int i = 0; i < Read; ++i) {
                if (qstrcmp(sqlite3_column_name(statement, c), names[i]) == 0)
                    columns[i] = c;
            }
        }
        if (std::find(std::begin(columns), std::end(columns), -1) != std::end(columns))
            Fail(QStringLiteral("a column is missing"));
        rows = 0;
        total = 0;
        // What is read goes somewhere, as the window's rows do.
        qint64 numbers = 0;
        double reals = 0;
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            ++rows;
            for (int i = 0; i < Read; ++i) {
                sqlite3_value *value = sqlite3_column_value(statement, columns[i]);
                switch (sqlite3_value_type(value)) {
                case SQLITE_INTEGER:
                    numbers += sqlite3_value_int64(value);
                    break;
                case SQLITE_FLOAT:
                    reals += sqlite3_value_double(value);
                    break;
                case SQLITE_TEXT:
                    numbers += sqlite3_value_text(value)[0] + sqlite3_value_bytes(value);
                    break;
                default:
                    break;
                }
            }
            total += sqlite3_column_double(statement, columns[2]);
        }
        if (step != SQLITE_DONE)
            Fail(QStringLiteral("step: ") + QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_finalize(statement);
        m_sink += double(numbers) + reals;
    }

    double sink() const { return m_sink; }

    void printPlan(const QByteArray &sql, const QDate &from, const QDate &to)
    {
        sqlite3_stmt *statement = nullptr;
        const QByteArray explain = "EXPLAIN QUERY PLAN " + sql;
        if (sqlite3_prepare_v2(m_db, explain.constData(), -1, &statement, nullptr) != SQLITE_OK)
            Fail(QStringLiteral("prepare: ") + QString::fromUtf8(sqlite3_errmsg(m_db)));
        const QByteArray fd = GameStore::dateText(from).toUtf8();
        const QByteArray fh = GameStore::dateText(to).toUtf8();
        sqlite3_bind_text(statement, 1, fd.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, fh.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW)
            std::printf("  plan: %s\n", reinterpret_cast<const char *>(sqlite3_column_text(statement, 3)));
        sqlite3_finalize(statement);
    }

private:
    sqlite3 *m_db = nullptr;
    double m_sink = 0;
};

// The search's SQL text, as the store builds it, newest first: each game
// with its bote's contribution and payout, looked up in the ledger.
QByteArray SearchSql(bool skipZero)
{
    return QByteArray("SELECT *"
                      ", (SELECT TOTAL(importe) FROM bote_movimientos b WHERE b.id_ju = juegos.id_ju"
                      " AND b.tipo = 'APORTE') AS aporte"
                      ", -(SELECT TOTAL(importe) FROM bote_movimientos b WHERE b.id_ju = juegos.id_ju"
                      " AND b.tipo = 'PAGO') AS pago"
                      " FROM juegos WHERE fec BETWEEN :FD AND :FH")
           + (skipZero ? " AND (caja<>0 OR caja IS NULL)" : "") + " ORDER BY fec DESC, rowid DESC";
}

void BenchStore(const QString &folder, bool inDateOrder, int repetitions)
{
    const int games = 100000;
    const QDate first(2016, 1, 1), last(2025, 12, 31);
    const QDate from(2020, 1, 1), to(2020, 12, 31);
    const QString path = folder + (inDateOrder ? QStringLiteral("/in_order.db") : QStringLiteral("/scattered.db"));

    GameStore store(QStringLiteral("bench_report"));
    MakeStore(store, path);
    QElapsedTimer fill;
    fill.start();
    FillGames(store, games, first, last, inDateOrder);
    std::printf("\nCash report over %s..%s, store of %d games from %s to %s %s, %d repetitions\n",
                qPrintable(GameStore::dateText(from)), qPrintable(GameStore::dateText(to)), games,
                qPrintable(GameStore::dateText(first)), qPrintable(GameStore::dateText(last)),
                inDateOrder ? "filed in date order" : "with their dates scattered", repetitions);
    std::printf("  (store filled in %.0f ms)\n", double(fill.nsecsElapsed()) / 1e6);

    RawSqlite raw(path);
    raw.printPlan(SearchSql(true), from, to);

    SilentDialogs dialogs;
    Tf_caja window(store, dialogs);
    window.show();

    struct Case
    {
        const char *name;
        QDate from, to;
        bool skipZero;
    };
    const Case cases[] = {
        {"one year, zero house shares left out", from, to, true},
        {"one year, zero house shares counted", from, to, false},
        {"ten years, every game", first, last, false},
    };
    for (const Case &c : cases) {
        int rawRows = 0;
        double rawTotal = 0;
        const Stats sqlite = Time(repetitions, [&] { raw.run(SearchSql(c.skipZero), c.from, c.to, rawRows, rawTotal); });

        window.form()->fd->setDate(c.from);
        window.form()->fh->setDate(c.to);
        window.form()->ck_cero->setChecked(c.skipZero);
        const Stats click = Time(repetitions, [&] { window.form()->b_loc->click(); });
        const Stats painted = Time(repetitions, [&] {
            window.form()->b_loc->click();
            window.form()->lista->viewport()->repaint();
        });

        const QString shown = window.form()->can->text();
        if (shown.toInt() != rawRows || qAbs(window.form()->tcaja->value() - rawTotal) > 0.005)
            Fail(QStringLiteral("the window and SQLite disagree"));
        std::printf("\n %s: %d games, total %s\n", c.name, rawRows, qPrintable(window.form()->tcaja->text()));
        Print("floor: sqlite3 C API, every game's columns", sqlite);
        Print("window: click of \"Localizar\"", click);
        Print("window: click, then the grid painted", painted);
        std::printf("  -> window (click, painted) / floor: %.2fx wall median, %.2fx processor\n",
                    painted.median / sqlite.median, painted.cpu / sqlite.cpu);
    }
    if (raw.sink() == 42)
        std::printf(" \n");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    QTemporaryDir dir;
    if (!dir.isValid())
        Fail(QStringLiteral("no temporary folder"));
    std::printf("SQLite %s\n", sqlite3_libversion());
    BenchStore(dir.path(), true, repetitions);
    BenchStore(dir.path(), false, repetitions);
    return 0;
}
