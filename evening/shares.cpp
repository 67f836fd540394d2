#include "evening/shares.h"

namespace zq::evening {

Cents SharedPrize::paid() const
{
    Cents sum = 0;
    for (Cents part : parts)
        sum += part;
    return sum;
}

SharedPrize ShareEqually(Cents prize, int winners)
{
    SharedPrize shared;
    if (winners < 1) {
        shared.remainder = prize;
        return shared;
    }
    // Integer division truncates towards zero: a negative prize (a negative
    // percentage the set-up accepted) is shared the same way, and the parts
    // and the remainder still add up to it.
    const Cents part = prize / winners;
    shared.parts = QVector<Cents>(winners, part);
    shared.remainder = prize - part * winners;
    return shared;
}

} // namespace zq::evening
