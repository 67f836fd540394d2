/*
 * Seeds a Mersenne Twister engine and draws whole numbers from it. BallGenerator::seed passes the
 * words through SeedSequence::generate into the engine's state; candidate and below then share
 * that engine, so a call to either moves the other's sequence on. Without seed the engine starts
 * from its fixed default and repeats the same draws.
 */
#include "game/ballgenerator.h"
#include "game/board.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace zq {

SeedWords EntropySeed()
{
    SeedWords words(std::mt19937::state_size);
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    return words;
}

void SeedSequence::generate(std::uint32_t *begin, std::uint32_t *end) const
{
    // The algorithm of std::seed_seq::generate, with each index stepped round
    // the output instead of taken modulo its size at every turn.
    const std::size_t n = std::size_t(end - begin);
    // An empty output would make n - 1 wrap round below.
    if (n == 0)
        return;
    std::fill(begin, end, 0x8b8b8b8bu);
    const std::size_t s = m_words.size();
    const std::size_t t = n >= 623 ? 11 : n >= 68 ? 7 : n >= 39 ? 5 : n >= 7 ? 3 : (n - 1) / 2;
    const std::size_t p = (n - t) / 2;
    const std::size_t q = p + t;
    // With 624 output words and 624 seed words, t is 11, p 306, q 317 and m 625.
    const std::size_t m = std::max(s + 1, n);
    const auto mix = [](std::uint32_t x) { return x ^ (x >> 27); };
    const auto step = [n](std::size_t &i) {
        if (++i == n)
            i = 0;
    };

    std::size_t kn = 0, kpn = p % n, kqn = q % n, previous = n - 1;
    // The first turn mixes in the seed's length, the next s turns one seed word each, and later
    // turns only the index.
    for (std::size_t k = 0; k < m; ++k) {
        const std::uint32_t r1 = 1664525u * mix(begin[kn] ^ begin[kpn] ^ begin[previous]);
        std::uint32_t r2 = r1;
        if (k == 0)
            r2 += std::uint32_t(s);
        else if (k <= s)
            r2 += std::uint32_t(kn) + m_words[k - 1];
        else
            r2 += std::uint32_t(kn);
        begin[kpn] += r1;
        begin[kqn] += r2;
        begin[kn] = r2;
        previous = kn;
        step(kn);
        step(kpn);
        step(kqn);
    }
    for (std::size_t k = m; k < m + n; ++k) {
        const std::uint32_t r3 = 1566083941u * mix(begin[kn] + begin[kpn] + begin[previous]);
        const std::uint32_t r4 = r3 - std::uint32_t(kn);
        begin[kpn] ^= r3;
        begin[kqn] ^= r4;
        begin[kn] = r4;
        previous = kn;
        step(kn);
        step(kpn);
        step(kqn);
    }
}

void BallGenerator::seed(const SeedWords &words)
{
    SeedSequence sequence(words);
    m_engine.seed(sequence);
    // Drops anything the distribution held back, so equal words give equal balls.
    m_balls.reset();
}

int BallGenerator::below(int count)
{
    return std::uniform_int_distribution<int>(0, count - 1)(m_engine);
}

int AnyFreeBall(BallGenerator &generator, const std::function<bool(int)> &drawn)
{
    std::array<int, BallCount> free{};
    int freeCount = 0;
    for (int ball = 1; ball <= BallCount; ++ball)
        if (!drawn(ball))
            free[std::size_t(freeCount++)] = ball;
    // The zero case is caught first because below needs a count of at least 1.
    return freeCount > 0 ? free[std::size_t(generator.below(freeCount))] : 0;
}

} // namespace zq
