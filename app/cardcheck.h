#pragma once

#include "common/dialogs.h"
#include "store/gamestore.h"

#include <QVector>

namespace zq {

// Checks the card whose identifier the operator typed at a claim question
// against the hall's series in the store, the balls drawn in draw order and
// the sale entered for the game (none: every card of the hall plays).
CheckedCard CheckTypedCard(GameStore &store, const QString &typed, bool bingo, const QVector<int> &balls,
                           const CardSale &sale);

} // namespace zq
