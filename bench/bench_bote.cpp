// The bote's ledger checked at start-up after ten years of movements (about
// 200,000: a contribution for each of some 50 games a day, a payout every
// few days, an adjustment now and then), target under 50 ms. The check is
// timed first on a connection just opened, as at the program's start-up,
// then again on it; the opening itself (the engine's quick check of the whole
// file, the store's own) is timed apart. The figures are the median and the
// slowest of N runs (`bench_bote N`, 15 by default).

#include "store/gamestore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zq;

namespace {

constexpr int Days = 3652;
constexpr int GamesADay = 54;

qint64 MakeLedger(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("BEGIN"));
    query.prepare(QStringLiteral("INSERT INTO bote_movimientos(momento,id_ju,tipo,importe,motivo) VALUES(?,?,?,?,?)"));
    const QDateTime first(QDate(2016, 12, 15), QTime(17, 0));
    qint64 rows = 0;
    int game = 0;
    const auto add = [&](const QDateTime &moment, const QVariant &id, const QString &tipo, double amount,
                         const QVariant &motivo) {
        query.bindValue(0, moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        query.bindValue(1, id);
        query.bindValue(2, tipo);
        query.bindValue(3, amount);
        query.bindValue(4, motivo);
        if (!query.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
            std::exit(1);
        }
        ++rows;
    };
    for (int day = 0; day < Days; ++day) {
        const QDateTime evening = first.addDays(day);
        for (int g = 0; g < GamesADay; ++g) {
            ++game;
            const QDateTime end = evening.addSecs(g * 420);
            add(end, game, QStringLiteral("APORTE"), 1.0 + (game % 300) / 100.0, QVariant());
            if (g == GamesADay - 1 && day % 3 == 0)
                add(end, game, QStringLiteral("PAGO"), -(50.0 + (day % 7)), QVariant());
        }
        if (day % 30 == 0)
            add(evening, QVariant(), QStringLiteral("AJUSTE"), 0.5, QStringLiteral("Redondeo del mes"));
    }
    query.exec(QStringLiteral("COMMIT"));
    return rows;
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zovev.db"));
    qint64 rows = 0;
    {
        GameStore store(QStringLiteral("bench_bote_made"));
        if (!store.connect(path)) {
            std::fprintf(stderr, "Could not make %s\n", qPrintable(path));
            return 1;
        }
        rows = MakeLedger(store.database());
    }
    std::printf("Ledger: %lld movements over %d days\n", static_cast<long long>(rows), Days);

    std::vector<double> opening, opened, again;
    evening::Cents balance = 0;
    for (int run = 0; run < runs; ++run) {
        GameStore store(QStringLiteral("bench_bote_%1").arg(run));
        QElapsedTimer clock;
        clock.start();
        store.connect(path);
        opening.push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.start();
        const BoteCheck first = store.bote().check();
        opened.push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.start();
        const BoteCheck second = store.bote().check();
        again.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!first.ok() || !second.ok() || first.movements != rows) {
            std::fprintf(stderr, "The check failed: %s\n", qPrintable(first.problem));
            return 1;
        }
        balance = second.balance;
    }
    std::printf("Balance: %.2f\n", evening::ToAmount(balance));
    std::printf("Opening the store: median %.1f ms, slowest %.1f ms\n", Median(opening),
                *std::max_element(opening.begin(), opening.end()));
    std::printf("Check once open:   median %.1f ms, slowest %.1f ms (target < 50 ms)\n", Median(opened),
                *std::max_element(opened.begin(), opened.end()));
    std::printf("Check again:       median %.1f ms, slowest %.1f ms\n", Median(again),
                *std::max_element(again.begin(), again.end()));
    return 0;
}
