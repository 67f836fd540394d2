#include "announcer/announcer.h"
#include "common/programfolder.h"
#include "announcer/wavefile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>

using namespace zq;

namespace {

QString MakeVoiceScript()
{
    return qEnvironmentVariable("ZQ_SOURCE_DIR") + "/assets/son/make_voice.sh";
}

int RunMakeVoice(const QString &catalogue, const QString &outdir, QString *errors = nullptr)
{
    QProcess sh;
    sh.start("sh", {MakeVoiceScript(), catalogue, outdir});
    if (!sh.waitForFinished(120000))
        return -1;
    if (errors)
        *errors = QString::fromLocal8Bit(sh.readAllStandardError());
    return sh.exitStatus() == QProcess::NormalExit ? sh.exitCode() : -1;
}

void WriteFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file the program can play: a RIFF/WAVE header whose size matches the
// file, and at least a tenth of a second of samples.
void VerifyVoiceFile(const QString &path)
{
    const QByteArray bytes = ReadFile(path);
    QVERIFY2(bytes.size() > 44, qPrintable(path + " is missing or empty"));
    QCOMPARE(bytes.left(4), QByteArray("RIFF"));
    QCOMPARE(bytes.mid(8, 4), QByteArray("WAVE"));
    QCOMPARE(qint64(qFromLittleEndian<quint32>(bytes.constData() + 4)) + 8, qint64(bytes.size()));
    const WaveClip clip = DecodeWave(bytes);
    QVERIFY2(clip.isPlayable(), qPrintable(path));
    QVERIFY2(clip.format.durationForBytes(qint32(clip.samples.size())) >= 100000, qPrintable(path));
}

// What a hall hears of one voice file.
struct Loudness
{
    double rmsDb = 0;  // of the whole file, against full scale
    double peakDb = 0;
    double leadMs = 0; // before the first sample louder than -40 dBFS
};

Loudness Measure(const WaveClip &clip)
{
    const auto *samples = reinterpret_cast<const qint16 *>(clip.samples.constData());
    const qsizetype count = clip.samples.size() / 2;
    double sum = 0;
    int peak = 0;
    qsizetype lead = -1;
    for (qsizetype i = 0; i < count; ++i) {
        const int s = std::abs(int(samples[i]));
        sum += double(s) * s;
        peak = std::max(peak, s);
        if (lead < 0 && s > 328)
            lead = i;
    }
    Loudness l;
    l.rmsDb = 20 * std::log10(std::sqrt(sum / double(std::max<qsizetype>(1, count))) / 32768);
    l.peakDb = 20 * std::log10(std::max(1, peak) / 32768.0);
    l.leadMs = double(std::max<qsizetype>(0, lead)) * 1000.0 / clip.format.sampleRate();
    return l;
}

// One voice file as the build makes it: 22050 Hz mono 16-bit PCM, peaks
// between -10 dBFS and -1 dBFS, at most 50 ms before the word.
void VerifyEvenFile(const QString &path, Loudness *measured)
{
    const WaveClip clip = DecodeWave(ReadFile(path));
    QVERIFY2(clip.isPlayable(), qPrintable(path));
    QCOMPARE(clip.format.sampleRate(), 22050);
    QCOMPARE(clip.format.channelCount(), 1);
    QCOMPARE(clip.format.sampleFormat(), AudioFormat::Int16);
    *measured = Measure(clip);
    QVERIFY2(measured->peakDb <= -1.0 && measured->peakDb >= -10.0,
             qPrintable(QStringLiteral("%1: peaks at %2 dBFS").arg(path).arg(measured->peakDb)));
    QVERIFY2(measured->leadMs <= 50,
             qPrintable(QStringLiteral("%1: %2 ms before the word").arg(path).arg(measured->leadMs)));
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
            VerifyVoiceFile(InFolder(ruta, name));
            if (QTest::currentTestFailed())
                return;
        }
    }

    void buildVoiceIsEven()
    {
        // Every number and every event sound equally loud in the hall: the
        // files the build made are within 1 dB of each other in RMS.
        const QString ruta = qEnvironmentVariable("ZQ_PROGRAM_DIR") + QDir::separator();
        const QString list = InFolder(ruta, "son\\.made");
        const QByteArray made = ReadFile(list);
        QVERIFY2(made.startsWith("recipe "), qPrintable(list + " does not list the files the build made"));
        double quietest = 0, loudest = -200;
        QString quiet, loud;
        int checked = 0;
        for (const QString &name : SoundCatalogue()) {
            const QString file = InFolder(ruta, name);
            const QByteArray fileName = QFileInfo(file).fileName().toLatin1();
            if (!made.contains("\n" + fileName + ' ')) {
                qInfo("%s is not the build's: left out", fileName.constData());
                continue;
            }
            Loudness l;
            VerifyEvenFile(file, &l);
            if (QTest::currentTestFailed())
                return;
            ++checked;
            if (l.rmsDb < quietest || checked == 1)
                quietest = l.rmsDb, quiet = name;
            if (l.rmsDb > loudest)
                loudest = l.rmsDb, loud = name;
        }
        QVERIFY2(checked > 0, "the build made none of the voice files");
        QVERIFY2(loudest - quietest <= 1.0, qPrintable(QStringLiteral("%1 at %2 dB, %3 at %4 dB RMS")
                                                           .arg(quiet).arg(quietest).arg(loud).arg(loudest)));
    }

    void voiceOfAnEarlierBuildIsMadeEven()
    {
        // A folder made before the voice was evened out holds espeak-ng's own
        // output and no list: those files are made again, evenly; the hall's
        // recording beside them stays as it is.
        QTemporaryDir dir;
        const QString catalogue = dir.filePath("catalogue.txt");
        WriteFile(catalogue, "1.wav uno\n2.wav dos\n3.wav tres\n");
        const QString son = dir.filePath("son");
        QDir().mkpath(son);
        QProcess espeak;
        espeak.start("espeak-ng", {"-v", "es-419", "-w", son + "/1.wav", "uno"});
        QVERIFY(espeak.waitForFinished(120000));
        QCOMPARE(espeak.exitCode(), 0);
        const QByteArray earlier = ReadFile(son + "/1.wav");
        const QByteArray own = "RIFF recording of the hall";
        WriteFile(son + "/2.wav", own);

        QString errors;
        QCOMPARE(RunMakeVoice(catalogue, son, &errors), 0);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        QVERIFY(ReadFile(son + "/1.wav") != earlier);
        QCOMPARE(ReadFile(son + "/2.wav"), own);
        Loudness one, three;
        VerifyEvenFile(son + "/1.wav", &one);
        VerifyEvenFile(son + "/3.wav", &three);
        QVERIFY(std::abs(one.rmsDb - three.rmsDb) <= 1.0);

        // The hall replaces a file the build made: it is the hall's from then on.
        const QByteArray replaced = "RIFF another recording of the hall";
        WriteFile(son + "/3.wav", replaced);
        QCOMPARE(RunMakeVoice(catalogue, son), 0);
        QCOMPARE(ReadFile(son + "/3.wav"), replaced);
        QCOMPARE(ReadFile(son + "/2.wav"), own);
    }

    void hallRecordingsAreKept()
    {
        // A hall's own recording of "siete" stays; the missing and the
        // cut-off (empty) files are spoken.
        QTemporaryDir dir;
        const QString catalogue = dir.filePath("catalogue.txt");
        WriteFile(catalogue, "# voz\n7.wav siete\r\n  comenzamos.wav  Comenzamos\n\nhay_linea.wav Hay línea");
        const QString son = dir.filePath("son");
        QDir().mkpath(son);
        const QByteArray own = "RIFF recording of the hall";
        WriteFile(son + "/7.wav", own);
        WriteFile(son + "/comenzamos.wav", QByteArray());

        QString errors;
        QCOMPARE(RunMakeVoice(catalogue, son, &errors), 0);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        QCOMPARE(ReadFile(son + "/7.wav"), own);
        VerifyVoiceFile(son + "/comenzamos.wav");
        VerifyVoiceFile(son + "/hay_linea.wav");
        // The three sounds and the list of the files the script made; nothing
        // half-made is left behind.
        QCOMPARE(QDir(son).entryList(QDir::Files | QDir::Hidden).size(), 4);
        QVERIFY(QFile::exists(son + "/.made"));

        // A second run has nothing to do and changes nothing.
        const QByteArray made = ReadFile(son + "/hay_linea.wav");
        QCOMPARE(RunMakeVoice(catalogue, son), 0);
        QCOMPARE(ReadFile(son + "/hay_linea.wav"), made);
        QCOMPARE(ReadFile(son + "/7.wav"), own);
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
        WriteFile(catalogue, "1.wav uno\n" + line + "\n");
        QDir().mkpath(dir.filePath("out/son"));
        QString errors;
        QVERIFY(RunMakeVoice(catalogue, dir.filePath("out/son"), &errors) > 0);
        QVERIFY2(errors.contains(complaint), qPrintable(errors));
        QVERIFY2(errors.contains(":2:"), qPrintable(errors)); // names the line
        QVERIFY(!QFile::exists(dir.filePath("out/7.wav")));
        QVERIFY(!QFile::exists(dir.filePath("out/son/7.mp3")));
    }
};

QTEST_GUILESS_MAIN(TestVoiceFiles)
#include "tst_voicefiles.moc"
