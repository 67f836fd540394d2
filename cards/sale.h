#pragma once

#include "store/gamestore.h"

#include <QString>

namespace zq::cards {

// The cards of the hall that play: every card while no sale is entered for
// the game, else only those inside one of its ranges.
bool InSale(const CardSale &sale, int serie, int carton);

// Why `range` of `series` cannot join `sale`, in the operator's words; empty
// when it can. A range lies inside its series and overlaps no range sold.
QString RangeRefusal(const CardSale &sale, const CardRange &range, const CardSeries &series);

} // namespace zq::cards
