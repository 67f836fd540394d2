/*
 * Checks which path the Announcer hands to its sound output for a ball number or an event, and
 * that the sound catalogue, the voice's source list and the built program folder agree on the file
 * names. Nothing is heard: RecordingOutput takes the place of the real output and keeps the paths
 * for comparison. The table-driven slots use made-up folders, since no file is opened there. The
 * last two slots read real files, so ZQ_SOURCE_DIR and ZQ_PROGRAM_DIR must be set in the
 * environment.
 */
#include "announcer/announcer.h"
#include "common/programfolder.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtTest>

using namespace zq;

namespace {

// Records the paths it is asked to play, in order.
class RecordingOutput : public SoundOutput
{
public:
    void play(const QString &path) override { played << path; }
    QStringList played;
};

// Lets the expected paths be written with "/" once: on Windows the slashes become "\", elsewhere
// the text is unchanged.
QString Native(const QString &slashed) { return QDir::toNativeSeparators(slashed); }

} // namespace

class TestAnnouncer : public QObject
{
    Q_OBJECT
private slots:
    void numberSounds_data()
    {
        QTest::addColumn<int>("ball");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        // The name keeps its backslash on every platform, while the path is compared in the
        // platform's own form. Ball 7 must give "7.wav", not "07.wav".
        QTest::newRow("1") << 1 << "son\\1.wav" << "/opt/zovev-quelva/son/1.wav";
        QTest::newRow("7, no leading zero") << 7 << "son\\7.wav" << "/opt/zovev-quelva/son/7.wav";
        QTest::newRow("9") << 9 << "son\\9.wav" << "/opt/zovev-quelva/son/9.wav";
        QTest::newRow("10") << 10 << "son\\10.wav" << "/opt/zovev-quelva/son/10.wav";
        QTest::newRow("11") << 11 << "son\\11.wav" << "/opt/zovev-quelva/son/11.wav";
        QTest::newRow("77") << 77 << "son\\77.wav" << "/opt/zovev-quelva/son/77.wav";
        QTest::newRow("90") << 90 << "son\\90.wav" << "/opt/zovev-quelva/son/90.wav";
    }
    void numberSounds()
    {
        QFETCH(int, ball);
        QFETCH(QString, name);
        QFETCH(QString, path);
        RecordingOutput output;
        Announcer announcer(output);
        QString wav = QStringLiteral("son\\55.wav"); // left over from the ball before
        // The column is an int, so the ball is narrowed for the call; the largest row, 90, fits.
        // The stale "son\55.wav" must be replaced, not appended to or kept.
        announcer.AnnounceNumber("/opt/zovev-quelva/", std::uint8_t(ball), wav);
        QCOMPARE(wav, name);
        QCOMPARE(output.played, QStringList{Native(path)});
    }

