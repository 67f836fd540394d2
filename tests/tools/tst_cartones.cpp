// zovev-cartones as an operator runs it: on a fresh program folder, and with
// the mistakes that must leave everything as it was.

#include "fulldisk.h"
#include "store/gamestore.h"
#include "toolprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace zq;
using namespace zq::test;

namespace {

// A program folder of its own: the tool beside an empty store.
struct ProgramFolder
{
    // The store is a local here, so it is gone before a test starts the tool. Neither the copy nor
    // the connection is checked in this constructor.
    ProgramFolder()
    {
        // db/zovev.db lies in this folder, so the folder has to be there before the store is
        // opened.
        QDir(dir.path()).mkpath(QStringLiteral("db"));
        tool = dir.filePath(QStringLiteral("zovev-cartones"));
        // ZQ_PROGRAM_DIR must name the folder that holds the built tool. The tool runs from a copy
        // so that, without --base, it works on this folder's db/zovev.db.
        QFile::copy(qEnvironmentVariable("ZQ_PROGRAM_DIR") + QStringLiteral("/zovev-cartones"), tool);
        GameStore store(QStringLiteral("cartones-test"));
        store.connect(storePath());
    }
    QString storePath() const { return dir.filePath(QStringLiteral("db/zovev.db")); }

    // `room`: the most the tool may write to any file, as on a full disk; -1 for no limit.
    Outcome run(const QStringList &arguments, off_t room = -1) const
    {
        // It starts empty because RunTool lays these values over the system's environment.
        // XDG_DATA_HOME moves the per-user data into the temporary folder, away from that of
        // whoever runs the tests.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("user")));
        // The working directory is the system's temporary folder, not the program folder, so the
        // tool cannot find its store through a relative path. A relative argument such as
        // "otra.db" is looked up there too.
        if (room < 0)
            return RunTool(tool, arguments, QDir::tempPath(), environment);
        // The limit is set in the child between fork and exec, so the test process itself can
        // still write files of any size.
        return RunTool(tool, arguments, QDir::tempPath(), environment,
                       [room] { zq::testing::FileSizeLimit::applyInChild(room); });
    }

    // Removes the whole folder, with the store and the tool's output, when the ProgramFolder goes.
    QTemporaryDir dir;
    QString tool;
};

} // namespace

