#include "announcer.h"
#include "programfolder.h"
#include "wavefile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace zq;

namespace {

QString makeVoiceScript()
{
    return qEnvironmentVariable("ZQ_SOURCE_DIR") + "/assets/son/make_voice.sh";
}

int runMakeVoice(const QString &catalogue, const QString &outdir, QString *errors = nullptr)
{
    QProcess sh;
    sh.start("sh", {makeVoiceScript(), catalogue, outdir});
    if (!sh.waitForFinished(120000))
        return -1;
    if (errors)
        *errors = QString::fromLocal8Bit(sh.readAllStandardError());
    return sh.exitStatus() == QProcess::NormalExit ? sh.exitCode() : -1;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file the program can play: a RIFF/WAVE header whose size matches the
// file, and at least a tenth of a second of samples.
void verifyVoiceFile(const QString &path)
{
    const QByteArray bytes = readFile(path);
    QVERIFY2(bytes.size() > 44, qPrintable(path + " is missing or empty"));
    QCOMPARE(bytes.left(4), QByteArray("RIFF"));
    QCOMPARE(bytes.mid(8, 4), QByteArray("WAVE"));
    QCOMPARE(qint64(qFromLittleEndian<quint32>(bytes.constData() + 4)) + 8, qint64(bytes.size()));
    const WaveClip clip = DecodeWave(bytes);
    QVERIFY2(clip.isPlayable(), qPrintable(path));
    QVERIFY2(clip.format.durationForBytes(clip.samples.size()) >= 100000, qPrintable(path));
}

} // namespace

class TestVoiceFiles : public QObject
{
    Q_OBJECT
private slots:
    void buildLaysOutEverySound()
    {
        const QString ruta = qEnvironmentVariable("ZQ_PROGRAM_DIR") + QDir::separator();
        for (const QString &name : SoundCatalogue()) {
            verifyVoiceFile(InFolder(ruta, name));
            if (QTest::currentTestFailed())
                return;
        }
    }

    void hallRecordingsAreKept()
    {
        // A hall's own recording of "siete" stays; the missing and the
        // cut-off (empty) files are spoken.
        QTemporaryDir dir;
        const QString catalogue = dir.filePath("catalogue.txt");
        writeFile(catalogue, "# voz\n7.wav siete\r\n  comenzamos.wav  Comenzamos\n\nhay_linea.wav Hay línea");
        const QString son = dir.filePath("son");
        QDir().mkpath(son);
        const QByteArray own = "RIFF recording of the hall";
        writeFile(son + "/7.wav", own);
        writeFile(son + "/comenzamos.wav", QByteArray());

        QString errors;
        QCOMPARE(runMakeVoice(catalogue, son, &errors), 0);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        QCOMPARE(readFile(son + "/7.wav"), own);
        verifyVoiceFile(son + "/comenzamos.wav");
        verifyVoiceFile(son + "/hay_linea.wav");
        QCOMPARE(QDir(son).entryList(QDir::Files | QDir::Hidden).size(), 3);

        // A second run has nothing to do and changes nothing.
        const QByteArray made = readFile(son + "/hay_linea.wav");
        QCOMPARE(runMakeVoice(catalogue, son), 0);
        QCOMPARE(readFile(son + "/hay_linea.wav"), made);
        QCOMPARE(readFile(son + "/7.wav"), own);
    }

    void badCatalogueLinesStopTheRun_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("climbs out of the folder") << QByteArray("../7.wav siete") << "not a plain file name";
        QTest::newRow("sub-folder") << QByteArray("son/7.wav siete") << "not a plain file name";
        QTest::newRow("hidden") << QByteArray(".7.wav siete") << "not a plain file name";
        QTest::newRow("not a WAV") << QByteArray("7.mp3 siete") << "does not end in .wav";
        QTest::newRow("nothing to say") << QByteArray("7.wav") << "no text to say";
    }
    void badCatalogueLinesStopTheRun()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, complaint);
        QTemporaryDir dir;
        const QString catalogue = dir.filePath("catalogue.txt");
        writeFile(catalogue, "1.wav uno\n" + line + "\n");
        QDir().mkpath(dir.filePath("out/son"));
        QString errors;
        QVERIFY(runMakeVoice(catalogue, dir.filePath("out/son"), &errors) > 0);
        QVERIFY2(errors.contains(complaint), qPrintable(errors));
        QVERIFY2(errors.contains(":2:"), qPrintable(errors)); // names the line
        QVERIFY(!QFile::exists(dir.filePath("out/7.wav")));
        QVERIFY(!QFile::exists(dir.filePath("out/son/7.mp3")));
    }
};

QTEST_GUILESS_MAIN(TestVoiceFiles)
#include "tst_voicefiles.moc"
