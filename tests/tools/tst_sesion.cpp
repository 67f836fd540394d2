// zovev-sesion as the hall's manager runs it: the acta of a past session from
// a store with a small evening, and the mistakes it refuses, which leave the
// store as it was and write nothing.

#include "fulldisk.h"
#include "session/sessionacta.h"
#include "session/sessionfixture.h"
#include "toolprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace zq;
using namespace zq::test;

namespace {

// The locale for building the expected CSV. It must agree with the LC_ALL that run() gives the
// tool, or the two would differ in cell separators and decimal marks.
const QLocale Spanish(QLocale::Spanish, QLocale::Spain);

// A store with the small evening of two sessions on 2026-12-15.
struct Evening
{
    // The members are built before this body runs, so the temporary folder already exists when
    // storePath() names a file in it. The store object is local: it is gone when the constructor
    // returns, before a test reads the file's bytes or starts the tool on it.
    Evening()
    {
        GameStore store(QStringLiteral("tst_sesion"));
        store.connect(storePath());
        KeepSmallEvening(store);
        // Session 1's acta, read through the library, is what actaOfTheDay compares the tool's CSV
        // with.
        acta = SessionActa(store, 1);
    }
    QString storePath() const { return dir.filePath(QStringLiteral("zovev.db")); }
    QString file(const char *name) const { return dir.filePath(QLatin1String(name)); }

    // `room`: the most the tool may write to any file, as on a full disk; -1 for no limit.
    Outcome run(QStringList arguments, bool withBase = true, off_t room = -1) const
    {
        // refusals() passes false when its row brings a --base of its own, so that the tool gets
        // the option once.
        if (withBase)
            arguments << QStringLiteral("--base") << storePath();
        // Starts empty instead of copying the tester's environment, so the settings inserted below
        // are the only ones in it and the expected texts do not depend on the machine's language.
        QProcessEnvironment environment;
        // A hall set up in Spanish: ";" between cells and "," in amounts.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("es_ES.UTF-8"));
        // A subfolder of the test's own folder keeps the tool away from the tester's data. The
        // folder listings in the tests ask for files only, so this folder would not upset them.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("user")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        std::function<void()> childSetUp;
        // Zero is a real limit, a disk that takes nothing, which is why "no limit" is -1. Without
        // a limit the function stays empty.
        if (room >= 0)
            childSetUp = [room] { zq::testing::FileSizeLimit::applyInChild(room); };
        // ZQ_PROGRAM_DIR has to be set by whoever starts the test. Unset, it reads as an empty
        // string and the path becomes "/zovev-sesion".
        return RunTool(qEnvironmentVariable("ZQ_PROGRAM_DIR") + QStringLiteral("/zovev-sesion"), arguments, dir.path(),
                       environment, childSetUp);
    }

    // Removed with everything in it when the Evening goes, so the files of one test or data row
    // are never seen by the next.
    QTemporaryDir dir;
    QTemporaryDir runtime; // the session's runtime folder Qt asks for, its own user's alone
    evening::Acta acta;
};

} // namespace

