/*
 * Converts amounts to whole cents and back, rounding only on the way in.
 */
#include "evening/cents.h"

#include "game/money.h"

#include <cmath>

namespace zq::evening {

Cents ToCents(double amount)
{
    return Cents(std::llround(RoundToCent(amount) * 100.0));
}

double ToAmount(Cents cents)
{
    return double(cents) / 100.0;
}

} // namespace zq::evening
