#pragma once

#include "core/records.h"
#include "evening/bote.h"

namespace zq::evening {

// A stored game's money in whole cents, each amount of its row read once,
// where it leaves the store: what was collected, the line's and the bingo's
// prizes as they were paid, the house share and the bote's contribution. The
// bote's payout is GameRecord::boteOut, kept in cents already. Every other
// figure of the game is worked out from these.
GameMoney StoredMoneyOf(const GameRecord &game);

} // namespace zq::evening
