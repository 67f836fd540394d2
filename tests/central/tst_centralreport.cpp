// zovev-central informe against a real PostgreSQL server holding a fixed set
// of games of two halls.

#include "fulldisk.h"
#include "pgserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using zq::testing::FileSizeLimit;
using zq::testing::PgServer;

namespace {

// Names the shared store's database. Tests that need a damaged or older store create one of their
// own, so this one keeps the contents initTestCase gave it.
const QString Central = QStringLiteral("zq");

struct Run
{
    // Stays -1 when the program did not start, ran out of time or crashed, so a test that expects
    // status 1 cannot mistake a crash for an orderly refusal.
    int exitCode = -1;
    QString out, err;
};

} // namespace

// Runs the real program as a child process against one PostgreSQL server and checks its exit
// status, its two output streams and the files it writes. Qt Test calls initTestCase first, then
// the slots in the order declared, and cleanupTestCase last. The server, its store and the
// temporary folder are shared, so a test that changes what the reports count has to undo it before
// it can return early on a failed check. The tests stay apart mostly by year: 2026 holds the sums
// and 2028 the awkward hall names.
class TestCentralReport : public QObject
{
    Q_OBJECT

    PgServer server;
    // Shared by the tests for their output files, so each test uses a file name of its own. The
    // folder and its contents go when the test object is destroyed.
    QTemporaryDir dir;