class TestSesion : public QObject
{
    Q_OBJECT
private slots:
    // The acta as CSV and PDF files, and on the standard output; the store
    // is only read.
    void actaOfTheDay()
    {
        Evening evening;
        // Taken before the first run and compared after the last, so it covers both the run that
        // writes files and the one that prints.
        const QByteArray store = FileBytes(evening.storePath());
        const Outcome written = evening.run({QStringLiteral("acta"), QStringLiteral("--fecha"), QStringLiteral("2026-12-15"),
                                             QStringLiteral("--sesion"), QStringLiteral("1"), QStringLiteral("--csv"),
                                             evening.file("acta.csv"), QStringLiteral("--pdf"), evening.file("acta.pdf")});
        // Compared before the status, so that a failed run reports the tool's own message and not
        // just a number.
        QCOMPARE(written.err, QString());
        QCOMPARE(written.status, 0);
        QCOMPARE(written.out, QStringLiteral("Acta de la sesión 1 (15/12/2026 19:30, 2 juegos)\n"));
        const QByteArray csv = FileBytes(evening.file("acta.csv"));
        QCOMPARE(csv, evening::ActaCsv(evening.acta, Spanish));
        // The comparison above takes its expected text from the library; these figures are written
        // out by hand, so a wrong sum in ActaCsv itself would show here. The line ends on both
        // sides make it match a whole line.
        QVERIFY(csv.contains("\r\nTOTAL;2;150;250,00;50,00;175,50;9,50;99,99;15,00\r\n"));
        QVERIFY(FileBytes(evening.file("acta.pdf")).startsWith("%PDF-"));

        // With neither --csv nor --pdf the acta itself goes to the standard output, in place of
        // the one-line summary.
        const Outcome printed = evening.run({QStringLiteral("acta"), QStringLiteral("--fecha"), QStringLiteral("2026-12-15"),
                                             QStringLiteral("--sesion"), QStringLiteral("2")});
        QCOMPARE(printed.status, 0);
        const QStringList lines = printed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Guards the at(1) below, which would be out of range if the tool printed a single line.
        QVERIFY2(lines.size() > 2, qPrintable(printed.out));
        // The sixth cell is empty and still keeps its place between two separators. The date is in
        // ISO form here, unlike the 15/12/2026 of the summary.
        QCOMPARE(lines.at(1), QStringLiteral("ACTA;Sala Ñandú;2;2026-12-15;23:40;;Luis"));
        QCOMPARE(FileBytes(evening.storePath()), store);
    }

