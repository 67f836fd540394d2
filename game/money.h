#pragma once

#include <QLocale>
#include <QString>

namespace zq {

// An amount is kept to the cent: times 100, rounded to the nearest whole number
// with exact halves going to the even one, divided by 100.
double RoundToCent(double value);

// What the set-up takes: far beyond any hall, and small enough that every
// amount shows whole in its field and a double holds it to the cent.
constexpr int MaxCards = 99999;
constexpr double MaxCardPrice = 99999.99;
constexpr double MaxCollected = 9999999.99;
constexpr int MaxPercentage = 999; // three digits; their sum is checked by "Jugar!"

// "#,0.00" with the separators of the given locale (the system's by default).
QString FormatAmount(double value, const QLocale &locale = QLocale());

} // namespace zq