    // zovev-central with the reporting role's connection, or another role's,
    // or none.
    // `room`: the most it may write to any file, as on a full disk; -1 for no limit.
    Run central_(QStringList arguments, const QString &locale = QStringLiteral("C"), bool withConnection = true,
                 const QString &role = QStringLiteral("informe"), off_t room = -1)
    {
        // Local to the call, so a child still running after the time limit is killed when this
        // object is destroyed on return.
        QProcess process;
        // The modifier runs in the child between fork and exec, so the limit binds only
        // zovev-central and not this test or the server. Zero is a real limit, a disk with no room
        // at all, hence the test for >= 0.
        if (room >= 0)
            process.setChildProcessModifier([room] { FileSizeLimit::applyInChild(room); });
        // Starts from the caller's environment so that PATH and library settings survive. LC_ALL
        // then overrides LANG and the other LC_ variables, which makes separators and number
        // formats the same on every machine.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), locale);
        // A value set in the developer's own shell must not reach the program: the "no connection"
        // case needs the variable to be absent, not just different.
        env.remove(QStringLiteral("ZQ_CENTRAL"));
        if (withConnection)
            env.insert(QStringLiteral("ZQ_CENTRAL"), server.conninfo(role, Central));
        process.setProcessEnvironment(env);
        // With ZQ_PROGRAM_DIR unset the path becomes "/zovev-central". Unless a program happens to
        // be there, the start fails and the caller sees an exit code of -1 with empty output.
        process.start(qEnvironmentVariable("ZQ_PROGRAM_DIR") + QStringLiteral("/zovev-central"), arguments);
        Run run;
        // False both for a program that never started and for one still running after two minutes;
        // either way the caller gets the untouched Run.
        if (!process.waitForFinished(120000))
            return run;
        // After a crash exitCode() has no meaning, so it is replaced by -1.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Decoded as UTF-8 whatever locale the child was given, because the expected Spanish texts
        // carry accents and dashes even under "C".
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

private slots:
    void initTestCase()
    {
        // When a check in this slot fails, Qt Test runs none of the test functions, so they can
        // take the server, the store and the roles for granted.
        QVERIFY2(server.start(), qPrintable(server.why()));
        QVERIFY2(server.createCentralStore(Central), qPrintable(server.why()));
        QVERIFY2(server.addRole(QStringLiteral("informe"), QStringLiteral("zq_informe"), QStringLiteral("clave-informe")),
                 qPrintable(server.why()));
        // Of the halls inserted below, only this one gets a login here, for the test that runs the
        // report as a hall. The others are just rows in salas, since nobody connects as them.
        QVERIFY2(server.addRole(QStringLiteral("sala_norte"), QStringLiteral("zq_sala"), QStringLiteral("clave-sala_norte")),
                 qPrintable(server.why()));
        // Two halls, one with a comma in its name; a game of each side of the
        // year; claims on two games; a hall with no game at all. In 2028, halls
        // whose names a spreadsheet would take for formulas.
        const QString norte = QStringLiteral("'sala_norte', '11111111-1111-4111-8111-111111111111'");
        // Each fragment supplies the first two columns of a row, sala and origen, so %1 and %2
        // below stand for a hall together with its origin.
        const QString sur = QStringLiteral("'sala_sur', '22222222-2222-4222-8222-222222222222'");
        // The expected figures of the tests derive from these rows. Sala Norte's 2026-01-05 sums
        // two games: 250 + 100 = 350.00 taken, 50 + 20 = 70.00 for the line, 187.5 + 75 = 262.50
        // and 12.5 + 5 = 17.50. The games of 2025-12-31 and 2027-01-01 lie just outside the year
        // asked for and would shift the totals if they slipped in. The pattern 'f_' matches f1 to
        // f6, which get one game each with a negative caja.
        const QString games = server.psql(Central, QStringLiteral(
            "INSERT INTO salas(rol, nombre) VALUES"
            " ('sala_norte', 'Sala Norte'), ('sala_sur', 'Sala Sur, Centro'), ('sala_vacia', 'Sala Vacía'),"
            " ('f1', '=HYPERLINK(\"http://x\",\"y\")'), ('f2', '+1+1'), ('f3', '-1+1'), ('f4', '@SUM(1+1)'),"
            " ('f5', E'\\tTab'), ('f6', E'\\rCR');"
            "INSERT INTO juegos(sala, origen, id_ju, fec, cartones, bolas, linea, zovev, caja, trec, lgana, bgana, huella) VALUES"
            " (%1, 1, '2026-01-05', 100, 30, 50, 187.5, 12.5, 250, 6, 30, ''),"
            " (%1, 2, '2026-01-05', 40, 20, 20, 75, 5, 100, 5, 20, ''),"
            " (%1, 3, '2026-02-01', 10, 16, 5, 17.5, 2.5, 25, 7, 16, ''),"
            " (%1, 4, '2025-12-31', 99, 40, 9, 9, 9, 27, 8, 40, ''),"
            " (%2, 1, '2026-01-05', 1200, 41, 600, 2250, 150, 3000, 9, 41, ''),"
            " (%2, 2, '2026-03-01', 20, 33, 10, 37.5, 0, 50, 6, 33, ''),"
            " (%2, 3, '2027-01-01', 20, 33, 10, 37.5, 2.5, 50, 6, 33, '');"
            "INSERT INTO juegos(sala, origen, id_ju, fec, cartones, bolas, linea, zovev, caja, trec, lgana, bgana, huella) "
            " SELECT rol, gen_random_uuid(), 1, '2028-06-01', 10, 20, 5, 22.5, -2.5, 25, 5, 20, '' FROM salas WHERE rol LIKE 'f_';"
            "INSERT INTO reclamos(sala, origen, id_ju, nro, tipo, respuesta) VALUES"
            " (%1, 1, 1, 'LINEA', 'NO'),"
            " (%1, 1, 2, 'ZOVEV', 'SI'),"
            " (%2, 1, 1, 'ZOVEV', 'SI');"
            // The bote: two contributions and a payout on one day of Sala
            // Norte, one of another year; an adjustment of a game and one of
            // none in Sala Sur, which are no game's takings.
            "INSERT INTO bote_movimientos(sala, origen, id, momento, id_ju, tipo, importe, motivo) VALUES"
            " (%1, 1, '2026-01-05 20:00', 1, 'APORTE', 12.5, NULL),"
            " (%1, 2, '2026-01-05 21:00', 2, 'APORTE', 5.05, NULL),"
            " (%1, 3, '2026-01-05 21:30', 2, 'PAGO', -30.10, NULL),"
            " (%1, 4, '2025-12-31 20:00', 4, 'APORTE', 1, NULL),"
            " (%2, 1, '2026-01-05 20:00', 1, 'APORTE', 150, NULL),"
            " (%2, 2, '2026-01-05 22:00', 1, 'AJUSTE', -20, 'Recuento'),"
            " (%2, 3, '2026-01-06 10:00', NULL, 'AJUSTE', 7, 'Arrastre')").arg(norte, sur));
        // psql() is judged by isNull() throughout: a null string means failure.
        QVERIFY2(!games.isNull(), qPrintable(server.why()));
    }

    // The CSV holds one row per hall and day, as a spreadsheet sums it: the
    // conventions of the cash report's CSV, separators after the locale.
    void csvHoldsEveryHallsDays_data()
    {
        // Goes to the child as LC_ALL; the options are appended to the common arguments, and the
        // lines are the whole expected file without its line ends.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("lines");
        // Sala Norte's bote is 12.5 + 5.05 = 17.55, and its payout, stored as -30.10, is reported
        // as 30.10. Sala Sur's adjustments of -20 and 7 change nothing: its contribution stays
        // 150.00, and 2026-01-06, which has only an adjustment, gets no row. Sala Vacía gets none
        // either. The name with a comma is quoted, and thousands are not grouped.
        QTest::newRow("every hall")
            << "C" << QStringList()
            << QStringList{QStringLiteral("SALA,FECHA,JUEGOS,CARTONES,$ RECAUD.,$ LINEA,$ ZOVEV,$ CAJA,RECLAMOS,$ BOTE APORTE,$ BOTE PAGO"),
                           QStringLiteral("Sala Norte,2026-01-05,2,140,350.00,70.00,262.50,17.50,2,17.55,30.10"),
                           QStringLiteral("Sala Norte,2026-02-01,1,10,25.00,5.00,17.50,2.50,0,0.00,0.00"),
                           QStringLiteral("\"Sala Sur, Centro\",2026-01-05,1,1200,3000.00,600.00,2250.00,150.00,1,150.00,0.00"),
                           QStringLiteral("\"Sala Sur, Centro\",2026-03-01,1,20,50.00,10.00,37.50,0.00,0,0.00,0.00")};
        // Where the comma is the decimal mark the fields are separated by semicolons, so the comma
        // in the hall's name no longer calls for quotes.
        QTest::newRow("one hall, decimal comma")
            << "es_ES.UTF-8" << QStringList{QStringLiteral("--sala"), QStringLiteral("Sala Sur, Centro")}
            << QStringList{QStringLiteral("SALA;FECHA;JUEGOS;CARTONES;$ RECAUD.;$ LINEA;$ ZOVEV;$ CAJA;RECLAMOS;$ BOTE APORTE;$ BOTE PAGO"),
                           QStringLiteral("Sala Sur, Centro;2026-01-05;1;1200;3000,00;600,00;2250,00;150,00;1;150,00;0,00"),
                           QStringLiteral("Sala Sur, Centro;2026-03-01;1;20;50,00;10,00;37,50;0,00;0;0,00;0,00")};
        // A known hall without games is a success with only the header line, unlike an unknown
        // name, which errorsAreSaidInSpanish expects to fail.
        QTest::newRow("a hall without games") << "C" << QStringList{QStringLiteral("--sala"), QStringLiteral("Sala Vacía")}
                                              << QStringList{QStringLiteral("SALA,FECHA,JUEGOS,CARTONES,$ RECAUD.,$ LINEA,$ ZOVEV,$ CAJA,RECLAMOS,$ BOTE APORTE,$ BOTE PAGO")};
    }
    void csvHoldsEveryHallsDays()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, options);
        QFETCH(QStringList, lines);
        const QString csv = dir.filePath(QStringLiteral("informe.csv"));
        // The rows of the table share this path, so a file left by the previous row could pass for
        // this run's output. The result is ignored because on the first row there is nothing to
        // remove.
        QFile::remove(csv);
        // The options come last, so each row narrows the same year's report.
        const Run run = central_(QStringList{QStringLiteral("informe"), QStringLiteral("--desde"), QStringLiteral("2026-01-01"),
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
        const Run run = central_(range);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Compared whole, so column widths count as well as figures. Here dates are day first and
        // thousands are grouped, unlike in the CSV. The last line adds the halls' totals: 3 + 2 =
        // 5 games, 280.00 + 2,287.50 = 2,567.50, and 17.55 + 150.00 = 167.55 of bote. Sala Vacía
        // has no line, not even a total.
        QCOMPARE(run.out,
                 QStringLiteral("Informe de la central — Del 01/01/2026 al 31/12/2026 — todas las salas\n\n"
                                "SALA                      FECHA       JUEGOS  CARTONES  $ RECAUD.  $ LINEA   $ ZOVEV  $ CAJA  RECLAMOS  $ BOTE APORTE  $ BOTE PAGO\n"
                                "Sala Norte                05/01/2026       2       140     350.00    70.00    262.50   17.50         2          17.55        30.10\n"
                                "Sala Norte                01/02/2026       1        10      25.00     5.00     17.50    2.50         0           0.00         0.00\n"
                                "Sala Norte                Total            3       150     375.00    75.00    280.00   20.00         2          17.55        30.10\n"
                                "Sala Sur, Centro          05/01/2026       1     1,200   3,000.00   600.00  2,250.00  150.00         1         150.00         0.00\n"
                                "Sala Sur, Centro          01/03/2026       1        20      50.00    10.00     37.50    0.00         0           0.00         0.00\n"
                                "Sala Sur, Centro          Total            2     1,220   3,050.00   610.00  2,287.50  150.00         1         150.00         0.00\n"
                                "TOTAL DE TODAS LAS SALAS                   5     1,370   3,425.00   685.00  2,567.50  170.00         3         167.55        30.10\n"));

        const QString pdf = dir.filePath(QStringLiteral("informe.pdf"));
        // The same range with only the target changed, so the PDF is expected to carry the figures
        // checked above.
        const Run printed = central_(range + QStringList{QStringLiteral("--pdf"), pdf});
        QVERIFY2(printed.exitCode == 0, qPrintable(printed.err));
        // The skip comes after both runs: without pdftotext the terminal report and the PDF run's
        // exit status have still been checked, and only the reading of the PDF is left out.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed (Debian package poppler-utils)");
        QProcess text;
        // -layout keeps the cells of a table row on one line, in order, and "-" sends the text to
        // stdout.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        // Runs of spaces and line breaks shrink to one space, so the phrases below match whatever
        // the column widths or page breaks are.
        const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        for (const char *expected : {"Informe de la central", "Del 01/01/2026 al 31/12/2026", "Sala Norte 05/01/2026 2 140 350.00",
                                     "Sala Sur, Centro Total 2 1,220 3,050.00 610.00 2,287.50 150.00 1 150.00 0.00",
                                     "TOTAL DE TODAS LAS SALAS 5 1,370 3,425.00 685.00 2,567.50 170.00 3 167.55 30.10"})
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
        // The same path is looked for at the end of errorsAreSaidInSpanish, to prove that a
        // refused order left no file behind.
        const QString csv = dir.filePath(QStringLiteral("error.csv"));
        // Builds an order that is complete and valid with a CSV target, so that the refusal can
        // only come from what the row adds to it.
        const auto args = [&](std::initializer_list<QString> more) {
            return QStringList{QStringLiteral("informe"), desde, QStringLiteral("2026-01-01"), hasta, QStringLiteral("2026-12-31"),
                               QStringLiteral("--csv"), csv} + QStringList(more);
        };
        // Starts with an option, so there are arguments but no order among them.
        QTest::newRow("no order") << QStringList{desde, QStringLiteral("2026-01-01")} << true << "indique la orden";
        QTest::newRow("unknown order") << QStringList{QStringLiteral("borrar")} << true << "indique la orden";
        QTest::newRow("no end") << QStringList{QStringLiteral("informe"), desde, QStringLiteral("2026-01-01")} << true
                                << "falta --hasta AAAA-MM-DD";
        // Well formed but not in the calendar: the date has to be checked as a day, not just for
        // its shape.
        QTest::newRow("no such day") << QStringList{QStringLiteral("informe"), desde, QStringLiteral("2026-02-30"), hasta,
                                                    QStringLiteral("2026-12-31")}
                                     << true << "la fecha de --desde no es válida: \"2026-02-30\"";
        QTest::newRow("day first") << QStringList{QStringLiteral("informe"), desde, QStringLiteral("2026-01-01"), hasta,
                                                  QStringLiteral("31/12/2026")}
                                   << true << "la fecha de --hasta no es válida";
        // Both dates are valid by themselves; only their order is wrong.
        QTest::newRow("dates crossed") << QStringList{QStringLiteral("informe"), desde, QStringLiteral("2026-02-01"), hasta,
                                                      QStringLiteral("2026-01-01")}
                                       << true << "--desde es posterior a --hasta";
        QTest::newRow("unknown option") << args({QStringLiteral("--salas"), QStringLiteral("x")}) << true << "Opción desconocida «salas»";
        // A misspelt hall has to be an error, since an empty report would look like a hall that
        // had no games.
        QTest::newRow("no such hall") << args({QStringLiteral("--sala"), QStringLiteral("Sala Poniente")}) << true
                                      << "No hay ninguna sala llamada \"Sala Poniente\" en la central";
        // With neither --conexion nor ZQ_CENTRAL the program has no store to ask, and it must say
        // so instead of trying some default.
        QTest::newRow("no connection") << args({}) << false << "no se indicó la central";
        // The connection would otherwise be a good one, so it is the password that gets it
        // refused. The same text is later searched for on stderr, where it must not be repeated.
        QTest::newRow("password given") << args({QStringLiteral("--conexion"), server.conninfo(QStringLiteral("informe"), Central)
                                                                                 + QStringLiteral(" password=clave-informe")})
                                        << true << "la conexión no debe llevar la contraseña";
        // sslpassword is libpq's keyword for the passphrase of the client's key: a second way for
        // a secret to get onto the command line, refused with the same words.
        QTest::newRow("key's password given")
            << args({QStringLiteral("--conexion"), server.conninfo(QStringLiteral("informe"), Central)
                                                       + QStringLiteral(" sslpassword=clave-informe")})
            << true << "la conexión no debe llevar la contraseña";
        // libpq takes a host that begins with a slash as the folder of a Unix socket, so this
        // fails at once, with no name lookup or network wait.
        QTest::newRow("unreachable server")
            << args({QStringLiteral("--conexion"), QStringLiteral("host=/nonexistent-zq dbname=zq user=informe")}) << true
            << "no se pudo conectar con la central";
        // Spelled out instead of using args(), because here the CSV path itself is at fault: its
        // folder does not exist.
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
        const Run run = central_(arguments, QStringLiteral("C"), withConnection);
        QCOMPARE(run.exitCode, 1);
        // Only the beginning of the message is matched in many rows, since the rest can hold the
        // system's or the library's own words. The program's name must come directly before it.
        QVERIFY2(run.err.contains(QStringLiteral("zovev-central: ") + message), qPrintable(run.err));
        // Checked on every row, though it matters most for those that put a password in the
        // connection: an error must not echo it to a screen or a log.
        QVERIFY(!run.err.contains(QLatin1String("clave-informe")));
        QCOMPARE(run.out, QString());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("error.csv"))));
    }

    // A hall's name is the office's text: in the CSV a name that a
    // spreadsheet would run as a formula is text, led by an apostrophe; the
    // amounts stay numbers, a negative one too.
    void csvHoldsNoFormula()
    {
        const QString csv = dir.filePath(QStringLiteral("formulas.csv"));
        const Run run = central_({QStringLiteral("informe"), QStringLiteral("--desde"), QStringLiteral("2028-01-01"),
                                  QStringLiteral("--hasta"), QStringLiteral("2028-12-31"), QStringLiteral("--csv"), csv});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // What follows the name is the same in all six rows: one game, 10 cards, 25.00 taken. The
        // -2.50 begins with a minus sign like a formula, yet must carry no apostrophe, or a
        // spreadsheet could not add it up.
        const QString day = QStringLiteral(",2028-06-01,1,10,25.00,5.00,22.50,-2.50,0,0.00,0.00");
        // The apostrophe goes in before the CSV quoting, so it ends up inside the quotes. A
        // carriage return or a quote in the name forces quoting, with inner quotes doubled; a tab
        // does not. The rows follow the character codes of the names: tab, CR, +, -, =, @.
        QCOMPARE(file.readAll(),
                 QByteArray("\xEF\xBB\xBF") + (QStringLiteral("SALA,FECHA,JUEGOS,CARTONES,$ RECAUD.,$ LINEA,$ ZOVEV,$ CAJA,RECLAMOS,$ BOTE APORTE,$ BOTE PAGO\r\n")
                     + QStringLiteral("'\tTab") + day + QStringLiteral("\r\n")
                     + QStringLiteral("\"'\rCR\"") + day + QStringLiteral("\r\n")
                     + QStringLiteral("'+1+1") + day + QStringLiteral("\r\n")
                     + QStringLiteral("'-1+1") + day + QStringLiteral("\r\n")
                     + QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"") + day + QStringLiteral("\r\n")
                     + QStringLiteral("'@SUM(1+1)") + day + QStringLiteral("\r\n")).toUtf8());
    }

    // On a disk that takes no more, or part of the file: status 1, the file
    // named with the system's words, and an earlier file of that name as it was.
    void fullDisk_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("room");
        // With no room even the first byte fails, while the partial cases fail after some of the
        // output has gone out. The byte order mark and the header alone take 97 bytes, so 64 stop
        // the CSV within its first line.
        QTest::newRow("CSV, disk full") << "--csv" << 0;
        QTest::newRow("CSV, room for part of it") << "--csv" << 64;
        QTest::newRow("PDF, disk full") << "--pdf" << 0;
        QTest::newRow("PDF, room for part of it") << "--pdf" << 2048;
    }
    void fullDisk()
    {
        QFETCH(QString, option);
        QFETCH(int, room);
        // A folder for each row instead of the shared one, because the last check lists everything
        // in it.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("informe"));
        {
            // The inner block closes the file before the program runs, so the old text is on disk
            // and no handle stays open.
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("el informe de antes");
        }
        const Run run = central_({QStringLiteral("informe"), QStringLiteral("--desde"), QStringLiteral("2026-01-01"),
                                  QStringLiteral("--hasta"), QStringLiteral("2026-12-31"), option, path},
                                 QStringLiteral("C"), true, QStringLiteral("informe"), room);
        QCOMPARE(run.exitCode, 1);
        // The match stops at the opening bracket: what follows is the system's own wording, which
        // is not pinned here.
        QVERIFY2(run.err.contains(QStringLiteral("zovev-central: no se pudo escribir %1 (").arg(path)), qPrintable(run.err));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("el informe de antes"));
        // Hidden files are listed too, so a half-written temporary file left beside the report
        // would make this fail, whatever its name.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("informe")});
    }

    // On the terminal a hall's name shows its control characters as their
    // codes: none moves the cursor or starts a new line.
    void terminalShowsControlsAsCodes()
    {
        // The year 2028 holds the halls f5 and f6, whose names begin with a real tab and a real
        // carriage return.
        const Run run = central_({QStringLiteral("informe"), QStringLiteral("--desde"), QStringLiteral("2028-01-01"),
                                  QStringLiteral("--hasta"), QStringLiteral("2028-12-31")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The doubled backslash makes these the four visible characters \x09 and \x0d, not the
        // controls themselves.
        QVERIFY2(run.out.contains(QLatin1String("\\x09Tab")) && run.out.contains(QLatin1String("\\x0dCR")),
                 qPrintable(run.out));
        // Looks through the whole output, so the columns may not be laid out with tabs either.
        QVERIFY(!run.out.contains(QLatin1Char('\t')) && !run.out.contains(QLatin1Char('\r')));
    }

    // Under a hall's role the report is refused, saying why: it never
    // passes a hall's view for the chain's.
    void reportUnderAHallsRoleIsRefused()
    {
        // sala_norte has games in this range, so a report made from its own rows would look
        // plausible; the refusal has to come from the role.
        const Run run = central_({QStringLiteral("informe"), QStringLiteral("--desde"), QStringLiteral("2026-01-01"),
                                  QStringLiteral("--hasta"), QStringLiteral("2026-12-31")},
                                 QStringLiteral("C"), true, QStringLiteral("sala_norte"));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("zovev-central: El rol sala_norte es el de una sala, que solo envía sus juegos: "
                                                 "el informe de la central se hace con el rol de la oficina")),
                 qPrintable(run.err));
        QCOMPARE(run.out, QString());
        // The words of the report's heading must not turn up on stderr either.
        QVERIFY(!run.err.contains(QLatin1String("todas las salas")));
    }

    // The office's roles make the report, a superuser's among them (a
    // member of every role for PostgreSQL, and no hall): the same report.
    void reportUnderEveryOfficeRole()
    {
        const QStringList range{QStringLiteral("informe"), QStringLiteral("--desde"), QStringLiteral("2026-01-01"),
                                QStringLiteral("--hasta"), QStringLiteral("2026-12-31")};
        const Run reporting = central_(range);
        QVERIFY2(reporting.exitCode == 0, qPrintable(reporting.err));
        // Runs against an unchanged store, so any difference in the output comes from the role
        // alone.
        const Run superuser = central_(range, QStringLiteral("C"), true, QStringLiteral("postgres"));
        QVERIFY2(superuser.exitCode == 0, qPrintable(superuser.err));
        QCOMPARE(superuser.out, reporting.out);
        // Without this, two reports that were equally empty would pass as equal.
        QVERIFY(superuser.out.contains(QLatin1String("TOTAL DE TODAS LAS SALAS")));
    }

    // A game the central store kept before it checked what it is sent, and
    // set aside since, is in no total; the report says how many it left
    // out, on the terminal and in the PDF, and beside the CSV.
    void gamesSetAsideAreNotCounted()
    {
        // Marks the game as set aside and leaves its row in juegos, so the report itself has to
        // leave it out.
        QVERIFY(!server.psql(Central, QStringLiteral("INSERT INTO juegos_apartados SELECT sala, origen, id_ju, 'lo recaudado no es un "
                                                     "importe finito' FROM juegos WHERE sala = 'sala_sur' AND id_ju = 1"))
                     .isNull());
        const QStringList range{QStringLiteral("informe"), QStringLiteral("--desde"), QStringLiteral("2026-01-01"),
                                QStringLiteral("--hasta"), QStringLiteral("2026-12-31")};
        // Both reports are taken while the game is set aside; their results are examined only
        // after the mark is gone.
        const Run run = central_(range);
        const QString csv = dir.filePath(QStringLiteral("apartados.csv"));
        const Run toCsv = central_(range + QStringList{QStringLiteral("--csv"), csv});
        // Must come before the other checks: a failed check returns from the slot at once, and the
        // game would stay uncounted for the tests that follow.
        QVERIFY(!server.psql(Central, QStringLiteral("DELETE FROM juegos_apartados")).isNull());
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QString words = run.out.simplified();
        // Sala Sur drops from two games to one, and the claim and the 150.00 of bote belonging to
        // the game go with it. The space at the end of the text makes sure the last figure ends
        // there.
        QVERIFY2(words.contains(QStringLiteral("Sala Sur, Centro Total 1 20 50.00 10.00 37.50 0.00 0 0.00 0.00 ")),
                 qPrintable(run.out));
        // The whole total less that game: 5 - 1 = 4 games, 1,370 - 1,200 = 170 cards, 3,425 -
        // 3,000 = 425.00 taken, 3 - 1 = 2 claims, 167.55 - 150.00 = 17.55 of bote.
        QVERIFY2(words.contains(QStringLiteral("TOTAL DE TODAS LAS SALAS 4 170 425.00 85.00 317.50 20.00 2 17.55 30.10 ")),
                 qPrintable(run.out));
        QVERIFY2(run.out.endsWith(QStringLiteral("\nAtención: 1 juego de estas fechas no se cuenta: la central lo guardó antes de "
                                                 "comprobar lo que recibe y no cumple sus reglas (la tabla juegos_apartados dice "
                                                 "por qué).\n")),
                 qPrintable(run.out));
        QVERIFY2(toCsv.exitCode == 0, qPrintable(toCsv.err));
        // For a CSV the notice goes to stderr and the exit status is still 0, so the file holds
        // nothing but rows a spreadsheet can read.
        QVERIFY2(toCsv.err.contains(QStringLiteral("zovev-central: atención: 1 juego de estas fechas no se cuenta")),
                 qPrintable(toCsv.err));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The start of the row the day would have had, from the date to its 1200 cards. That game
        // was the only one of the day, so the row must vanish, not show zeros.
        QVERIFY(!QString::fromUtf8(file.readAll()).contains(QLatin1String("2026-01-05,1,1200")));
    }

    // A sum that is no amount (a store whose rules were taken off by hand)
    // stops the report with the reason: it is never printed as 0.00.
    void aSumThatIsNoAmountStopsTheReport()
    {
        // A database of its own, because removing a constraint from the shared store would leave
        // it without that rule for the other tests.
        QVERIFY2(server.createCentralStore(QStringLiteral("zqnan")), qPrintable(server.why()));
        // The two games fall on one day, and in PostgreSQL NaN + 250 is NaN, so one bad amount
        // spoils the whole day's sum. Each gets a random origen, which tells them apart although
        // both have id_ju 1.
        QVERIFY2(!server.psql(QStringLiteral("zqnan"),
                              QStringLiteral("ALTER TABLE juegos DROP CONSTRAINT juegos_recaudado;"
                                             "INSERT INTO salas(rol, nombre) VALUES ('sala_norte', 'Sala Norte');"
                                             "INSERT INTO juegos(sala, origen, id_ju, fec, cartones, bolas, linea, zovev, caja, trec, "
                                             "lgana, bgana, huella) VALUES ('sala_norte', gen_random_uuid(), 1, '2026-01-05', 100, 30, "
                                             "50, 187.5, 12.5, 'NaN', 6, 30, ''), ('sala_norte', gen_random_uuid(), 1, '2026-01-05', "
                                             "100, 30, 50, 187.5, 12.5, 250, 6, 30, '')"))
                      .isNull(),
                 qPrintable(server.why()));
        // ZQ_CENTRAL still points at the shared store, so the expected error also shows that
        // --conexion wins over it. PostgreSQL roles belong to the whole server, so informe can log
        // in here without being added again.
        const Run run = central_({QStringLiteral("informe"), QStringLiteral("--desde"), QStringLiteral("2026-01-01"),
                                  QStringLiteral("--hasta"), QStringLiteral("2026-12-31"), QStringLiteral("--conexion"),
                                  server.conninfo(QStringLiteral("informe"), QStringLiteral("zqnan"))});
        // Dropped before the checks, so that a failed one leaves no database behind. The statement
        // runs from the postgres database because PostgreSQL will not drop the one in use; FORCE
        // ends sessions still open on it.
        QVERIFY(!server.psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE zqnan WITH (FORCE)")).isNull());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("zovev-central: La central dio una suma que no es un importe (NaN)")),
                 qPrintable(run.err));
        QCOMPARE(run.out, QString());
    }

    // The office registers a hall by its login role and retires it; only the
    // store's owner may, and a role that reads for the office is never a hall.
    void officeRegistersHalls_data()
    {
        // The rows are a sequence, not independent cases: each one starts from the state the
        // previous ones left in the store. Adding, moving or removing a row can therefore change
        // the expected hall of those after it.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("role"); // whose connection runs it
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said"); // on stdout when it worked, else on stderr after "zovev-central: "
        QTest::addColumn<QString>("hall"); // sala_oeste's row afterwards: name, active, member of zq_sala
        const QString alta = QStringLiteral("alta"), baja = QStringLiteral("baja"), rol = QStringLiteral("--rol"),
                      nombre = QStringLiteral("--nombre"), sala = QStringLiteral("sala");
        // The hall column is a line of psql output: the name, then t or f for active and for
        // membership of zq_sala, joined by bars.
        QTest::newRow("registered") << QStringList{sala, alta, rol, QStringLiteral("sala_oeste"), nombre, QStringLiteral("Sala Oeste")}
                                    << "postgres" << 0 << "Sala \"Sala Oeste\" dada de alta con el rol sala_oeste."
                                    << "Sala Oeste|t|t";
        // Registering the same role again changes the name of its hall instead of failing or
        // adding a second one.
        QTest::newRow("renamed") << QStringList{sala, alta, rol, QStringLiteral("sala_oeste"), nombre, QStringLiteral("Sala Poniente")}
                                 << "postgres" << 0 << "Sala \"Sala Poniente\" dada de alta con el rol sala_oeste."
                                 << "Sala Poniente|t|t";
        // Names are unique among the halls. The refused change leaves the earlier name in place,
        // and the server's own error text is passed on after the program's words.
        QTest::newRow("a name taken") << QStringList{sala, alta, rol, QStringLiteral("sala_oeste"), nombre, QStringLiteral("Sala Norte")}
                                      << "postgres" << 1 << "la central no dio de alta la sala: ERROR:  duplicate key value"
                                      << "Sala Poniente|t|t";
        // The hall tries to rename itself to another hall's name, yet it is stopped by the missing
        // permission and not by the duplicate.
        QTest::newRow("a hall registers none")
            << QStringList{sala, alta, rol, QStringLiteral("sala_norte"), nombre, QStringLiteral("Sala Sur, Centro")} << "sala_norte" << 1
            << "la central no dio de alta la sala: ERROR:  permission denied for function alta_sala" << "Sala Poniente|t|t";
        QTest::newRow("reporting registers none")
            << QStringList{sala, alta, rol, QStringLiteral("sala_oeste"), nombre, QStringLiteral("Otra")} << "informe" << 1
            << "la central no dio de alta la sala: ERROR:  permission denied for function alta_sala" << "Sala Poniente|t|t";
        QTest::newRow("no such role") << QStringList{sala, alta, rol, QStringLiteral("sala_fantasma"), nombre, QStringLiteral("Fantasma")}
                                      << "postgres" << 1 << "la central no dio de alta la sala: ERROR:  no existe el rol sala_fantasma"
                                      << "Sala Poniente|t|t";
        QTest::newRow("reporting is no hall") << QStringList{sala, alta, rol, QStringLiteral("informe"), nombre, QStringLiteral("Informe")}
                                              << "postgres" << 1 << "la central no dio de alta la sala: ERROR:  el rol informe no puede ser"
                                              << "Sala Poniente|t|t";
        QTest::newRow("no name") << QStringList{sala, alta, rol, QStringLiteral("sala_oeste")} << "postgres" << 1 << "falta --nombre"
                                 << "Sala Poniente|t|t";
        // A hall's name as "Ajustes" takes it: 60 characters, no control character.
        QTest::newRow("a name too long")
            << QStringList{sala, alta, rol, QStringLiteral("sala_oeste"), nombre, QString(61, QLatin1Char('S'))} << "postgres"
            << 1 << "el nombre de una sala tiene hasta 60 caracteres, no 61" << "Sala Poniente|t|t";
        // The argument holds a real escape character, which followed by [2J clears a terminal. The
        // message has to show it as the visible text \x1b, or the refusal would itself clear the
        // screen.
        QTest::newRow("a name with a terminal's escape")
            << QStringList{sala, alta, rol, QStringLiteral("sala_oeste"), nombre, QStringLiteral("Sala\x1b[2J")} << "postgres"
            << 1 << "el nombre de una sala no puede llevar caracteres de control (\"Sala\\x1b[2J\")" << "Sala Poniente|t|t";
        QTest::newRow("no role") << QStringList{sala, baja} << "postgres" << 1 << "falta --rol" << "Sala Poniente|t|t";
        // Retiring deletes nothing: the row keeps its name, while the hall is marked inactive and
        // its role loses membership of zq_sala, hence f and f.
        QTest::newRow("retired") << QStringList{sala, baja, rol, QStringLiteral("sala_oeste")} << "postgres" << 0
                                 << "Sala del rol sala_oeste dada de baja: sus juegos quedan en la central." << "Sala Poniente|f|f";
        QTest::newRow("no such hall") << QStringList{sala, baja, rol, QStringLiteral("sala_fantasma")} << "postgres" << 1
                                      << "no hay ninguna sala con el rol sala_fantasma" << "Sala Poniente|f|f";
        // Registering a retired hall's role restores both the active mark and the membership, on
        // the same row.
        QTest::newRow("back again") << QStringList{sala, alta, rol, QStringLiteral("sala_oeste"), nombre, QStringLiteral("Sala Oeste")}
                                    << "postgres" << 0 << "Sala \"Sala Oeste\" dada de alta con el rol sala_oeste."
                                    << "Sala Oeste|t|t";
        // An otherwise valid order to retire the hall: the state after it is still t and t, so the
        // refusal came before anything was changed.
        QTest::newRow("key's password given")
            << QStringList{sala, baja, rol, QStringLiteral("sala_oeste"), QStringLiteral("--conexion"),
                           server.conninfo(QStringLiteral("postgres"), Central) + QStringLiteral(" sslpassword=x")}
            << "postgres" << 1 << "la conexión no debe llevar la contraseña" << "Sala Oeste|t|t";
    }
    void officeRegistersHalls()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, role);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QFETCH(QString, hall);
        // This body runs once per row, and CREATE ROLE has no IF NOT EXISTS, so the block looks in
        // pg_roles first. The role is created outside zq_sala, so any membership seen below is the
        // program's doing.
        QVERIFY(!server.psql(Central, QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'sala_oeste') "
                                                     "THEN CREATE ROLE sala_oeste LOGIN; END IF; END $$"))
                     .isNull());
        const Run run = central_(arguments, QStringLiteral("C"), true, role);
        QCOMPARE(run.exitCode, exitCode);
        if (exitCode == 0) {
            // Success is compared exactly, with its one line end; a failure is only searched for,
            // as server text may follow it.
            QCOMPARE(run.out, said + QLatin1Char('\n'));
        } else {
            QVERIFY2(run.err.contains(QStringLiteral("zovev-central: ") + said), qPrintable(run.err));
            QCOMPARE(run.out, QString());
        }
        // Asked after failures as well as successes, to show that a refused order left the hall as
        // it was. The trimming removes the line end that psql adds.
        QCOMPARE(server.psql(Central, QStringLiteral("SELECT nombre, baja IS NULL, pg_has_role('sala_oeste', 'zq_sala', 'MEMBER') "
                                                     "FROM salas WHERE rol = 'sala_oeste'"))
                     .trimmed(),
                 hall);
    }

    // A store of the earlier version is named as such, with the way to bring
    // it up to date, rather than failing on a column it lacks.
    void storeOfAnEarlierVersion()
    {
        // Found relative to the current schema file, two folders up and then into the tests, so it
        // does not depend on the working directory.
        const QString old = QFileInfo(PgServer::centralSchemaPath()).absoluteDir().absoluteFilePath(
            QStringLiteral("../../tests/central/schema-1.sql"));
        QVERIFY2(!server.psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE zq1")).isNull(), qPrintable(server.why()));
        // With no statement of its own, psql gets the script through -f; -1 runs it as one
        // transaction, so a failing script leaves no half-made store.
        QVERIFY2(!server.psql(QStringLiteral("zq1"), QString(), {QStringLiteral("-1"), QStringLiteral("-f"), old}).isNull(),
                 qPrintable(server.why()));
        const Run run = central_({QStringLiteral("informe"), QStringLiteral("--desde"), QStringLiteral("2026-01-01"),
                                  QStringLiteral("--hasta"), QStringLiteral("2026-12-31"), QStringLiteral("--conexion"),
                                  server.conninfo(QStringLiteral("informe"), QStringLiteral("zq1"))});
        QCOMPARE(run.exitCode, 1);
        // The message must give both version numbers and the upgrade scripts in the order they are
        // applied, as a store of version 1 needs all three steps.
        QVERIFY2(run.err.contains(QStringLiteral("zovev-central: La central es de la versión 1 y este programa lee la 4: "
                                                 "una central anterior se pone al día con assets/central/upgrade-1-2.sql (la de "
                                                 "la versión 1), upgrade-2-3.sql (la de la 2) y upgrade-3-4.sql")),
                 qPrintable(run.err));
    }

    // Also runs when tests have failed, so the server is not left behind; a server that will not
    // stop counts as a failure.
    void cleanupTestCase() { QVERIFY(server.stop()); }
};

// Starts a QCoreApplication, so the test needs no display. The class is declared in a .cpp file,
// which is why moc's output has to be included below it.
QTEST_GUILESS_MAIN(TestCentralReport)
#include "tst_centralreport.moc"
