#pragma once

#include "evening/cents.h"

#include <QVector>

namespace zq::evening {

// A prize shared in equal parts among the valid cards of a confirmed claim.
struct SharedPrize
{
    QVector<Cents> parts; // one per winning card, all equal
    Cents remainder = 0;  // the cents that do not divide: they go to the house share
    Cents paid() const;   // what the parts add up to
};

// `prize` (whole cents) shared among `winners` cards: each part is the prize
// divided by the number of cards, the cents below a whole part left in
// `remainder` (fewer than `winners`), so that the parts and the remainder add
// up to the prize. With no winner nothing is paid and the whole prize is the
// remainder.
SharedPrize ShareEqually(Cents prize, int winners);

} // namespace zq::evening
