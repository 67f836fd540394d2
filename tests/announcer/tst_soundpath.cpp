// The real sound output heard: QtSoundOutput plays into a private PulseAudio
// server with a null sink, and the sink's monitor is recorded. What the hall
// would hear is then in the recording, sample for sample.

#include "announcer/announcer.h"
#include "common/programfolder.h"
#include "announcer/soundoutput.h"
#include "soundserver.h"
#include "wavebytes.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace zq;
using namespace zq::testing;

namespace {

// Generous: a loaded machine may take seconds before a sound reaches the sink.
constexpr int Ceiling = 60000;

double Ms(qsizetype frames)
{
    return double(frames) * 1000.0 / SoundServer::Rate;
}

} // namespace

class TestSoundPath : public QObject
{
    Q_OBJECT

    SoundServer &server = SoundServer::forThisProgram();
    QTemporaryDir dir;
    QVector<qint16> longTone = Tone(440, 8000);
    QVector<qint16> shortTone = Tone(660, 600);

    QString path(const QString &name) const { return dir.filePath(name); }

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    // Waits, polling the recording, until `done` holds for what has been
    // heard of the clip from frame `from` on; false after the long ceiling.
    bool waitFor(Heard &heard, const QVector<qint16> &clip, qsizetype from,
                 const std::function<bool(const Heard &)> &done)
    {
        return QTest::qWaitFor(
            [&] {
                server.collect();
                heard = FindClip(server.samples(), clip, from);
                return heard.found() && done(heard);
            },
            Ceiling);
    }

    static qsizetype soundingLength(const QVector<qint16> &clip)
    {
        qsizetype last = clip.size();
        while (last > 0 && clip[last - 1] == 0)
            --last;
        return last;
    }

    // Waits until the whole clip, up to its last sounding sample, is heard;
    // an earlier play of it that was cut is passed over.
    bool heardWhole(Heard &heard, const QVector<qint16> &clip, qsizetype from)
    {
        const qsizetype whole = soundingLength(clip);
        return QTest::qWaitFor(
            [&] {
                server.collect();
                heard = FindClip(server.samples(), clip, from);
                while (heard.found() && heard.samples < whole && heard.end < server.frames() - SoundServer::Rate / 2)
                    heard = FindClip(server.samples(), clip, heard.start + 1);
                return heard.found() && heard.samples == whole;
            },
            Ceiling);
    }

    void preload(QtSoundOutput &output, const QStringList &files)
    {
        QSignalSpy spy(&output, &QtSoundOutput::loadFinished);
        output.play(files.first());
        for (const QString &file : files.mid(1))
            output.play(file);
        for (const QString &file : files)
            QTRY_VERIFY_WITH_TIMEOUT(output.isLoaded(file), Ceiling);
    }

private slots:
    void initTestCase()
    {
        // No server, no test: a suite that cannot hear anything must not pass.
        QVERIFY2(server.start(), qPrintable("The sound server for this suite could not be started: " + server.why()));
        QVERIFY2(server.startRecording(), qPrintable("The sink could not be recorded: " + server.why()));
        QCOMPARE(server.defaultSink(), server.sinkName());

        QVERIFY(dir.isValid());
        write("long.wav", WaveFile(longTone));
        write("short.wav", WaveFile(shortTone));
    }

