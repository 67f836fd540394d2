// How soon a call is heard: the delay from play() to the first sample of the
// sound reaching the sink, with the sound preloaded, measured against a
// private PulseAudio server with a null sink (as the tests use). Two cases:
// the voice idle (the last sound has ended) and a new sound cutting one that
// is playing; the second should cost no more than the first.
//
//   bench_soundpath [rounds]   (default 200)
//
// The sink mixes a block at a time, ahead of its clock, and hands each block
// to its monitor as soon as it is mixed. A sample's time is therefore the
// moment the recorder of the monitor handed over the first piece of the
// recording holding it. The recorder's own short delay (a 10 ms fragment) is
// included, so the figures are an upper bound.

#include "announcer/soundoutput.h"
#include "soundserver.h"
#include "announcer/wavefile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace zq;
using namespace zq::testing;

namespace {

struct Figures
{
    double median, p99, max;
};

Figures Summarise(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)], v.back()};
}

void Print(const char *what, const std::vector<double> &v)
{
    if (v.empty()) {
        std::printf("%-46s no measurement\n", what);
        return;
    }
    const Figures f = Summarise(v);
    std::printf("%-46s median %7.1f  p99 %7.1f  max %7.1f ms  (%zu rounds)\n", what, f.median, f.p99, f.max,
                v.size());
}

} // namespace

int main(int argc, char *argv[])
{
    SoundServer server;
    if (!server.start()) {
        std::fprintf(stderr, "bench_soundpath: %s\n", qPrintable(server.why()));
        return 1;
    }
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 200;
    if (!server.startRecording()) {
        std::fprintf(stderr, "bench_soundpath: %s\n", qPrintable(server.why()));
        return 1;
    }

    QTemporaryDir dir;
    const QVector<qint16> shortTone = Tone(660, 150), longTone = Tone(440, 5000);
    const QString shortFile = dir.filePath("short.wav"), longFile = dir.filePath("long.wav");
    for (const auto &[file, tone] : {std::pair{shortFile, shortTone}, std::pair{longFile, longTone}}) {
        QFile f(file);
        const QByteArray wav = WaveFile(tone);
        if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size())
            return 1;
    }

    QtSoundOutput output;
    {
        QEventLoop loop;
        QObject::connect(&output, &QtSoundOutput::loadFinished, &loop, [&] {
            if (output.isLoaded(shortFile) && output.isLoaded(longFile))
                loop.quit();
        });
        output.play(longFile);
        output.play(shortFile);
        loop.exec();
    }

    QElapsedTimer clock;
    clock.start();
    // Runs the event loop until the clip is found from frame `from` on, and
    // returns the time its first sample reached the sink, in ms on `clock`;
    // negative after 10 s.
    auto firstSampleAt = [&](const QVector<qint16> &clip, qsizetype from, Heard *heard) {
        double at = -1;
        QEventLoop loop;
        // When each piece of the recording came: the frame it ended at.
        std::vector<std::pair<qsizetype, double>> arrivals;
        server.onSamples = [&] {
            arrivals.emplace_back(server.frames(), double(clock.nsecsElapsed()) / 1e6);
            const Heard h = FindClip(server.samples(), clip, from);
            if (!h.found())
                return;
            *heard = h;
            for (const auto &[end, when] : arrivals) {
                if (end > h.start) {
                    at = when;
                    break;
                }
            }
            loop.quit();
        };
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        server.onSamples = nullptr;
        return at;
    };
    auto settle = [&](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };

    std::printf("private PulseAudio server, null sink at %d Hz mono; sounds preloaded\n\n", SoundServer::Rate);
    std::vector<double> idle, cutting;
    Heard heard;
    for (int round = 0; round < rounds; ++round) {
        // The voice idle: the last sound has ended.
        settle(250);
        qsizetype from = server.frames();
        double t0 = double(clock.nsecsElapsed()) / 1e6;
        output.play(shortFile);
        double at = firstSampleAt(shortTone, from, &heard);
        if (at >= 0)
            idle.push_back(at - t0);

        // A new sound cutting one that plays.
        from = server.frames();
        output.play(longFile);
        if (firstSampleAt(longTone, from, &heard) < 0)
            continue;
        settle(100);
        from = server.frames();
        t0 = double(clock.nsecsElapsed()) / 1e6;
        output.play(shortFile);
        at = firstSampleAt(shortTone, from, &heard);
        if (at >= 0)
            cutting.push_back(at - t0);
    }
    Print("play() to first sample, voice idle", idle);
    Print("play() to first sample, cutting a sound", cutting);
    if (!idle.empty() && !cutting.empty())
        std::printf("\ncutting / idle, medians: %.2f\n", Summarise(cutting).median / Summarise(idle).median);
    return 0;
}
