// Timings of the cash report's "Localizar" over one year (2020) of a store of
// 100,000 games spread over 2016-2025, in one run:
//  (a) the raw selection on a bare query, walking its rows for the count and
//      the total of the house share;
//  (b) the same through the real window under the offscreen platform: the
//      click of "Localizar" (query, grid model, count, total), then the click
//      followed by a paint of the grid.
// Run by hand: build/bench/bench_report [repetitions]

#include "dialogs.h"
#include "gamestore.h"
#include "schemascript.h"
#include "tf_caja.h"
#include "ui_tf_caja.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

void MakeStore(GameStore &store, const QString &path)
{
    if (!store.Connect(path))
        Fail(QStringLiteral("cannot open ") + path);
    const QString error = RunSqlFile(store.database(), SuppliedSchemaPath());
    if (!error.isEmpty())
        Fail(error);
}

void FillGames(GameStore &store, int games, const QDate &first, const QDate &last)
{
    QSqlDatabase db = store.database();
    QSqlQuery insert(db);
    db.transaction();
    insert.prepare(QStringLiteral("INSERT INTO juegos(fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) "
                                  "VALUES(:FE,:CA,60,20,60,:PC,:TR,10,50)"));
    QRandomGenerator random(2020);
    const qint64 span = first.daysTo(last) + 1;
    for (int i = 0; i < games; ++i) {
        const int cards = random.bounded(20, 400);
        // About one game in ten leaves the house nothing.
        const double caja = random.bounded(10) == 0 ? 0.0 : random.bounded(1, 5000) / 100.0;
        insert.bindValue(QStringLiteral(":FE"), GameStore::DateText(first.addDays(random.bounded(span))));
        insert.bindValue(QStringLiteral(":CA"), cards);
        insert.bindValue(QStringLiteral(":PC"), caja);
        insert.bindValue(QStringLiteral(":TR"), cards * 2.5);
        if (!insert.exec())
            Fail(insert.lastError().text());
    }
    if (!db.commit())
        Fail(db.lastError().text());
}

struct Stats
{
    double median, min, max;
};

Stats Time(int repetitions, const std::function<void()> &work)
{
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int i = 0; i < repetitions; ++i) {
        timer.start();
        work();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

void Print(const char *label, const Stats &s)
{
    std::printf("  %-52s median %8.2f ms  (min %.2f, max %.2f)\n", label, s.median, s.min, s.max);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    const int games = 100000;
    const QDate first(2016, 1, 1), last(2025, 12, 31);
    const QDate from(2020, 1, 1), to(2020, 12, 31);

    QTemporaryDir dir;
    if (!dir.isValid())
        Fail(QStringLiteral("no temporary folder"));
    GameStore store;
    MakeStore(store, dir.path() + QStringLiteral("/zovev.db"));
    QElapsedTimer fill;
    fill.start();
    FillGames(store, games, first, last);
    std::printf("Cash report over %s..%s, store of %d games from %s to %s, %d repetitions\n",
                qPrintable(GameStore::DateText(from)), qPrintable(GameStore::DateText(to)), games,
                qPrintable(GameStore::DateText(first)), qPrintable(GameStore::DateText(last)), repetitions);
    std::printf("  (store filled in %.0f ms)\n", fill.nsecsElapsed() / 1e6);

    SilentDialogs dialogs;
    Tf_caja window(store, dialogs);
    window.form()->fd->setDate(from);
    window.form()->fh->setDate(to);
    window.show();

    for (const bool skipZero : {true, false}) {
        int rawRows = 0;
        double rawTotal = 0;
        const Stats raw = Time(repetitions, [&] {
            QSqlQuery query(store.database());
            store.ListGames(query, from, to, skipZero);
            const int caja = query.record().indexOf(QStringLiteral("caja"));
            rawRows = 0;
            rawTotal = 0;
            while (query.next()) {
                ++rawRows;
                rawTotal += query.value(caja).toDouble();
            }
        });

        window.form()->ck_cero->setChecked(skipZero);
        const Stats click = Time(repetitions, [&] { window.form()->b_loc->click(); });
        const Stats painted = Time(repetitions, [&] {
            window.form()->b_loc->click();
            window.form()->lista->viewport()->repaint();
        });

        const QString shown = window.form()->can->text();
        if (shown.toInt() != rawRows || qAbs(window.form()->tcaja->value() - rawTotal) > 0.005)
            Fail(QStringLiteral("the window and the raw query disagree"));
        std::printf("\n %s: %d games, total %s\n",
                    skipZero ? "zero house shares left out" : "zero house shares counted", rawRows,
                    qPrintable(window.form()->tcaja->text()));
        Print("raw query, walking the rows (count, total)", raw);
        Print("window: click of \"Localizar\"", click);
        Print("window: click, then the grid painted", painted);
    }
    return 0;
}
