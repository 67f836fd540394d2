#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace zq {

// The words that seed the draw's generator. Through std::seed_seq any number
// of words seeds MT19937's whole state; EntropySeed gives as many words as
// that state holds, so no part of it is left to a guessable value.
using SeedWords = std::vector<std::uint32_t>;

// Fresh words from the operating system's entropy source, different at every
// call: what "Nuevo" seeds a game with.
SeedWords EntropySeed();

// Spreads seed words over a whole generator state, giving the very words
// std::seed_seq gives, about ten times faster: the fairness report seeds a
// million games the way "Nuevo" seeds one.
class SeedSequence
{
public:
    using result_type = std::uint32_t;
    explicit SeedSequence(const SeedWords &words) : m_words(words) {}
    std::size_t size() const { return m_words.size(); }
    void generate(std::uint32_t *begin, std::uint32_t *end) const;

private:
    const SeedWords &m_words;
};

// The draw's random source: MT19937, its whole state seeded through
// SeedSequence; every ball 1..90 is equally likely.
class BallGenerator
{
public:
    void seed(const SeedWords &words);
    int candidate() { return m_balls(m_engine); }
    // A whole number 0..count-1, each equally likely, from the same engine.
    int below(int count);

private:
    std::mt19937 m_engine;
    std::uniform_int_distribution<int> m_balls{1, 90};
};

// How many candidates the draw checks before it chooses among the free balls
// directly. While the current game's record holds what the counters say, at
// least one ball in 90 is free and the loop gives up on a game's last ball
// about twice in ten thousand million games.
inline constexpr int DrawAttempts = 2000;

struct BallChoice
{
    int ball = 0;          // 0 when no ball is free
    int candidates = 0;    // candidates checked against the record
    bool fellBack = false; // chosen among the free balls after the loop gave up
};

// Chooses uniformly, with `generator`, among the balls that `drawn` says are
// free; 0 when none is.
int AnyFreeBall(BallGenerator &generator, const std::function<bool(int)> &drawn);

// Starting from `candidate`, draws again while the ball is already out, and
// returns the first free one: each free ball is equally likely. After
// `attempts` candidates the choice falls back to one among the balls that are
// really free, uniformly and from the same generator, instead of drawing for
// ever. The ball is 0 when no ball is free. The main window's draw and the
// fairness report both choose their balls here; `drawn` is any callable
// taking a ball and answering whether it is out.
template <typename Drawn>
BallChoice FreeBall(BallGenerator &generator, int candidate, const Drawn &drawn, int attempts = DrawAttempts)
{
    // Drawing again is fair and, while the current game's record holds what
    // the counters say, quick. Should it hold more (another copy of the
    // program on the same folder, say), the draw falls back to choosing among
    // the balls that are really free.
    BallChoice choice;
    for (int i = 0; i < attempts; ++i) {
        ++choice.candidates;
        if (!drawn(candidate)) {
            choice.ball = candidate;
            return choice;
        }
        candidate = generator.candidate();
    }
    choice.fellBack = true;
    choice.ball = AnyFreeBall(generator, [&drawn](int ball) { return bool(drawn(ball)); });
    return choice;
}

} // namespace zq
