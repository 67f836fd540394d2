#pragma once

#include "core/records.h"

#include <QString>

namespace zq::cards {

// The cards of the hall that play: every card while no sale is entered for
// the game, else only those inside one of its ranges.
bool InSale(const CardSale &sale, int serie, int carton);

// Why `range` of `series` cannot join `sale`, in the operator's words; empty
// when it can. A range lies inside its series and overlaps no range sold.
QString RangeRefusal(const CardSale &sale, const CardRange &range, const CardSeries &series);

// Why `range` cannot be sold: some of its cards were sold for a stored game
// ("Los cartones 1 a 90 de la serie 1 se vendieron en el juego 1", naming the
// cards both share and the first such game); empty when none was.
QString SoldBeforeRefusal(const CardRange &range, const SoldRanges &sold);

// The card a game's sale of `series` starts at: the one after the last card
// sold, in `sale` (the game's sale so far) or else in the last stored game
// that sold the series; 1 when it was never sold. When that was the series'
// last card, a hall whose cards are sold again starts over at 1; otherwise
// there is no card left and the answer is 0.
int NextCardToSell(const CardSeries &series, const SoldRanges &sold, const CardSale &sale, bool reusable);

} // namespace zq::cards
