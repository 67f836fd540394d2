// Saves games into the store given as its first argument, one after another,
// and ends itself abruptly, as a power cut would, once the engine has run the
// number of steps given as its second argument: the test chooses that point
// and looks at what is left. Each game has as many balls as its `bolas` says,
// so a half-saved game shows.

#include "store/gamestore.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>
#include <csignal>
#include <cstdio>
#include <sqlite3.h>

namespace {
long long stepsLeft = 0;

int CountStep(void *)
{
    if (--stepsLeft <= 0)
        std::raise(SIGKILL);
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    stepsLeft = QByteArray(argv[2]).toLongLong();
    zq::GameStore store;
    if (!store.Connect(QString::fromLocal8Bit(argv[1])))
        return 3;
    const QVariant handle = store.database().driver()->handle();
    sqlite3 *engine = *static_cast<sqlite3 *const *>(handle.data());
    sqlite3_progress_handler(engine, 1, CountStep, nullptr);

    for (int game = 0; game < 40; ++game) {
        const int balls = 1 + (game * 7) % 90;
        store.clearDraw();
        QSqlQuery fill(store.database());
        store.database().transaction();
        for (int nro = 1; nro <= balls; ++nro)
            fill.exec(QStringLiteral("INSERT INTO temp(nro,bola) VALUES(%1,%2)").arg(nro).arg(91 - nro));
        store.database().commit();
        zq::GameRecord record;
        record.fe = QDate(2026, 12, 15);
        record.ca = 10;
        record.bo = balls;
        record.tr = 25;
        const int id = store.saveGameWithDraws(record);
        std::printf("saved %d\n", id);
        std::fflush(stdout);
    }
    std::printf("steps left %lld\n", stepsLeft);
    return 0;
}
