#pragma once

#include "core/checkedcard.h"
#include "core/records.h"

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace zq::cards {

// The hall's series by number; nothing when it has no such series.
using SeriesLookup = std::function<std::optional<CardSeries>(int number)>;

// Checks the card whose identifier the operator typed at a claim question
// against the hall's series, the balls drawn in draw order and the sale
// entered for the game (none: every card of the hall plays).
CheckedCard CheckTypedCard(const QString &typed, ClaimKind kind, const QVector<int> &balls,
                           const SeriesLookup &findSeries, const CardSale &sale);

} // namespace zq::cards