// Each test builds its own ProgramFolder, and a data-driven test builds one per row, so no test or
// row depends on what another left in a store.
class TestCartones : public QObject
{
    Q_OBJECT
private slots:
    // A series of a thousand strips, its first ten strips as CSV and PDF,
    // and the list of series.
    void freshProgramFolder()
    {
        ProgramFolder folder;
        // A copy that failed in the constructor shows here, before the first run.
        QVERIFY(QFile::exists(folder.tool));
        const Outcome made = folder.run({QStringLiteral("nueva"), QStringLiteral("--tiras"), QStringLiteral("1000"),
                                         QStringLiteral("--nombre"), QStringLiteral("Navidad")});
        QCOMPARE(made.status, 0);
        // The last line of stdout is the new series' number, 1 in an empty store. Without
        // trimmed() the final newline would make last() an empty string.
        QCOMPARE(made.out.trimmed().split(QLatin1Char('\n')).last(), QStringLiteral("1"));

        const QString csv = folder.dir.filePath(QStringLiteral("tiras.csv"));
        const Outcome listed = folder.run({QStringLiteral("csv"), QStringLiteral("--serie"), QStringLiteral("1"),
                                           QStringLiteral("--tiras"), QStringLiteral("1-10"), QStringLiteral("--salida"), csv});
        QCOMPARE(listed.status, 0);
        QVERIFY2(listed.err.contains(QLatin1String("Tiras: 10 de 10")), qPrintable(listed.err));
        // Lines end in CR LF. Ten strips of six cards give 60 lines, and the heading makes 61, so
        // index 1 is card 1 and index 60 is card 60: cards are numbered on from strip to strip,
        // not afresh in each.
        const QStringList lines = QString::fromUtf8(FileBytes(csv)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 61);
        QVERIFY(lines.at(1).startsWith(QLatin1String("1,1,")));
        QVERIFY(lines.at(60).startsWith(QLatin1String("1,60,")));

        const QString pdf = folder.dir.filePath(QStringLiteral("tiras.pdf"));
        const Outcome printed = folder.run({QStringLiteral("pdf"), QStringLiteral("--serie"), QStringLiteral("1"),
                                            QStringLiteral("--tiras"), QStringLiteral("1-10"), QStringLiteral("--salida"), pdf});
        QCOMPARE(printed.status, 0);
        QVERIFY(FileBytes(pdf).startsWith("%PDF"));
        // Needs pdftotext on the machine; when it cannot start, waitForFinished returns false and
        // the test fails. The "-" sends the text to stdout.
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(60000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        // pdftotext ends each page with a form feed, so this counts pages: five for the ten
        // strips.
        QCOMPARE(text.count(QLatin1Char('\f')), 5);
        for (const QString &line : {lines.at(1), lines.at(60)}) {
            const QStringList fields = line.split(QLatin1Char(','));
            // The printed id is the series, the card padded to six digits and the CSV line's third
            // field: card 60 reads 1-000060- and then that field. Finding it ties the PDF to the
            // same cards as the CSV.
            const QString id = QStringLiteral("1-%1-%2").arg(fields.at(1).toInt(), 6, 10, QLatin1Char('0')).arg(fields.at(2));
            QVERIFY2(text.contains(id), qPrintable(id));
        }

        const Outcome list = folder.run({QStringLiteral("lista")});
        QCOMPARE(list.status, 0);
        // The date and time are matched by shape only, since the series is made during the test.
        // 1000 strips give 6000 cards.
        QVERIFY2(list.out.contains(QRegularExpression(QStringLiteral("\\n\\s*1\\s+\\d\\d/\\d\\d/\\d{4} [0-9:]{8}\\s+1000\\s+6000\\s+Navidad"))),
                 qPrintable(list.out));
    }

    // Each mistake: a Spanish message on stderr, status 1, no file written
    // and the store as it was.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // OUT and MISSING are placeholders: the rows are built before any program folder exists,
        // so refusals() puts the real paths in.
        const QString out = QStringLiteral("OUT");
        QTest::newRow("wrong series") << QStringList{"pdf", "--serie", "9", "--tiras", "1-2", "--salida", out}
                                      << "No existe la serie 9.";
        // The series has strips 1 to 5, so 4-6 starts inside it and ends one past it.
        QTest::newRow("range past the end") << QStringList{"csv", "--serie", "1", "--tiras", "4-6", "--salida", out}
                                            << "Las tiras 4-6 no están en la serie 1, que tiene las tiras 1-5.";
        QTest::newRow("range backwards") << QStringList{"pdf", "--serie", "1", "--tiras", "3-2", "--salida", out}
                                         << "Las tiras 3-2 no están en la serie 1";
        QTest::newRow("not a range") << QStringList{"csv", "--serie", "1", "--tiras", "todas", "--salida", out}
                                     << "--tiras: se espera un rango de tiras como 1-10";
        QTest::newRow("unwritable file")
            << QStringList{"csv", "--serie", "1", "--tiras", "1-2", "--salida", "MISSING/x.csv"} << "No se pudo escribir";
        // The message is matched as a part of stderr, so the upper limit can be left out here.
        QTest::newRow("no strips") << QStringList{"nueva", "--tiras", "0"} << "--tiras: se espera un número entero entre 1 y";
        QTest::newRow("strips not a number") << QStringList{"nueva", "--tiras", "mil"} << "--tiras: se espera un número entero";
        QTest::newRow("no output named") << QStringList{"pdf", "--serie", "1", "--tiras", "1-2"} << "Falta --salida.";
        QTest::newRow("unknown command") << QStringList{"borrar"} << "Orden desconocida \"borrar\"";
        QTest::newRow("missing store") << QStringList{"lista", "--base", "MISSING/zovev.db"} << "No existe la Base de Datos";
        // A new series goes only into a hall's store that is there already.
        QTest::newRow("new series, store missing")
            << QStringList{"nueva", "--tiras", "2", "--base", "otra.db"} << "No existe la Base de Datos otra.db.";
        // /dev/null exists, so this row gets past a plain check for the file and must be refused
        // for what it holds.
        QTest::newRow("new series, not a store")
            << QStringList{"nueva", "--tiras", "2", "--base", "/dev/null"} << "/dev/null no es una Base de Datos de la sala.";
        // A name as the "Cartones" window takes it: 60 characters at most.
        QTest::newRow("name too long") << QStringList{"nueva", "--tiras", "2", "--nombre", QString(61, QLatin1Char('N'))}
                                       << "--nombre: el nombre de una serie tiene hasta 60 caracteres, no 61.";
        QTest::newRow("name of 9999 characters")
            << QStringList{"nueva", "--tiras", "2", "--nombre", QString(9999, QLatin1Char('N'))}
            << "--nombre: el nombre de una serie tiene hasta 60 caracteres, no 9999.";
        // Esc [2J clears a terminal's screen, so the refusal must quote it as the visible text
        // \x1b[2J and not send it back raw.
        QTest::newRow("name with a terminal's escape")
            << QStringList{"nueva", "--tiras", "2", "--nombre", QString::fromUtf8("Navidad\x1b[2J")}
            << "--nombre: el nombre de una serie no puede llevar caracteres de control (\"Navidad\\x1b[2J\").";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        ProgramFolder folder;
        // The rows count on this series: number 1, strips 1 to 5.
        QCOMPARE(folder.run({QStringLiteral("nueva"), QStringLiteral("--tiras"), QStringLiteral("5")}).status, 0);
        // Read after the series is made, so the comparison at the end sees only what the refused
        // command did.
        const QByteArray store = FileBytes(folder.storePath());
        const QString out = folder.dir.filePath(QStringLiteral("salida"));
        for (QString &argument : arguments) {
            argument.replace(QLatin1String("OUT"), out);
            argument.replace(QLatin1String("MISSING"), folder.dir.filePath(QStringLiteral("no-hay")));
        }
        const Outcome outcome = folder.run(arguments);
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        // Only plain files at the top are listed, so the folders db and user do not count, while
        // an output file "salida" would.
        QCOMPARE(QDir(folder.dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("zovev-cartones")});
        QCOMPARE(FileBytes(folder.storePath()), store);
    }