    void announcementsAreHeardWhole()
    {
        // One stream serves ball after ball; each number is heard from its
        // first sample to its last, exactly as the file holds it.
        const QString ruta = qEnvironmentVariable("ZQ_PROGRAM_DIR") + QDir::separator();
        QtSoundOutput output;
        Announcer announcer(output);
        QSignalSpy spy(&output, &QtSoundOutput::loadFinished);
        output.preload(ruta);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), SoundCatalogue().size(), Ceiling);

        QString wav;
        for (int ball : {7, 8, 9, 10, 45, 90}) {
            const QVector<qint16> clip = SinkSamples(InFolder(ruta, NumberSoundName(ball)));
            QVERIFY2(!clip.isEmpty(), qPrintable(NumberSoundName(ball) + " is not in the voice's format"));
            const qsizetype from = server.frames();
            announcer.AnnounceNumber(ruta, std::uint8_t(ball), wav);
            Heard heard;
            QVERIFY2(heardWhole(heard, clip, from), qPrintable(wav + " was not heard whole"));
            QVERIFY2(SilentBetween(server.samples(), from, heard.start), qPrintable(wav));
            if (heard.gaps > 0)
                qInfo("%s: the busy machine broke the sound for %.0f ms", qPrintable(wav), Ms(heard.gaps));
        }
    }

    void newSoundCutsTheOld()
    {
        QtSoundOutput output;
        preload(output, {path("long.wav"), path("short.wav")});
        // The stream is open: the reads above played the short sound already.
        Heard warmUp;
        const qsizetype opened = server.frames();
        output.play(path("short.wav"));
        QVERIFY(heardWhole(warmUp, shortTone, opened));

        // Measured in the sink's own timeline, not by a clock: the first
        // sound's last sample against the second's first. A machine too busy
        // to feed the sound server for a moment can leave silence at the
        // joint, so a joint with silence is tried again, twice at most; the
        // sounds may never overlap, and the first must be cut.
        double between = 0;
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const qsizetype from = server.frames();
            output.play(path("long.wav"));
            Heard first;
            QVERIFY(waitFor(first, longTone, from, [](const Heard &h) { return h.samples > SoundServer::Rate / 5; }));
            output.play(path("short.wav"));
            Heard second;
            QVERIFY2(heardWhole(second, shortTone, first.start), "the second sound was not heard whole");

            const Heard cut = FindClip(server.samples(), longTone, from);
            between = Ms(second.start - cut.end);
            qInfo("the first sound was heard for %.0f ms; the second starts %.1f ms after its last sample",
                  Ms(cut.samples), between);
            QVERIFY2(cut.samples < longTone.size() - SoundServer::Rate, "the first sound was not cut");
            QVERIFY2(cut.end <= second.start, "the two sounds overlap");
            if (between <= 5)
                break;
        }
        QVERIFY2(between <= 5, qPrintable(QStringLiteral("%1 ms of silence between the two").arg(between)));
    }

    void unplayableFileIsSilence_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("not a WAV") << QByteArray(6000, '\x5a') << true;
        QTest::newRow("header cut short") << WaveFile(shortTone).left(30) << true;
        QTest::newRow("another codec")
            << wavebytes::Riff(wavebytes::Chunk("fmt ", wavebytes::FmtBody(0x55, 1, SoundServer::Rate, 16))
                               + wavebytes::Chunk("data", QByteArray(6000, '\x33')))
            << true;
    }
    void unplayableFileIsSilence()
    {
        // A long sound plays; a file that cannot be played is asked for: the
        // long sound stops and the hall hears nothing until the next sound,
        // which plays as usual.
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        const QString bad = path(QStringLiteral("bad-%1.wav").arg(QTest::currentDataTag()));
        if (exists)
            write(QFileInfo(bad).fileName(), content);

        QtSoundOutput output;
        preload(output, {path("long.wav"), path("short.wav")});
        const qsizetype from = server.frames();
        output.play(path("long.wav"));
        Heard first;
        QVERIFY(waitFor(first, longTone, from, [](const Heard &h) { return h.samples > SoundServer::Rate / 5; }));

        QSignalSpy spy(&output, &QtSoundOutput::loadFinished);
        output.play(bad);
        QVERIFY(output.sounding().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, Ceiling);
        QCOMPARE(spy.at(0).at(1).toBool(), false);

        output.play(path("short.wav"));
        Heard next;
        QVERIFY2(heardWhole(next, shortTone, first.start), "the sound after the bad file was not heard");
        const Heard cut = FindClip(server.samples(), longTone, from);
        QVERIFY2(cut.samples < longTone.size() - SoundServer::Rate, "the long sound was not cut");
        QVERIFY2(SilentBetween(server.samples(), cut.end, next.start), "something sounded in place of the bad file");
        QCOMPARE(output.sounding(), path("short.wav"));
    }
};

QTEST_GUILESS_MAIN(TestSoundPath)
#include "tst_soundpath.moc"