    // Each row gives the arguments and the start of the message expected on the error output. Rows
    // without --base get the small evening's store from run().
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString acta = QStringLiteral("acta");
        const QString fecha = QStringLiteral("--fecha");
        const QString day = QStringLiteral("2026-12-15");
        QTest::newRow("no command") << QStringList{fecha, day} << "Falta la orden: acta.";
        QTest::newRow("unknown command") << QStringList{QStringLiteral("informe"), fecha, day}
                                         << "Orden desconocida \"informe\": se espera acta.";
        QTest::newRow("no date") << QStringList{acta} << "Falta --fecha.";
        // The form is right but February has no 30th, so checking the pattern alone would let it
        // through.
        QTest::newRow("impossible date") << QStringList{acta, fecha, QStringLiteral("2026-02-30")}
                                         << "--fecha: se espera una fecha AAAA-MM-DD, como 2026-12-15, no \"2026-02-30\".";
        QTest::newRow("date day first") << QStringList{acta, fecha, QStringLiteral("15/12/2026")}
                                        << "--fecha: se espera una fecha AAAA-MM-DD, como 2026-12-15, no \"15/12/2026\".";
        QTest::newRow("no session that day") << QStringList{acta, fecha, QStringLiteral("2026-12-14")}
                                             << "No hubo ninguna sesión el 2026-12-14.";
        QTest::newRow("two sessions that day") << QStringList{acta, fecha, day}
                                               << "El 2026-12-15 hubo 2 sesiones (1, 2): indique cuál con --sesion.";
        // Session 1 exists, but a session number does not override the date: the two have to
        // agree.
        QTest::newRow("session of another day")
            << QStringList{acta, fecha, QStringLiteral("2026-12-16"), QStringLiteral("--sesion"), QStringLiteral("1")}
            << "La sesión 1 se abrió el 2026-12-15, no el 2026-12-16.";
        QTest::newRow("no such session") << QStringList{acta, fecha, day, QStringLiteral("--sesion"), QStringLiteral("9")}
                                         << "No existe la sesión 9.";
        QTest::newRow("session not a number")
            << QStringList{acta, fecha, day, QStringLiteral("--sesion"), QStringLiteral("uno")}
            << "--sesion: se espera el número de una sesión (1 o más), no \"uno\".";
        QTest::newRow("missing store")
            << QStringList{acta, fecha, day, QStringLiteral("--base"), QStringLiteral("/nonexistent/zovev.db")}
            << "No existe la Base de Datos /nonexistent/zovev.db.";
        // Date and session are good, so only the writing fails. The expected text stops at the
        // bracket because the system's reason follows it, and its wording varies.
        QTest::newRow("file that cannot be written")
            << QStringList{acta, fecha, day, QStringLiteral("--sesion"), QStringLiteral("1"), QStringLiteral("--csv"),
                           QStringLiteral("/nonexistent/acta.csv")}
            << "No se pudo escribir /nonexistent/acta.csv (";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        Evening evening;
        const QByteArray store = FileBytes(evening.storePath());
        const bool ownBase = arguments.contains(QStringLiteral("--base"));
        const Outcome refused = evening.run(arguments, !ownBase);
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.startsWith(message), qPrintable(refused.err));
        QCOMPARE(refused.out, QString());
        QCOMPARE(FileBytes(evening.storePath()), store);
        // The store is the only file left: a refused run leaves no output behind.
        QCOMPARE(QDir(evening.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("zovev.db")});
    }

    // On a disk that takes nothing more, or only part of the file: status 1,
    // the file named with the system's words, no file left in its place.
    void fullDisk_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("room");
        QTest::newRow("CSV, disk full") << "--csv" << 0;
        // The limit has to stay below the size of the finished CSV, or the write would succeed and
        // the status would be 0. The same holds for the 2048 bytes of the PDF row.
        QTest::newRow("CSV, room for part of it") << "--csv" << 100;
        QTest::newRow("PDF, disk full") << "--pdf" << 0;
        QTest::newRow("PDF, room for part of it") << "--pdf" << 2048;
    }
    void fullDisk()
    {
        QFETCH(QString, option);
        QFETCH(int, room);
        Evening evening;
        // One name serves both options, as it is the option that chooses the format.
        const QString path = evening.file("acta.out");
        const Outcome refused = evening.run({QStringLiteral("acta"), QStringLiteral("--fecha"), QStringLiteral("2026-12-15"),
                                             QStringLiteral("--sesion"), QStringLiteral("1"), option, path},
                                            true, room);
        QCOMPARE(refused.status, 1);
        // The system's own words, in whatever language it speaks, in brackets.
        QVERIFY2(refused.err.startsWith(QStringLiteral("No se pudo escribir %1 (").arg(path)) && refused.err.endsWith(").\n"),
                 qPrintable(refused.err));
        // Hidden files are listed too, so a half-written temporary file under a dotted name would
        // also fail the test.
        QCOMPARE(QDir(evening.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zovev.db")});
    }

    // On the standard output the outside's text shows its control characters
    // as their codes; in the file it stays as it was typed.
    void controlCharactersOnTheTerminal()
    {
        Evening evening;
        {
            // The inner block ends this store object's life before the tool opens the same file.
            GameStore store(QStringLiteral("tst_sesion_controls"));
            QVERIFY(store.connect(evening.storePath()));
            // ESC [2J is the terminal sequence that clears the screen. In the literal the hex
            // escape ends at "[", which is no hex digit.
            store.settings().setValue(HallNameKey, QString::fromUtf8("Sala \x1b[2JNorte"));
        }
        const QStringList day{QStringLiteral("acta"), QStringLiteral("--fecha"), QStringLiteral("2026-12-15"),
                              QStringLiteral("--sesion"), QStringLiteral("1")};
        const Outcome printed = evening.run(day);
        QCOMPARE(printed.status, 0);
        // The doubled backslash stands for one: the output holds the four visible characters \x1b
        // where the name has a single control character.
        QVERIFY2(printed.out.contains(QLatin1String("ACTA;Sala \\x1b[2JNorte;1;")), qPrintable(printed.out));
        QVERIFY(!printed.out.contains(QChar(0x1b)));
        QCOMPARE(evening.run(day + QStringList{QStringLiteral("--csv"), evening.file("acta.csv")}).status, 0);
        // Here the single backslash makes the real ESC byte, which the file must keep unchanged.
        QVERIFY(FileBytes(evening.file("acta.csv")).contains("ACTA;Sala \x1b[2JNorte;1;"));
    }
};

// No display is needed: the tool runs as a separate process and the test only looks at its output
// and files.
QTEST_GUILESS_MAIN(TestSesion)
#include "tst_sesion.moc"
