// The central store on a private PostgreSQL server of this machine.
//
//   bench_central envio [games]    (default 100,000)
//     A hall's store of `games` finished games (some 45 balls each) is sent
//     whole by the hall's sender, one transaction per game, under a hall's
//     role with row-level security; then the same rows are loaded with COPY
//     into an empty central store of the same shape by its owner. Shows
//     games per second of each and their ratio.
//
//   bench_central informe [games] [halls]   (default 1,000,000 and 50)
//     A central store of `games` games of one year spread over `halls` halls,
//     each game with its bote contribution and one in forty with a payout;
//     zovev-central informe of one hall's year and of all halls' year,
//     written to a CSV, against psql running the same SQL with its output to
//     a file; each the best of three runs, processes started included.
//
// The server runs with fsync off (the tests' server): the figures measure
// the program and the server, not the disk of a shared machine.
// Run by hand: build/bench/bench_central envio|informe

#include "central/centrallink.h"
#include "central/centralreport.h"
#include "store/outbox.h"
#include "store/gamestore.h"

#include "pgserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace zq;
using zq::testing::PgServer;

namespace {

void Fail(const QString &what)
{
    std::fprintf(stderr, "bench_central: %s\n", qPrintable(what));
    std::exit(1);
}

void Say(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

void Exec(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        Fail(sql.left(80) + QStringLiteral(": ") + query.lastError().text());
}

// `games` games of 2026 with 30 to 69 balls each, written by the engine itself.
void FillHallStore(GameStore &store, int games)
{
    QSqlDatabase db = store.database();
    QSqlQuery q(db);
    Exec(q, QStringLiteral("BEGIN"));
    Exec(q, QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO juegos(id_ju,fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) "
                "SELECT i, date('2026-01-01', '+' || (i * 365 / %1) || ' days'), 10 + i % 90, 30 + i % 40, "
                "2.5 * (i % 9), 7.25 + i % 13, 1.25 * (i % 5), 7.25 + i % 13 + 2.5 * (i % 9) + 1.25 * (i % 5), "
                "5 + i % 3, 30 + i % 40 FROM n").arg(games));
    Exec(q, QStringLiteral(
                "WITH RECURSIVE b(nro) AS (SELECT 1 UNION ALL SELECT nro + 1 FROM b WHERE nro < 90) "
                "INSERT INTO sorteos(id_ju,nro,bola) SELECT j.id_ju, b.nro, (j.id_ju + b.nro * 7) % 90 + 1 "
                "FROM juegos j JOIN b ON b.nro <= j.bolas ORDER BY j.id_ju, b.nro"));
    Exec(q, QStringLiteral("COMMIT"));
}

// The hall's rows as the central store's COPY reads them.
void WriteCopyFiles(GameStore &store, const QString &sala, const QString &games, const QString &balls)
{
    QFile g(games), b(balls);
    if (!g.open(QIODevice::WriteOnly) || !b.open(QIODevice::WriteOnly))
        Fail(QStringLiteral("cannot write the COPY files"));
    QTextStream gs(&g), bs(&b);
    QSqlQuery q(store.database());
    q.setForwardOnly(true);
    Exec(q, QStringLiteral("SELECT id_ju,fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana FROM juegos ORDER BY id_ju"));
    while (q.next()) {
        gs << "sala_norte," << sala;
        for (int c = 0; c < 10; ++c)
            gs << ',' << q.value(c).toString();
        gs << ",-\n"; // no fingerprint: these rows are only counted
    }
    Exec(q, QStringLiteral("SELECT s.id_ju, j.fec, s.nro, s.bola FROM sorteos s JOIN juegos j USING (id_ju) ORDER BY s.id_ju, s.nro"));
    while (q.next())
        bs << "sala_norte," << sala << ',' << q.value(0).toString() << ',' << q.value(1).toString() << ',' << q.value(2).toString() << ','
           << q.value(3).toString() << '\n';
}

void Envio(PgServer &server, int games)
{
    if (!server.createCentralStore(QStringLiteral("zq")) || !server.createCentralStore(QStringLiteral("copia"))
        || !server.addRole(QStringLiteral("sala_norte"), QStringLiteral("zq_sala"), QStringLiteral("clave"))
        || server.psql(QStringLiteral("zq"), QStringLiteral("SELECT alta_sala('sala_norte', 'Sala Norte')")).isNull())
        Fail(server.why());
    QTemporaryDir dir;
    GameStore store;
    if (!store.connect(dir.filePath(QStringLiteral("zovev.db"))))
        Fail(QStringLiteral("cannot make the hall's store"));
    Say(QStringLiteral("Making a hall's store of %1 games…").arg(games));
    FillHallStore(store, games);
    store.settings().setValue(QLatin1String(CentralSettingKey), server.conninfo(QStringLiteral("sala_norte"), QStringLiteral("zq")));
    const QString sala = HallIdentity(store.settings());
    QSqlQuery count(store.database());
    Exec(count, QStringLiteral("SELECT count(*) FROM sorteos"));
    count.next();
    const qint64 balls = count.value(0).toLongLong();
    count.finish();

    CentralLink link(store);
    QElapsedTimer timer;
    timer.start();
    QObject::connect(&link, &CentralLink::roundEnded, qApp, &QCoreApplication::quit);
    link.sendPending();
    QCoreApplication::exec();
    const double sendSeconds = double(timer.nsecsElapsed()) / 1e9;
    if (link.state().pending != 0)
        Fail(QStringLiteral("not everything was sent: ") + link.state().text());
    Say(QStringLiteral("%1 games, %2 balls").arg(games).arg(balls));
    Say(QStringLiteral("sender (one transaction per game): %1 s, %2 games/s")
            .arg(sendSeconds, 0, 'f', 1)
            .arg(games / sendSeconds, 0, 'f', 0));

    const QString gamesFile = dir.filePath(QStringLiteral("juegos.csv"));
    const QString ballsFile = dir.filePath(QStringLiteral("sorteos.csv"));
    WriteCopyFiles(store, sala, gamesFile, ballsFile);
    if (server.psql(QStringLiteral("copia"), QStringLiteral("INSERT INTO salas(rol, nombre) VALUES('sala_norte', 'x')"))
            .isNull())
        Fail(server.why());
    timer.restart();
    if (server.psql(QStringLiteral("copia"), QString(),
                    {QStringLiteral("-1"), QStringLiteral("-c"),
                     QStringLiteral("\\copy juegos(sala,origen,id_ju,fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana,huella) "
                                    "FROM '%1' CSV")
                         .arg(gamesFile),
                     QStringLiteral("-c"), QStringLiteral("\\copy sorteos(sala,origen,id_ju,fec,nro,bola) FROM '%1' CSV").arg(ballsFile)},
                    -1)
            .isNull())
        Fail(server.why());
    const double copySeconds = double(timer.nsecsElapsed()) / 1e9;

    Say(QStringLiteral("COPY of the same rows:             %1 s, %2 games/s")
            .arg(copySeconds, 0, 'f', 1)
            .arg(games / copySeconds, 0, 'f', 0));
    Say(QStringLiteral("ratio sender / COPY: %1").arg(sendSeconds / copySeconds, 0, 'f', 1));
}

double BestOf3(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            Fail(program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError()));
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

void Informe(PgServer &server, int games, int halls)
{
    if (!server.createCentralStore(QStringLiteral("zq"))
        || !server.addRole(QStringLiteral("informe"), QStringLiteral("zq_informe"), QStringLiteral("clave")))
        Fail(server.why());
    Say(QStringLiteral("Making a central store of %1 games of %2 halls…").arg(games).arg(halls));
    // Halls numbered 1..halls, "Sala 01"…; game i of hall h on day i * 365 / per-hall.
    if (server.psql(QStringLiteral("zq"),
                    QStringLiteral(
                        "INSERT INTO salas(rol, nombre) SELECT 'sala_' || h, 'Sala ' || lpad(h::text, 2, '0') "
                        "FROM generate_series(1, %1) h;"
                        "INSERT INTO juegos(sala, origen, id_ju, fec, cartones, bolas, linea, zovev, caja, trec, lgana, bgana, "
                        "huella) "
                        "SELECT 'sala_' || h, md5('sala' || h)::uuid, i, DATE '2026-01-01' + (i * 365 / (%2 / %1)), 10 + i % 90, "
                        "30 + i % 40, 2.5 * (i % 9), 7.25 + i % 13, 1.25 * (i % 5), "
                        "12.5 + i % 13 + 2.5 * (i % 9) + 1.25 * (i % 5), 5 + i % 3, 30 + i % 40, '' "
                        "FROM generate_series(1, %1) h, generate_series(1, %2 / %1) i;"
                        "INSERT INTO reclamos(sala, origen, id_ju, nro, tipo, respuesta) "
                        "SELECT sala, origen, id_ju, 1, 'LINEA', 'SI' FROM juegos WHERE id_ju % 10 = 0;"
                        // Every game feeds the bote; one in forty pays it out.
                        "INSERT INTO bote_movimientos(sala, origen, id, id_ju, tipo, importe) "
                        "SELECT sala, origen, 2 * id_ju, id_ju, 'APORTE', 0.25 * (1 + id_ju % 7) FROM juegos;"
                        "INSERT INTO bote_movimientos(sala, origen, id, id_ju, tipo, importe) "
                        "SELECT sala, origen, 2 * id_ju + 1, id_ju, 'PAGO', -25 FROM juegos WHERE id_ju % 40 = 0;"
                        "ANALYZE")
                        .arg(halls)
                        .arg(games),
                    {}, -1)
            .isNull())
        Fail(server.why());

    QTemporaryDir dir;
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../zovev-quelva/zovev-central");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZQ_CENTRAL"), server.conninfo(QStringLiteral("informe"), QStringLiteral("zq")));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    for (const bool oneHall : {true, false}) {
        QStringList arguments{QStringLiteral("informe"), QStringLiteral("--desde"), QStringLiteral("2026-01-01"),
                              QStringLiteral("--hasta"), QStringLiteral("2026-12-31"), QStringLiteral("--csv"),
                              dir.filePath(QStringLiteral("informe.csv"))};
        if (oneHall)
            arguments << QStringLiteral("--sala") << QStringLiteral("Sala 07");
        const double ours = BestOf3(program, arguments, env);
        QString sql = CentralReportSql(oneHall);
        for (const QString &value : {QStringLiteral("'2026-01-01'"), QStringLiteral("'2026-12-31'"), QStringLiteral("'Sala 07'")})
            sql.replace(sql.indexOf(QLatin1Char('?')), 1, value);
        const QString psqlOut = dir.filePath(QStringLiteral("psql.txt"));
        const double theirs = BestOf3(QStringLiteral("psql"),
                                      {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"),
                                       QStringLiteral("-F"), QStringLiteral(","), QStringLiteral("-o"), psqlOut,
                                       QStringLiteral("-c"), sql, server.conninfo(QStringLiteral("informe"), QStringLiteral("zq"))},
                                      env);
        Say(QStringLiteral("%1: zovev-central %2 s, psql %3 s, ratio %4")
                .arg(oneHall ? QStringLiteral("one hall's year ") : QStringLiteral("all halls' year"))
                .arg(ours, 0, 'f', 3)
                .arg(theirs, 0, 'f', 3)
                .arg(ours / theirs, 0, 'f', 2));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || (args[0] != QLatin1String("envio") && args[0] != QLatin1String("informe")))
        Fail(QStringLiteral("usage: bench_central envio [games] | informe [games] [halls]"));
    qunsetenv("ZQ_CENTRAL");
    PgServer server;
    if (!server.start())
        Fail(server.why());
    if (args[0] == QLatin1String("envio"))
        Envio(server, args.value(1, QStringLiteral("100000")).toInt());
    else
        Informe(server, args.value(1, QStringLiteral("1000000")).toInt(), args.value(2, QStringLiteral("50")).toInt());
    server.stop();
    return 0;
}
