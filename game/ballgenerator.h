#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace zq {

// The draw's random source: MT19937, seeded by "Nuevo" from the tick count;
// every ball 1..90 is equally likely.
class BallGenerator
{
public:
    void seed(std::uint32_t value) { m_engine.seed(value); }
    int candidate() { return m_balls(m_engine); }

private:
    std::mt19937 m_engine;
    std::uniform_int_distribution<int> m_balls{1, 90};
};

// Starting from `candidate`, draws again while the ball is already out, and
// returns the first free one: each free ball is equally likely. Returns 0 when
// no ball is free, instead of drawing for ever.
int FreeBall(BallGenerator &generator, int candidate, const std::function<bool(int)> &drawn);

} // namespace zq
