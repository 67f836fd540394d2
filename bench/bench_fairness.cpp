// Timings of the fairness report's simulation, which plays whole games with
// the caller's own draw code:
//  (a) seeding a game: 624 words through std::seed_seq into MT19937, as
//      "Nuevo" does, with the words from a master generator;
//  (b) drawing the 90 balls of a game: candidates and free-ball choice;
//  (c) the whole simulation, on one thread and on every processor, with the
//      time it takes for 1,000,000 games.
// Run by hand: build/bench/bench_fairness [games, default 200000]

#include "tools/fairness/fairness.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <thread>

using namespace zq;
using namespace zq::fairness;

namespace {

// The processor time of the whole process: on a machine shared with other
// work it says what the simulation costs, where the wall clock says what the
// others left of the processors.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct Stopwatch
{
    QElapsedTimer wall;
    double cpuStart = CpuSeconds();
    Stopwatch() { wall.start(); }
    double wallSeconds() const { return double(wall.nsecsElapsed()) / 1e9; }
    double cpuSeconds() const { return CpuSeconds() - cpuStart; }
};

} // namespace

int main(int argc, char *argv[])
{
    const long long games = argc > 1 ? std::max(1000LL, std::atoll(argv[1])) : 200000;

    std::mt19937_64 master(1);
    SeedWords words;
    BallGenerator generator;

    auto clock = std::make_unique<Stopwatch>();
    long long sink = 0;
    for (long long g = 0; g < games; ++g) {
        NextGameSeed(master, words);
        generator.seed(words);
        sink += generator.candidate(); // the first candidate runs the first twist
    }
    const double seedingWall = clock->wallSeconds() * 1e6 / double(games);
    const double seedingCpu = clock->cpuSeconds() * 1e6 / double(games);

    generator.seed(words);
    clock = std::make_unique<Stopwatch>();
    for (long long g = 0; g < games; ++g)
        sink += PlayGame(generator).order[0];
    const double drawingWall = clock->wallSeconds() * 1e6 / double(games);
    const double drawingCpu = clock->cpuSeconds() * 1e6 / double(games);

    std::printf("games per run: %lld (checksum %lld)\n", games, sink % 1000);
    std::printf("(a) seeding a game:          %6.2f us wall, %6.2f us processor\n", seedingWall, seedingCpu);
    std::printf("(b) drawing a game's balls:  %6.2f us wall, %6.2f us processor\n", drawingWall, drawingCpu);

    const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
    for (int threads : {1, processors}) {
        RunOptions options;
        options.games = games;
        options.seed = 1;
        options.threads = threads;
        clock = std::make_unique<Stopwatch>();
        const DrawTally tally = Simulate(options);
        const double seconds = clock->wallSeconds();
        const double cpu = clock->cpuSeconds();
        QElapsedTimer judging;
        judging.start();
        const Evaluation evaluation = Evaluate(tally);
        std::printf("(c) %d thread(s): %.2f s for %lld games (%.2f s of processor time), %.0f games/s;"
                    " 1,000,000 games in %.1f s (%.1f s of processor time); the tests take %.3f s%s\n",
                    threads, seconds, games, cpu, double(games) / seconds, 1e6 * seconds / double(games),
                    1e6 * cpu / double(games), double(judging.nsecsElapsed()) / 1e9,
                    evaluation.passed ? "" : " (a test failed)");
        if (threads == processors)
            break;
    }
    return 0;
}
