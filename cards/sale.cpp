/*
 * Decides which cards of the hall play in a game and which ranges may join its sale. A range is
 * tested against the series' limits, the game's own ranges and the ranges of stored games.
 * Refusals come back as Spanish text, empty when nothing stands in the way. The functions keep no
 * state.
 */
#include "cards/sale.h"

#include <algorithm>

namespace zq::cards {

bool InSale(const CardSale &sale, int serie, int carton)
{
    if (sale.isEmpty())
        return true;
    for (const CardRange &range : sale)
        if (range.series == serie && carton >= range.first && carton <= range.last)
            return true;
    return false;
}

QString RangeRefusal(const CardSale &sale, const CardRange &range, const CardSeries &series)
{
    if (range.first < 1 || range.last < range.first || range.last > series.cards()) {
        return QStringLiteral("Los cartones %1 a %2 no están en la serie %3, que tiene los cartones 1 a %4.")
            .arg(range.first)
            .arg(range.last)
            .arg(series.number)
            .arg(series.cards());
    }
    for (const CardRange &sold : sale) {
        // Both ends count, so 1-90 and 90-120 collide at card 90.
        if (sold.series == range.series && sold.first <= range.last && range.first <= sold.last) {
            return QStringLiteral("Los cartones %1 a %2 de la serie %3 ya están en la venta (%4 a %5).")
                .arg(range.first)
                .arg(range.last)
                .arg(range.series)
                .arg(sold.first)
                .arg(sold.last);
        }
    }
    return QString();
}

QString SoldBeforeRefusal(const CardRange &range, const SoldRanges &sold)
{
    for (const SoldRange &before : sold) {
        const CardRange &other = before.range;
        if (other.series != range.series || other.first > range.last || range.first > other.last)
            continue;
        // The message names only the shared cards: 50-120 asked against 1-90 sold gives 50 to 90.
        return QStringLiteral("Los cartones %1 a %2 de la serie %3 se vendieron en el juego %4")
            .arg(std::max(range.first, other.first))
            .arg(std::min(range.last, other.last))
            .arg(range.series)
            .arg(before.game);
    }
    return QString();
}

int NextCardToSell(const CardSeries &series, const SoldRanges &sold, const CardSale &sale, bool reusable)
{
    int last = 0;
    // Later ranges overwrite earlier ones, so list order decides, not the highest card.
    for (const CardRange &range : sale)
        if (range.series == series.number)
            last = range.last;
    if (last == 0) {
        for (const SoldRange &before : sold)
            if (before.range.series == series.number)
                last = before.range.last;
    }
    if (last < series.cards())
        return last + 1;
    // A series without cards gives 0 even when its cards are reusable, since there is no card 1 to
    // start at.
    return reusable && series.cards() > 0 ? 1 : 0;
}

} // namespace zq::cards
