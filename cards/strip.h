#pragma once

#include <QByteArray>
#include <QStringList>
#include <array>

namespace zq::cards {

inline constexpr int Rows = 3;
inline constexpr int Columns = 9;
inline constexpr int CardsPerStrip = 6;
inline constexpr int NumbersPerCard = 15;
inline constexpr int NumbersPerRow = 5;
inline constexpr int HighestNumber = 90;

// One card: 3 rows of 9 cells, 0 where a cell is blank. `number` is the card's
// number in its series (strip t holds cards 6t-5 to 6t).
struct Card
{
    int number = 0;
    std::array<std::array<int, Columns>, Rows> cells{};
    bool operator==(const Card &other) const { return number == other.number && cells == other.cells; }
    bool operator!=(const Card &other) const { return !(*this == other); }
};

// Six cards that hold every number from 1 to 90 once.
using Strip = std::array<Card, CardsPerStrip>;

// The column a number belongs in, from 0: 1-9 in the first, 10-19 in the
// second, ..., 80-90 in the last.
int ColumnOf(int number);

// Strip `strip` (from 1) of the series whose key is `key`: the same key and
// strip give the same cards every time. The strip's generator is seeded with
// HMAC-SHA-256 of the strip's number under the key, so nobody without the
// key can tell the cards from their numbers.
Strip MakeStrip(const QByteArray &key, int strip);

// The rules of a strip, each with its name as a check reports it.
enum class StripRule {
    FifteenNumbers,   // each card holds 15 numbers
    FivePerRow,       // each row of a card holds 5
    RightColumn,      // each number stands in its column
    OneToThreePerColumn, // each column of a card holds 1 to 3 numbers
    Ascending,        // down each column of a card the numbers grow
    EveryNumberOnce,  // the six cards hold 1..90, each once
};
QString RuleName(StripRule rule);

// The rules the strip breaks, none for a good strip.
QList<StripRule> BrokenRules(const Strip &strip);

} // namespace zq::cards
