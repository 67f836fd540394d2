#pragma once

#include "core/cents.h"

#include <QString>

namespace zq::evening {

// What the evening adds to a game (shares among winners, the bote) is worked
// out in whole cents, from the amounts the game itself keeps to the cent.
using zq::Cents;

// An amount kept to the cent (rounded as game/money.h rounds) in whole cents.
Cents ToCents(double amount);
// Whole cents as an amount, for the fields and the store.
double ToAmount(Cents cents);

// A value refused: the field it came from, as the operator knows it, and the
// Spanish sentence that says why. Empty when the value is accepted.
struct FieldError
{
    QString field;
    QString message;
    bool ok() const { return message.isEmpty(); }
};

} // namespace zq::evening
