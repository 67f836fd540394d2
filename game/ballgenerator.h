#pragma once

#include <cstdint>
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

} // namespace zq
