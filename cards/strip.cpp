#include "cards/strip.h"

#include <QMessageAuthenticationCode>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <random>

namespace zq::cards {

namespace {

// The column sizes: 9 numbers in the first, 10 in the middle ones, 11 in the last.
constexpr int ColumnSize(int column)
{
    return column == 0 ? 9 : column == Columns - 1 ? 11 : 10;
}

constexpr int FirstOfColumn(int column)
{
    return column == 0 ? 1 : column * 10;
}

// A generator whose every step is written here: the standard library's
// distributions and shuffle may differ between libraries, and a card must
// come out the same for as long as the hall keeps its series.
class StripRandom
{
public:
    explicit StripRandom(const QByteArray &seed)
    {
        std::array<std::uint32_t, 8> words{};
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = qFromBigEndian<std::uint32_t>(seed.constData() + 4 * i);
        std::seed_seq sequence(words.begin(), words.end());
        m_engine.seed(sequence);
    }

    // A whole number from 0 to n - 1, every one as likely.
    int below(int n)
    {
        const std::uint64_t range = std::uint64_t(n);
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
        for (;;) {
            const std::uint64_t x = m_engine();
            if (x < limit)
                return int(x % range);
        }
    }

    // The first `count` items put in an order drawn at random. Taking the
    // items by pointer, not by array type, keeps one copy of the code for
    // every size of array.
    template <typename T>
    void shuffle(T *items, int count)
    {
        for (int i = count - 1; i > 0; --i)
            std::swap(items[i], items[below(i + 1)]);
    }

private:
    std::mt19937_64 m_engine;
};

using ColumnCounts = std::array<std::array<int, Columns>, CardsPerStrip>;

// How many numbers each card takes from each column: one each to start, then
// the 36 left over are shuffled and dealt six to a card, dealt again whenever
// a card would get more than three in a column.
ColumnCounts DealColumnCounts(StripRandom &random)
{
    std::array<int, HighestNumber - CardsPerStrip * Columns> extra{};
    for (;;) {
        std::size_t at = 0;
        for (int column = 0; column < Columns; ++column)
            for (int i = CardsPerStrip; i < ColumnSize(column); ++i)
                extra[at++] = column;
        random.shuffle(extra.data(), int(extra.size()));
        ColumnCounts counts;
        for (auto &card : counts)
            card.fill(1);
        bool fits = true;
        for (std::size_t i = 0; i < extra.size() && fits; ++i) {
            int &count = counts[i / (extra.size() / CardsPerStrip)][std::size_t(extra[i])];
            fits = ++count <= Rows;
        }
        if (fits)
            return counts;
    }
}

using Pattern = std::array<std::array<bool, Columns>, Rows>;

// Which cells of a card hold a number, given how many each column holds:
// every placement with five cells in each row is as likely, so a number
// alone in its column is as likely on any row.
Pattern PlaceCells(StripRandom &random, const std::array<int, Columns> &counts)
{
    for (;;) {
        Pattern pattern{};
        std::array<int, Rows> inRow{};
        for (int column = 0; column < Columns; ++column) {
            const int count = counts[std::size_t(column)];
            // One row chosen: the filled one for a single number, the blank
            // one for two, none for three.
            const int chosen = count == Rows ? -1 : random.below(Rows);
            for (int row = 0; row < Rows; ++row) {
                const bool filled = count == 1 ? row == chosen : row != chosen;
                pattern[std::size_t(row)][std::size_t(column)] = filled;
                inRow[std::size_t(row)] += filled ? 1 : 0;
            }
        }
        if (std::all_of(inRow.begin(), inRow.end(), [](int n) { return n == NumbersPerRow; }))
            return pattern;
    }
}

QByteArray StripSeed(const QByteArray &key, int strip)
{
    QByteArray message("zovev-tira");
    char number[4];
    qToBigEndian<std::uint32_t>(std::uint32_t(strip), number);
    message.append(number, 4);
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

} // namespace

int ColumnOf(int number)
{
    return number >= HighestNumber ? Columns - 1 : number / 10;
}

Strip MakeStrip(const QByteArray &key, int strip)
{
    StripRandom random(StripSeed(key, strip));
    const ColumnCounts counts = DealColumnCounts(random);
    Strip cards;
    std::array<Pattern, CardsPerStrip> patterns;
    for (int card = 0; card < CardsPerStrip; ++card) {
        cards[std::size_t(card)].number = (strip - 1) * CardsPerStrip + card + 1;
        patterns[std::size_t(card)] = PlaceCells(random, counts[std::size_t(card)]);
    }
    for (int column = 0; column < Columns; ++column) {
        std::array<int, 11> numbers{};
        const int size = ColumnSize(column);
        for (int i = 0; i < size; ++i)
            numbers[std::size_t(i)] = FirstOfColumn(column) + i;
        random.shuffle(numbers.data(), size);
        int next = 0;
        for (int card = 0; card < CardsPerStrip; ++card) {
            const int count = counts[std::size_t(card)][std::size_t(column)];
            std::sort(numbers.begin() + next, numbers.begin() + next + count);
            for (int row = 0; row < Rows; ++row) {
                if (patterns[std::size_t(card)][std::size_t(row)][std::size_t(column)])
                    cards[std::size_t(card)].cells[std::size_t(row)][std::size_t(column)] = numbers[std::size_t(next++)];
            }
        }
    }
    return cards;
}

QString RuleName(StripRule rule)
{
    switch (rule) {
    case StripRule::FifteenNumbers:
        return QStringLiteral("cada cartón tiene 15 números");
    case StripRule::FivePerRow:
        return QStringLiteral("cada fila tiene 5 números");
    case StripRule::RightColumn:
        return QStringLiteral("cada número está en su columna");
    case StripRule::OneToThreePerColumn:
        return QStringLiteral("cada columna de un cartón tiene de 1 a 3 números");
    case StripRule::Ascending:
        return QStringLiteral("los números crecen de arriba abajo");
    case StripRule::EveryNumberOnce:
        return QStringLiteral("la tira tiene cada número del 1 al 90 una vez");
    }
    return QString();
}

QList<StripRule> BrokenRules(const Strip &strip)
{
    QList<StripRule> broken;
    const auto breaks = [&broken](StripRule rule) {
        if (!broken.contains(rule))
            broken.append(rule);
    };
    std::array<int, HighestNumber + 1> seen{};
    for (const Card &card : strip) {
        int total = 0;
        for (const auto &row : card.cells) {
            const int inRow = int(std::count_if(row.begin(), row.end(), [](int n) { return n != 0; }));
            total += inRow;
            if (inRow != NumbersPerRow)
                breaks(StripRule::FivePerRow);
        }
        if (total != NumbersPerCard)
            breaks(StripRule::FifteenNumbers);
        for (int column = 0; column < Columns; ++column) {
            int inColumn = 0;
            int above = 0;
            for (int row = 0; row < Rows; ++row) {
                const int number = card.cells[std::size_t(row)][std::size_t(column)];
                if (number == 0)
                    continue;
                ++inColumn;
                if (number < 1 || number > HighestNumber) {
                    breaks(StripRule::RightColumn);
                    breaks(StripRule::EveryNumberOnce);
                    continue;
                }
                ++seen[std::size_t(number)];
                if (ColumnOf(number) != column)
                    breaks(StripRule::RightColumn);
                if (number <= above)
                    breaks(StripRule::Ascending);
                above = number;
            }
            if (inColumn < 1 || inColumn > Rows)
                breaks(StripRule::OneToThreePerColumn);
        }
    }
    if (std::any_of(seen.begin() + 1, seen.end(), [](int n) { return n != 1; }))
        breaks(StripRule::EveryNumberOnce);
    return broken;
}

} // namespace zq::cards
