/*
 * Plays whole games on several threads, counts what came out and compares the counts with what a
 * fair draw gives. Simulate shares out chunks of games; for each game NextGameSeed fills the seed
 * words, PlayGame draws the balls, and addGame and addDraws enter the result in the thread's own
 * DrawTally. The tallies are merged once the threads have finished, and Evaluate works from such a
 * tally without drawing anything. A seed repeats its games because the seeding rests on the run's
 * seed and the chunk number alone.
 */
#include "tools/fairness/fairness.h"
#include "tools/fairness/statistics.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <random>
#include <thread>

namespace zq::fairness {

// Both tables are flat squares of balls x balls: m_positions has a row per position, m_pairs a row
// per first ball. The diagonal of m_pairs stays at zero, as no ball follows itself within a game.
DrawTally::DrawTally(int balls)
    : m_balls(balls)
    , m_positions(std::size_t(balls) * std::size_t(balls), 0)
    , m_pairs(std::size_t(balls) * std::size_t(balls), 0)
{
}

// `order` must hold m_balls entries, each from 1 to m_balls, because they are used as indexes
// unchecked. With 90 balls, an order starting 10, 20, 80 has x = -71, -51, 69: that makes two runs
// so far and products of 3621 - 3519 = 102.
void DrawTally::addGame(const int *order)
{
    const int n = m_balls;
    const int twiceMedian = n + 1; // the median is (n + 1) / 2
    long long runs = 0;
    int lastSide = 0;
    long long products = 0;
    for (int k = 0; k < n; ++k) {
        const int ball = order[k];
        ++m_positions[std::size_t(k * n + ball - 1)];
        // Doubling keeps the distance from the median whole: with 90 balls the median is 45.5, and
        // balls 45 and 46 get -1 and 1.
        const int x = 2 * ball - twiceMedian;
        if (k > 0) {
            ++m_pairs[std::size_t((order[k - 1] - 1) * n + ball - 1)];
            products += (2 * order[k - 1] - twiceMedian) * x;
        }
        // A ball on the median itself (with an odd number of balls) belongs
        // to no run.
        const int side = (x > 0) - (x < 0);
        if (side != 0 && side != lastSide) {
            ++runs;
            lastSide = side;
        }
    }
    m_runs += runs;
    m_products += products;
    ++m_games;
}

// Kept apart from addGame, and does not touch m_games, so the caller must give both calls the same
// games.
void DrawTally::addDraws(long long candidates, long long fallBacks)
{
    m_candidates += candidates;
    m_fallBacks += fallBacks;
}

// Both tallies must be for the same number of balls, since this one's size sets the range read
// from the other.
void DrawTally::merge(const DrawTally &other)
{
    for (std::size_t i = 0; i < m_positions.size(); ++i) {
        m_positions[i] += other.m_positions[i];
        m_pairs[i] += other.m_pairs[i];
    }
    m_games += other.m_games;
    m_runs += other.m_runs;
    m_products += other.m_products;
    m_candidates += other.m_candidates;
    m_fallBacks += other.m_fallBacks;
}

namespace {

QString Figure(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

TestResult Judged(TestResult result)
{
    result.passed = result.p >= 1 - Confidence;
    return result;
}

} // namespace

Evaluation Evaluate(const DrawTally &tally, int attempts)
{
    using namespace zq::stats;
    Evaluation evaluation;
    const int n = tally.balls();
    const double games = double(tally.games());
    // A game puts one of n balls at each position, and its n - 1 neighbour pairs fall among n(n -
    // 1) ordered pairs, so both come to games / n. With 90 balls, 9000 games expect 100.
    const double expected = games / n; // of each ball at each position, of each ordered pair

    // Each position: which ball came out there.
    double worstP = 1;
    int worstPosition = 1;
    for (int position = 1; position <= n; ++position) {
        double chi2 = 0;
        for (int ball = 1; ball <= n; ++ball) {
            const double d = double(tally.atPosition(position, ball)) - expected;
            chi2 += d * d / expected;
        }
        // The counts at one position add up to the number of games, which leaves n - 1 of them
        // free.
        const double p = ChiSquareSurvival(chi2, n - 1);
        evaluation.positionP.push_back(p);
        // The smallest p-value is later corrected as 1 - (1 - p)^n. With 90 positions, 0.001
        // becomes about 0.086 and passes, while 0.0001 becomes about 0.009 and fails.
        if (p < worstP) {
            worstP = p;
            worstPosition = position;
        }
    }
    // In a fair draw the p-values of the positions spread evenly between 0 and 1, so their
    // distance from that spread is tested, not each value by itself.
    const KsResult ks = KsUniform(evaluation.positionP);
    evaluation.tests.push_back(Judged(
        {QStringLiteral("Bola por posición"),
         QStringLiteral("D = %1: distancia de los %2 valores p a un reparto parejo").arg(Figure(ks.d, 4)).arg(n),
         ks.p, true,
         QStringLiteral("En las posiciones del sorteo unas bolas salen más que otras.")}));
    // The spread of the p-values can hide one position far off; the smallest
    // of them, corrected for having looked at all of them, does not.
    evaluation.tests.push_back(Judged(
        {QStringLiteral("La posición más despareja"),
         QStringLiteral("la %1.ª, con valor p %2 antes de corregir por las %3 posiciones")
             .arg(worstPosition).arg(worstP, 0, 'g', 3).arg(n),
         1 - std::pow(1 - worstP, n), true,
         QStringLiteral("En una posición del sorteo unas bolas salen más que otras.")}));

    // Ordered pairs of neighbours.
    double pairChi2 = 0;
    // Equal balls are left out because that pair cannot occur. The counts are tied together, as a
    // ball has at most one follower in a game, so the sum is judged by a weighted chi-square and
    // not a plain one. Its mean is (n - 1)^2, 7921 for 90 balls.
    for (int first = 1; first <= n; ++first)
        for (int second = 1; second <= n; ++second)
            if (first != second) {
                const double d = double(tally.pair(first, second)) - expected;
                pairChi2 += d * d / expected;
            }
    evaluation.tests.push_back(Judged(
        {QStringLiteral("Pares de bolas seguidas"),
         QStringLiteral("X² = %1 (en promedio %2)").arg(Figure(pairChi2, 1)).arg(double(n - 1) * (n - 1)),
         WeightedChiSquareSurvival(pairChi2, NeighbourPairParts(n)), true,
         QStringLiteral("Una bola arrastra a otra: tras ella salen unas bolas más que otras.")}));

    // Runs above and below the median.
    const long long half = n / 2;
    // Halving drops the middle ball when n is odd, matching addGame, which gives it no run: 89
    // balls leave 44 on each side of ball 45.
    const Moments runsOfOneGame = RunsMoments(half, half);
    const double runsMean = games * runsOfOneGame.mean;
    // Mean and variance of one game are both multiplied by the number of games, as the games are
    // separate draws.
    const double runsZ = games > 0 ? (double(tally.runs()) - runsMean) / std::sqrt(games * runsOfOneGame.variance) : 0;
    evaluation.tests.push_back(Judged(
        {QStringLiteral("Rachas sobre y bajo la mediana"),
         QStringLiteral("%1 rachas (en promedio %2), z = %3")
             .arg(tally.runs()).arg(Figure(runsMean, 0)).arg(Figure(runsZ, 2)),
         NormalTwoSided(runsZ), true,
         QStringLiteral("Las bolas altas y bajas se agrupan o se alternan más de lo que el azar da.")}));

    // Lag-1 serial correlation.
    std::vector<double> centred;
    double sumOfSquares = 0;
    for (int ball = 1; ball <= n; ++ball) {
        // Must be the same scale as x in addGame, or the expected moments would not fit the
        // products in the tally.
        centred.push_back(2.0 * ball - (n + 1));
        sumOfSquares += centred.back() * centred.back();
    }
    const Moments productsOfOneGame = NeighbourProductMoments(centred);
    const double serialZ = games > 0
        ? (double(tally.neighbourProducts()) - games * productsOfOneGame.mean) / std::sqrt(games * productsOfOneGame.variance)
        : 0;
    // Dividing by the sum of squares gives a figure that does not grow with the number of games. A
    // fair draw averages -1/n, about -0.0111 for 90 balls, not zero.
    const double r = games > 0 ? double(tally.neighbourProducts()) / (games * sumOfSquares) : 0;
    evaluation.tests.push_back(Judged(
        {QStringLiteral("Correlación serial (retardo 1)"),
         QStringLiteral("r = %1 (en promedio %2: una bola salida no vuelve), z = %3")
             .arg(Figure(r, 6)).arg(Figure(productsOfOneGame.mean / sumOfSquares, 6)).arg(Figure(serialZ, 2)),
         NormalTwoSided(serialZ), true,
         QStringLiteral("Cada bola depende de la anterior: tras una alta viene otra alta, o una baja.")}));

    // Fall-back draws: the k-th ball of a game falls back when every one of
    // `attempts` candidates is among the k - 1 balls out.
    double fallBacksPerGame = 0;
    // `out` is the number of balls already drawn, so out / n is the chance that one candidate is
    // taken. With 90 balls and 10 attempts, the last ball would add (89/90)^10, about 0.89.
    for (int out = 0; out < n; ++out)
        fallBacksPerGame += std::pow(double(out) / n, attempts);
    const double fallBacksExpected = games * fallBacksPerGame;
    // Only too many fall-backs count against the draw; none at all gives p = 1.
    evaluation.tests.push_back(Judged(
        {QStringLiteral("Sorteos de respaldo"),
         QStringLiteral("%1 (en promedio %2)").arg(tally.fallBacks()).arg(fallBacksExpected, 0, 'g', 2),
         PoissonAtLeast(tally.fallBacks(), fallBacksExpected), true,
         QStringLiteral("El sorteo no encuentra bolas libres: el registro de bolas salidas está mal.")}));

    evaluation.passed = std::all_of(evaluation.tests.begin(), evaluation.tests.end(),
                                    [](const TestResult &t) { return t.passed; });
    return evaluation;
}

PlayedGame PlayGame(BallGenerator &generator)
{
    PlayedGame game;
    // Indexed by the ball's own number, so slot 0 is unused. `drawn` refers to this table, and
    // each ball must be marked before the next is chosen.
    std::array<bool, BallCount + 1> out{};
    const auto drawn = [&out](int ball) { return out[std::size_t(ball)]; };
    for (int &ball : game.order) {
        const int candidate = generator.candidate();
        const BallChoice choice = FreeBall(generator, candidate, drawn);
        ball = choice.ball;
        out[std::size_t(ball)] = true;
        game.candidates += choice.candidates;
        game.fallBacks += choice.fellBack ? 1 : 0;
    }
    return game;
}

void NextGameSeed(std::mt19937_64 &master, SeedWords &words)
{
    // The state of std::mt19937 is 624 words, an even number, so w + 1 stays inside and 312 values
    // of the master fill it. The low half goes first; swapping the halves would change the games
    // of every seed.
    words.resize(std::mt19937::state_size);
    for (std::size_t w = 0; w < words.size(); w += 2) {
        const std::uint64_t two = master();
        words[w] = std::uint32_t(two);
        words[w + 1] = std::uint32_t(two >> 32);
    }
}

DrawTally Simulate(const RunOptions &options)
{
    // Games go in chunks, each with its own master generator, so that the
    // games and their seeds do not depend on which thread plays them.
    constexpr long long ChunkGames = 5000;
    // Rounds up: 12000 games make three chunks, the last with 2000. Another chunk size would
    // change which games a seed gives.
    const long long chunks = (options.games + ChunkGames - 1) / ChunkGames;
    std::atomic<long long> nextChunk{0};
    std::atomic<long long> played{0};
    std::mutex progressMutex;
    // There are never more threads than chunks, and always at least one, as tallies[0] is needed
    // for the result.
    const int threads = int(std::clamp<long long>(options.threads, 1, std::max(1LL, chunks)));
    std::vector<DrawTally> tallies(std::size_t(threads), DrawTally{BallCount});

    const auto work = [&](DrawTally &tally) {
        BallGenerator generator;
        SeedWords words(std::mt19937::state_size);
        // The atomic step gives each chunk to one thread only. Which thread gets it does not
        // matter, because the master is seeded from the chunk number.
        for (long long chunk = nextChunk++; chunk < chunks; chunk = nextChunk++) {
            std::seed_seq chunkSeed{std::uint32_t(options.seed), std::uint32_t(options.seed >> 32),
                                    std::uint32_t(chunk), std::uint32_t(chunk >> 32)};
            std::mt19937_64 master(chunkSeed);
            const long long games = std::min(ChunkGames, options.games - chunk * ChunkGames);
            for (long long g = 0; g < games; ++g) {
                NextGameSeed(master, words);
                generator.seed(words);
                const PlayedGame game = PlayGame(generator);
                tally.addGame(game.order.data());
                tally.addDraws(game.candidates, game.fallBacks);
            }
            // Added before taking the lock and read under it, so the reported numbers never go
            // down and the last one is the full count.
            played += games;
            if (options.progress) {
                std::lock_guard<std::mutex> lock(progressMutex);
                options.progress(played.load());
            }
        }
    };

    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work, std::ref(tallies[std::size_t(t)]));
    // The calling thread does its share too, which is why the helpers start at 1. All must be
    // joined before the merge reads their tallies.
    work(tallies[0]);
    for (std::thread &helper : helpers)
        helper.join();
    for (int t = 1; t < threads; ++t)
        tallies[0].merge(tallies[std::size_t(t)]);
    return tallies[0];
}

} // namespace zq::fairness
