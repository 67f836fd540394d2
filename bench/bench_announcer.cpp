// How quickly the voice answers: the time of one PlayAnnouncement with the
// sounds preloaded (the ball draw must not wait for it), and the time to load
// the 98 sounds of the program folder.
//
//   bench_announcer [program folder]   (default: the build's program folder)

#include "announcer/announcer.h"
#include "common/programfolder.h"
#include "announcer/soundoutput.h"
#include "announcer/wavefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zq;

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

void Print(const char *what, const Figures &f, const char *unit)
{
    std::printf("%-52s median %9.3f  p99 %9.3f  max %9.3f %s\n", what, f.median, f.p99, f.max, unit);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ZQ_PROGRAM_DIR_DEFAULT);
    if (!folder.endsWith('/'))
        folder += '/';
    if (!QDir(folder + "son").exists()) {
        std::fprintf(stderr, "bench_announcer: no son/ folder in %s\n", qPrintable(folder));
        return 1;
    }
    const QStringList catalogue = SoundCatalogue();
    std::printf("program folder: %s\n\n", qPrintable(folder));

    // Reading and decoding alone, on this thread, file after file.
    {
        std::vector<double> rounds;
        qint64 bytes = 0;
        for (int round = 0; round < 20; ++round) {
            QElapsedTimer t;
            t.start();
            bytes = 0;
            for (const QString &name : catalogue)
                bytes += ReadWaveFile(InFolder(folder, name)).samples.size();
            rounds.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("the 98 files hold %.1f MiB of samples\n", double(bytes) / 1048576.0);
        Print("read + decode all 98, one thread", Summarise(rounds), "ms");
    }

    // What preload() costs the caller, and how long until all 98 are ready.
    {
        std::vector<double> calls, ready;
        for (int round = 0; round < 20; ++round) {
            QtSoundOutput output;
            int finished = 0;
            QEventLoop loop;
            QObject::connect(&output, &QtSoundOutput::loadFinished, &loop, [&] {
                if (++finished == catalogue.size())
                    loop.quit();
            });
            QElapsedTimer t;
            t.start();
            output.preload(folder);
            calls.push_back(double(t.nsecsElapsed()) / 1e6);
            loop.exec();
            ready.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        Print("preload() call returns after", Summarise(calls), "ms");
        Print("preload() until all 98 are loaded", Summarise(ready), "ms");
    }

    // One announcement with everything loaded: the time the ball draw waits.
    {
        QtSoundOutput output;
        int finished = 0;
        QEventLoop loop;
        QObject::connect(&output, &QtSoundOutput::loadFinished, &loop, [&] {
            if (++finished == catalogue.size())
                loop.quit();
        });
        output.preload(folder);
        loop.exec();

        Announcer announcer(output);
        std::vector<double> numbers, events;
        QString wav;
        const char *const eventNames[] = {sounds::HayLinea, sounds::NoGana, sounds::ConfirmaZovev};
        for (int i = 0; i < 900; ++i) {
            QElapsedTimer t;
            t.start();
            announcer.AnnounceNumber(folder, std::uint8_t(i % 90 + 1), wav);
            numbers.push_back(double(t.nsecsElapsed()) / 1e3);
            // Let the audio back end run between calls, as the window does.
            QCoreApplication::processEvents();

            t.restart();
            announcer.PlayAnnouncement(folder, QLatin1String(eventNames[i % 3]));
            events.push_back(double(t.nsecsElapsed()) / 1e3);
            QCoreApplication::processEvents();
        }
        Print("AnnounceNumber, preloaded (900 calls)", Summarise(numbers), "us");
        Print("PlayAnnouncement, preloaded (900 calls)", Summarise(events), "us");
    }
    return 0;
}
