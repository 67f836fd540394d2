// zovev-central informe against a real PostgreSQL server holding a fixed set
// of games of two halls.

#include "pgserver.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using zq::testing::PgServer;

namespace {

const QString Central = QStringLiteral("zq");

struct Run
{
    int exitCode = -1;
    QString out, err;
};

} // namespace

class TestCentralReport : public QObject
{
    Q_OBJECT

    PgServer server;
    QTemporaryDir dir;

    // zovev-central with the reporting role's connection unless one is given.
    Run Central_(QStringList arguments, const QString &locale = QStringLiteral("C"), bool withConnection = true)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.remove(QStringLiteral("ZQ_CENTRAL"));
        if (withConnection)
            env.insert(QStringLiteral("ZQ_CENTRAL"), server.conninfo(QStringLiteral("informe"), Central));
        process.setProcessEnvironment(env);
        process.start(qEnvironmentVariable("ZQ_PROGRAM_DIR") + QStringLiteral("/zovev-central"), arguments);
        Run run;
        if (!process.waitForFinished(120000))
            return run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(server.start(), qPrintable(server.why()));
        QVERIFY2(server.createCentralStore(Central), qPrintable(server.why()));
        QVERIFY2(server.addRole(QStringLiteral("informe"), QStringLiteral("zq_informe"), QStringLiteral("clave-informe")),
                 qPrintable(server.why()));
        // Two halls, one with a comma in its name; a game of each side of the
        // year; claims on two games; a hall with no game at all.
        const QString games = server.psql(Central, QStringLiteral(
            "INSERT INTO salas(sala, nombre, rol) VALUES"
            " ('11111111-1111-4111-8111-111111111111', 'Sala Norte', 'sala_norte'),"
            " ('22222222-2222-4222-8222-222222222222', 'Sala Sur, Centro', 'sala_sur'),"
            " ('33333333-3333-4333-8333-333333333333', 'Sala Vacía', 'sala_vacia');"
            "INSERT INTO juegos(sala, id_ju, fec, cartones, bolas, linea, zovev, caja, trec, lgana, bgana) VALUES"
            " ('11111111-1111-4111-8111-111111111111', 1, '2026-01-05', 100, 30, 50, 187.5, 12.5, 250, 6, 30),"
            " ('11111111-1111-4111-8111-111111111111', 2, '2026-01-05', 40, 20, 20, 75, 5, 100, 5, 20),"
            " ('11111111-1111-4111-8111-111111111111', 3, '2026-02-01', 10, 16, 5, 17.5, 2.5, 25, 7, 16),"
            " ('11111111-1111-4111-8111-111111111111', 4, '2025-12-31', 99, 40, 9, 9, 9, 27, 8, 40),"
            " ('22222222-2222-4222-8222-222222222222', 1, '2026-01-05', 1200, 41, 600, 2250, 150, 3000, 9, 41),"
            " ('22222222-2222-4222-8222-222222222222', 2, '2026-03-01', 20, 33, 10, 37.5, 0, 50, 6, 33),"
            " ('22222222-2222-4222-8222-222222222222', 3, '2027-01-01', 20, 33, 10, 37.5, 2.5, 50, 6, 33);"
            "INSERT INTO reclamos(sala, id_ju, nro, tipo, respuesta) VALUES"
            " ('11111111-1111-4111-8111-111111111111', 1, 1, 'LINEA', 'NO'),"
            " ('11111111-1111-4111-8111-111111111111', 1, 2, 'ZOVEV', 'SI'),"
            " ('22222222-2222-4222-8222-222222222222', 1, 1, 'ZOVEV', 'SI')"));
        QVERIFY2(!games.isNull(), qPrintable(server.why()));
    }

    // The CSV holds one row per hall and day, as a spreadsheet sums it: the
    // conventions of the cash report's CSV, separators after the locale.
    void csvHoldsEveryHallsDays_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("every hall")
            << "C" << QStringList()
            << QStringList{QStringLiteral("SALA,FECHA,JUEGOS,CARTONES,$ RECAUD.,$ LINEA,$ ZOVEV,$ CAJA,RECLAMOS"),
                           QStringLiteral("Sala Norte,2026-01-05,2,140,350.00,70.00,262.50,17.50,2"),
                           QStringLiteral("Sala Norte,2026-02-01,1,10,25.00,5.00,17.50,2.50,0"),
                           QStringLiteral("\"Sala Sur, Centro\",2026-01-05,1,1200,3000.00,600.00,2250.00,150.00,1"),
                           QStringLiteral("\"Sala Sur, Centro\",2026-03-01,1,20,50.00,10.00,37.50,0.00,0")};
        QTest::newRow("one hall, decimal comma")
            << "es_ES.UTF-8" << QStringList{QStringLiteral("--sala"), QStringLiteral("Sala Sur, Centro")}
            << QStringList{QStringLiteral("SALA;FECHA;JUEGOS;CARTONES;$ RECAUD.;$ LINEA;$ ZOVEV;$ CAJA;RECLAMOS"),
                           QStringLiteral("Sala Sur, Centro;2026-01-05;1;1200;3000,00;600,00;2250,00;150,00;1"),
                           QStringLiteral("Sala Sur, Centro;2026-03-01;1;20;50,00;10,00;37,50;0,00;0")};
        QTest::newRow("a hall without games") << "C" << QStringList{QStringLiteral("--sala"), QStringLiteral("Sala Vacía")}
                                              << QStringList{QStringLiteral("SALA,FECHA,JUEGOS,CARTONES,$ RECAUD.,$ LINEA,$ ZOVEV,$ CAJA,RECLAMOS")};
    }
    void csvHoldsEveryHallsDays()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, options);
        QFETCH(QStringList, lines);
        const QString csv = dir.filePath(QStringLiteral("informe.csv"));
        QFile::remove(csv);
        const Run run = Central_(QStringList{QStringLiteral("informe"), QStringLiteral("--desde"), QStringLiteral("2026-01-01"),
                                             QStringLiteral("--hasta"), QStringLiteral("2026-12-31"), QStringLiteral("--csv"), csv}
                                     + options,
                                 locale);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // UTF-8 with a byte order mark, lines ended by CR LF.
        QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    }

    // On the terminal and in the PDF: every day, each hall's total and the
    // total of all.
    void totalsPerHallAndForAll()
    {
        const QStringList range{QStringLiteral("informe"), QStringLiteral("--desde"), QStringLiteral("2026-01-01"),
                                QStringLiteral("--hasta"), QStringLiteral("2026-12-31")};
        const Run run = Central_(range);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out,
                 QStringLiteral("Informe de la central — Del 01/01/2026 al 31/12/2026 — todas las salas\n\n"
                                "SALA                      FECHA       JUEGOS  CARTONES  $ RECAUD.  $ LINEA   $ ZOVEV  $ CAJA  RECLAMOS\n"
                                "Sala Norte                05/01/2026       2       140     350.00    70.00    262.50   17.50         2\n"
                                "Sala Norte                01/02/2026       1        10      25.00     5.00     17.50    2.50         0\n"
                                "Sala Norte                Total            3       150     375.00    75.00    280.00   20.00         2\n"
                                "Sala Sur, Centro          05/01/2026       1     1,200   3,000.00   600.00  2,250.00  150.00         1\n"
                                "Sala Sur, Centro          01/03/2026       1        20      50.00    10.00     37.50    0.00         0\n"
                                "Sala Sur, Centro          Total            2     1,220   3,050.00   610.00  2,287.50  150.00         1\n"
                                "TOTAL DE TODAS LAS SALAS                   5     1,370   3,425.00   685.00  2,567.50  170.00         3\n"));

        const QString pdf = dir.filePath(QStringLiteral("informe.pdf"));
        const Run printed = Central_(range + QStringList{QStringLiteral("--pdf"), pdf});
        QVERIFY2(printed.exitCode == 0, qPrintable(printed.err));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed (Debian package poppler-utils)");
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        for (const char *expected : {"Informe de la central", "Del 01/01/2026 al 31/12/2026", "Sala Norte 05/01/2026 2 140 350.00",
                                     "Sala Sur, Centro Total 2 1,220 3,050.00 610.00 2,287.50 150.00 1",
                                     "TOTAL DE TODAS LAS SALAS 5 1,370 3,425.00 685.00 2,567.50 170.00 3"})
            QVERIFY2(words.contains(QString::fromUtf8(expected)), qPrintable(words));
    }

    // What cannot be done is said in Spanish on stderr, with exit status 1,
    // and nothing is written.
    void errorsAreSaidInSpanish_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withConnection");
        QTest::addColumn<QString>("message");
        const QString desde = QStringLiteral("--desde"), hasta = QStringLiteral("--hasta");
        const QString csv = dir.filePath(QStringLiteral("error.csv"));
        const auto args = [&](std::initializer_list<QString> more) {
            return QStringList{QStringLiteral("informe"), desde, QStringLiteral("2026-01-01"), hasta, QStringLiteral("2026-12-31"),
                               QStringLiteral("--csv"), csv} + QStringList(more);
        };
        QTest::newRow("no order") << QStringList{desde, QStringLiteral("2026-01-01")} << true << "indique la orden";
        QTest::newRow("unknown order") << QStringList{QStringLiteral("borrar")} << true << "indique la orden";
        QTest::newRow("no end") << QStringList{QStringLiteral("informe"), desde, QStringLiteral("2026-01-01")} << true
                                << "falta --hasta AAAA-MM-DD";
        QTest::newRow("no such day") << QStringList{QStringLiteral("informe"), desde, QStringLiteral("2026-02-30"), hasta,
                                                    QStringLiteral("2026-12-31")}
                                     << true << "la fecha de --desde no es válida: \"2026-02-30\"";
        QTest::newRow("day first") << QStringList{QStringLiteral("informe"), desde, QStringLiteral("2026-01-01"), hasta,
                                                  QStringLiteral("31/12/2026")}
                                   << true << "la fecha de --hasta no es válida";
        QTest::newRow("dates crossed") << QStringList{QStringLiteral("informe"), desde, QStringLiteral("2026-02-01"), hasta,
                                                      QStringLiteral("2026-01-01")}
                                       << true << "--desde es posterior a --hasta";
        QTest::newRow("unknown option") << args({QStringLiteral("--salas"), QStringLiteral("x")}) << true << "Opción desconocida «salas»";
        QTest::newRow("no such hall") << args({QStringLiteral("--sala"), QStringLiteral("Sala Oeste")}) << true
                                      << "No hay ninguna sala llamada \"Sala Oeste\" en la central";
        QTest::newRow("no connection") << args({}) << false << "no se indicó la central";
        QTest::newRow("password given") << args({QStringLiteral("--conexion"), server.conninfo(QStringLiteral("informe"), Central)
                                                                                 + QStringLiteral(" password=clave-informe")})
                                        << true << "la conexión no debe llevar la contraseña";
        QTest::newRow("unreachable server")
            << args({QStringLiteral("--conexion"), QStringLiteral("host=/nonexistent-zq dbname=zq user=informe")}) << true
            << "no se pudo conectar con la central";
        QTest::newRow("unwritable file")
            << QStringList{QStringLiteral("informe"), desde, QStringLiteral("2026-01-01"), hasta, QStringLiteral("2026-12-31"),
                           QStringLiteral("--csv"), dir.filePath(QStringLiteral("no-existe/informe.csv"))}
            << true << "no se pudo escribir";
    }
    void errorsAreSaidInSpanish()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withConnection);
        QFETCH(QString, message);
        const Run run = Central_(arguments, QStringLiteral("C"), withConnection);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("zovev-central: ") + message), qPrintable(run.err));
        QVERIFY(!run.err.contains(QLatin1String("clave-informe")));
        QCOMPARE(run.out, QString());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("error.csv"))));
    }

    void cleanupTestCase() { QVERIFY(server.stop()); }
};

QTEST_GUILESS_MAIN(TestCentralReport)
#include "tst_centralreport.moc"
