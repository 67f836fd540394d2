#include "ballgenerator.h"
#include "board.h"

#include <vector>

namespace zq {

int FreeBall(BallGenerator &generator, int candidate, const std::function<bool(int)> &drawn)
{
    // Drawing again is fair and, while the current game's table holds what the
    // counters say, quick: at least one ball in 90 is free. Should the table
    // hold more (another copy of the program on the same folder, say), the
    // draw falls back to choosing among the balls that are really free.
    constexpr int Attempts = 2000;
    for (int i = 0; i < Attempts; ++i) {
        if (!drawn(candidate))
            return candidate;
        candidate = generator.candidate();
    }
    std::vector<int> free;
    for (int ball = 1; ball <= BallCount; ++ball)
        if (!drawn(ball))
            free.push_back(ball);
    if (free.empty())
        return 0;
    std::uniform_int_distribution<std::size_t> pick(0, free.size() - 1);
    std::mt19937 engine(std::uint32_t(generator.candidate()));
    return free[pick(engine)];
}

} // namespace zq
