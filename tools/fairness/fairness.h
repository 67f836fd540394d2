#pragma once

#include "game/ballgenerator.h"
#include "game/board.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace zq::fairness {

// What a run of whole games leaves to judge the draw by: which ball came at
// each position, which ball followed which, the runs above and below the
// median, the products of neighbouring balls, and how often the draw fell
// back. Counts are whole numbers, so tallies merged in any order agree.
class DrawTally
{
public:
    explicit DrawTally(int balls = BallCount);

    // One whole game: every ball 1..balls once, in draw order.
    void addGame(const int *order);
    void addDraws(long long candidates, long long fallBacks);
    void merge(const DrawTally &other);

    int balls() const { return m_balls; }
    long long games() const { return m_games; }
    // How often `ball` came out at `position` (both from 1).
    long long atPosition(int position, int ball) const
    {
        return m_positions[std::size_t((position - 1) * m_balls + ball - 1)];
    }
    // How often `second` came right after `first`.
    long long pair(int first, int second) const
    {
        return m_pairs[std::size_t((first - 1) * m_balls + second - 1)];
    }
    long long runs() const { return m_runs; }
    // Sum over games of x1 x2 + ... + x(n-1) xn, x = 2 ball - (balls + 1):
    // twice the ball's distance from the middle, a whole number.
    long long neighbourProducts() const { return m_products; }
    long long candidates() const { return m_candidates; }
    long long fallBacks() const { return m_fallBacks; }

private:
    int m_balls;
    long long m_games = 0;
    std::vector<long long> m_positions;
    std::vector<long long> m_pairs;
    long long m_runs = 0;
    long long m_products = 0;
    long long m_candidates = 0;
    long long m_fallBacks = 0;
};

struct TestResult
{
    QString name;
    QString statistic; // the figure the test computes, as the report shows it
    double p = 1;
    bool passed = true;
    QString meaning; // what a failure would say about the draw
};

struct Evaluation
{
    std::vector<TestResult> tests;
    std::vector<double> positionP; // the p-value of each position, from position 1
    bool passed = true;
};

// A test passes when its p-value is at least 1 - confidence.
inline constexpr double Confidence = 0.99;

// Runs every test on the tally. `attempts` is the draw's candidate limit,
// which sets how many fall-backs a fair draw makes.
Evaluation Evaluate(const DrawTally &tally, int attempts = DrawAttempts);

struct PlayedGame
{
    std::array<int, BallCount> order{}; // the balls in draw order
    long long candidates = 0;
    long long fallBacks = 0;
};

// One game as the main window draws it: for each ball a first candidate, then
// the program's own choice of a free ball, with an in-memory record in place
// of the store.
PlayedGame PlayGame(BallGenerator &generator);

// The words that seed a simulated game, in place of the system's entropy:
// a whole generator state of them from `master`.
void NextGameSeed(std::mt19937_64 &master, SeedWords &words);

struct RunOptions
{
    long long games = 1000000;
    std::uint64_t seed = 0;
    int threads = 1;
    // Called now and then with the number of games played so far, from the
    // thread that played the last of them, never from two threads at once.
    std::function<void(long long)> progress;
};

// Plays `games` games, each seeded like a game of the program with a whole
// generator state of words, here taken from a master generator started from
// `seed`. The same seed gives the same tally with any number of threads.
DrawTally Simulate(const RunOptions &options);

} // namespace zq::fairness