    // A name of the longest length is taken whole; the list shows a name's
    // control characters (an older tool took them) as their codes, so none
    // reaches the terminal, and a right-to-left override as its code too.
    void seriesNames()
    {
        ProgramFolder folder;
        // Ñ takes two bytes in UTF-8, so this name is 60 characters but 120 bytes: a limit counted
        // in bytes would refuse it.
        const QString longest(60, QChar(0x00D1));
        QCOMPARE(folder.run({QStringLiteral("nueva"), QStringLiteral("--tiras"), QStringLiteral("2"),
                             QStringLiteral("--nombre"), longest})
                     .status,
                 0);
        QCOMPARE(folder.run({QStringLiteral("nueva"), QStringLiteral("--tiras"), QStringLiteral("2")}).status, 0);
        {
            // The tool refuses such a name, so it is written straight into the store. The block
            // ends the query and the store before the tool reads the file.
            GameStore store(QStringLiteral("cartones-names"));
            QVERIFY(store.connect(folder.storePath()));
            QSqlQuery query(store.connection().database());
            QVERIFY(query.prepare(QStringLiteral("UPDATE series SET nombre = ? WHERE serie = 2")));
            // An UPDATE that matches no row also succeeds; the search for the name in the list
            // below is what shows that series 2 was changed.
            query.addBindValue(QString::fromUtf8("\x1b[31mRojo\u202E\x07"));
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        const Outcome list = folder.run({QStringLiteral("lista")});
        QCOMPARE(list.status, 0);
        QVERIFY2(list.out.contains(longest), qPrintable(list.out));
        QVERIFY2(list.out.contains(QLatin1String("\\x1b[31mRojo\\u202e\\x07")), qPrintable(list.out));
        // Newline is the one character below the blank that may appear; DEL and U+202E lie above
        // it and are ruled out by name.
        for (const QChar c : list.out)
            QVERIFY2(c == QLatin1Char('\n') || (c >= QLatin1Char(' ') && c != QChar(0x7f) && c != QChar(0x202E)),
                     qPrintable(QStringLiteral("U+%1 reached the terminal").arg(int(c.unicode()), 4, 16, QLatin1Char('0'))));
    }

    // On a disk that takes nothing more, and on one that takes only part of
    // the file: status 1, a message naming the file with the system's words,
    // and the file of that name as it was (here an earlier one), nothing new
    // beside it.
    void fullDisk_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("room");
        // `room` is in bytes. The partial sizes must stay below the size of the file for five
        // strips, or the write would succeed and the row would fail.
        QTest::newRow("CSV, disk full") << "csv" << 0;
        QTest::newRow("CSV, room for part of it") << "csv" << 512;
        QTest::newRow("PDF, disk full") << "pdf" << 0;
        QTest::newRow("PDF, room for part of it") << "pdf" << 2048;
    }
    void fullDisk()
    {
        QFETCH(QString, command);
        QFETCH(int, room);
        ProgramFolder folder;
        // Made without a limit, because `room` would hold for the store's file as well.
        QCOMPARE(folder.run({QStringLiteral("nueva"), QStringLiteral("--tiras"), QStringLiteral("5")}).status, 0);
        const QByteArray store = FileBytes(folder.storePath());
        // The command doubles as the file's extension: tiras.csv or tiras.pdf.
        const QString out = folder.dir.filePath(QStringLiteral("tiras.") + command);
        {
            // The block closes the file, so its text is on disk before the tool runs.
            QFile earlier(out);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("las tiras de antes");
        }
        // Hidden files are listed too, so a temporary file left under a dotted name would show.
        const QStringList before = QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden);
        const Outcome outcome = folder.run({command, QStringLiteral("--serie"), QStringLiteral("1"), QStringLiteral("--tiras"),
                                            QStringLiteral("1-5"), QStringLiteral("--salida"), out},
                                           room);
        QCOMPARE(outcome.status, 1);
        // The check stops at the bracket, because the system's words after it can differ with the
        // language.
        QVERIFY2(outcome.err.contains(QStringLiteral("No se pudo escribir %1 (").arg(out)), qPrintable(outcome.err));
        QCOMPARE(FileBytes(out), QByteArray("las tiras de antes"));
        QCOMPARE(QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden), before);
        QCOMPARE(FileBytes(folder.storePath()), store);
    }

    // A store named with --base is the one used: the program folder's is not touched.
    void otherStore()
    {
        ProgramFolder folder;
        const QByteArray store = FileBytes(folder.storePath());
        const QString other = folder.dir.filePath(QStringLiteral("db/otra.db"));
        // A copy of the empty store's file serves as a second store.
        QVERIFY(QFile::copy(folder.storePath(), other));
        // --base stands before the command here and after it in the last call; both places must
        // work.
        const Outcome made = folder.run({QStringLiteral("--base"), other, QStringLiteral("nueva"), QStringLiteral("--tiras"), QStringLiteral("2")});
        QCOMPARE(made.status, 0);
        QCOMPARE(folder.run({QStringLiteral("lista")}).out.trimmed(), QStringLiteral("No hay series."));
        // Two strips make 12 cards, and the five blanks before the 2 keep that 12 from matching.
        QVERIFY(folder.run({QStringLiteral("lista"), QStringLiteral("--base"), other}).out.contains(QLatin1String("     2")));
        QCOMPARE(FileBytes(folder.storePath()), store);
    }
};

QTEST_MAIN(TestCartones)
#include "tst_cartones.moc"