    void eventSounds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("comenzamos") << sounds::Comenzamos << "comenzamos.wav";
        QTest::newRow("hay_linea") << sounds::HayLinea << "hay_linea.wav";
        QTest::newRow("confirma_linea") << sounds::ConfirmaLinea << "confirma_linea.wav";
        QTest::newRow("sigue_zovev") << sounds::SigueZovev << "sigue_zovev.wav";
        QTest::newRow("no_gana") << sounds::NoGana << "no_gana.wav";
        QTest::newRow("hay_zovev") << sounds::HayZovev << "hay_zovev.wav";
        QTest::newRow("confirma_zovev") << sounds::ConfirmaZovev << "confirma_zovev.wav";
        QTest::newRow("finalizado") << sounds::Finalizado << "finalizado.wav";
    }
    void eventSounds()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        RecordingOutput output;
        Announcer announcer(output);
        announcer.PlayAnnouncement("/srv/bingo hall/zq/", name);
        // The space in the folder's name must reach the output as it is, neither escaped nor cut.
        QCOMPARE(output.played, QStringList{"/srv/bingo hall/zq/" + Native("son/" + file)});
    }

    void eachCallPlaysOnce()
    {
        // The announcer neither queues nor repeats: one call, one sound, in order.
        RecordingOutput output;
        Announcer announcer(output);
        QString wav;
        announcer.PlayAnnouncement("/zq/", sounds::HayLinea);
        announcer.PlayAnnouncement("/zq/", sounds::NoGana);
        announcer.AnnounceNumber("/zq/", 3, wav);
        announcer.AnnounceNumber("/zq/", 3, wav);
        // The outer parentheses keep the macro from taking the commas of the list as separators
        // between its arguments.
        QCOMPARE(output.played, (QStringList{Native("/zq/son/hay_linea.wav"), Native("/zq/son/no_gana.wav"),
                                             Native("/zq/son/3.wav"), Native("/zq/son/3.wav")}));
    }

    void catalogue()
    {
        const QStringList names = SoundCatalogue();
        // 98 is the 90 balls plus the 8 events looked up below; a set of the same size shows that
        // no name is listed twice.
        QCOMPARE(names.size(), 98);
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 98);
        for (int ball = 1; ball <= 90; ++ball)
            QVERIFY2(names.contains(NumberSoundName(ball)), qPrintable(NumberSoundName(ball)));
        for (const char *event : {sounds::Comenzamos, sounds::HayLinea, sounds::ConfirmaLinea,
                                  sounds::SigueZovev, sounds::NoGana, sounds::HayZovev,
                                  sounds::ConfirmaZovev, sounds::Finalizado})
            QVERIFY2(names.contains(QLatin1String(event)), event);
        // After both levels of escaping the pattern asks for one real backslash behind "son".
        // Capitals, spaces and accents fail, so a name means the same file whether or not the file
        // system tells case apart.
        static const QRegularExpression form(QStringLiteral("^son\\\\[a-z0-9_]+\\.wav$"));
        for (const QString &name : names)
            QVERIFY2(form.match(name).hasMatch(), qPrintable(name));
    }

    void voiceSourceListsTheCatalogue()
    {
        // The voice is made from assets/son/catalogue.txt: it must name
        // exactly the files the program plays, each with something to say.
        QFile file(qEnvironmentVariable("ZQ_SOURCE_DIR") + "/assets/son/catalogue.txt");
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
        QStringList listed;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            // The line is trimmed, so a name with no text after it holds no white space and gives
            // -1. For "7.wav siete" the gap is 5 and "son\7.wav" is listed.
            const qsizetype gap = line.indexOf(QRegularExpression("\\s"));
            QVERIFY2(gap > 0, qPrintable("no text in: " + line));
            listed << "son\\" + line.left(gap);
        }
        QStringList expected = SoundCatalogue();
        // The source list may be in any order. Comparing sorted lists, not sets, also catches a
        // file named twice.
        expected.sort();
        listed.sort();
        QCOMPARE(listed, expected);
    }

    void pathIgnoresWorkingDirectory()
    {
        // The built voice is found from the program folder wherever the
        // program was started from.
        const QString ruta = qEnvironmentVariable("ZQ_PROGRAM_DIR") + QDir::separator();
        QVERIFY(QDir::isAbsolutePath(ruta));
        // Kept so that the folder can be restored before `elsewhere` is deleted at the end of the
        // slot.
        const QString cwd = QDir::currentPath();
        QTemporaryDir elsewhere;
        QVERIFY(QDir::setCurrent(elsewhere.path()));

        RecordingOutput output;
        Announcer announcer(output);
        QString wav;
        announcer.AnnounceNumber(ruta, 42, wav);
        announcer.PlayAnnouncement(ruta, sounds::Finalizado);
        // Goes back before the checks: a failed one returns from the slot at once and would leave
        // the process in a deleted folder.
        QDir::setCurrent(cwd);

        // Without this count, the loop below would pass on an empty list.
        QCOMPARE(output.played.size(), 2);
        for (const QString &path : output.played) {
            QVERIFY2(path.startsWith(ruta), qPrintable(path));
            QVERIFY2(QFileInfo(path).isFile(), qPrintable(path + " is not in the program folder"));
        }
    }
};

QTEST_GUILESS_MAIN(TestAnnouncer)
#include "tst_announcer.moc"
