#pragma once

#include <QLocale>
#include <QString>
#include <climits>
#include <optional>

namespace zq {

// The rules of the numeric fields as plain functions of the text, one for
// typed, pasted and dropped text alike. A refusal is why a text can never
// become a value the field takes (a letter, a minus where no negatives go, a
// number beyond the field's limit), in Spanish; it is empty for a text that
// may still become one (empty, a sign alone), which waits until the field is
// left and is then read or turned down.

inline bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A text of one or more ASCII digits and nothing else.
bool AllAsciiDigits(const QString &text);

// Whole numbers within a range: a signed 32-bit value unless narrowed.
struct WholeRange
{
    int minimum = INT_MIN;
    int maximum = INT_MAX;
};

// The number the text stands for (spaces around it allowed); none when it is
// no number of the range.
std::optional<int> ReadWhole(const QString &text, const WholeRange &range);
QString WholeRefusal(const QString &text, const WholeRange &range);

// Amounts up to a limit at which every cent is still held exactly.
struct AmountLimits
{
    double maximum = 1e13; // 10^15 cents: still exact in a double
    bool allowNegative = true;
};

// The amount the text stands for, not yet rounded: in the locale's own form
// first ("1.234,50" where the comma marks decimals), then in the plain form
// that other programs copy ("1234.50"). None when the field does not take it.
std::optional<double> ReadAmount(const QString &text, const AmountLimits &limits, const QLocale &locale);
QString AmountRefusal(const QString &text, const AmountLimits &limits, const QLocale &locale);

} // namespace zq
