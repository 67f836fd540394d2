#pragma once

#include <QString>

namespace zq {

// An amount is kept to the cent: times 100, rounded to the nearest whole number
// with exact halves going to the even one, divided by 100.
double RoundToCent(double value);

// "#,0.00" with the separators of the given locale (the system's by default).
QString FormatAmount(double value);

} // namespace zq
