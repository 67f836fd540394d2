/*
 * Reads numbers from typed text and words, in Spanish, why a text is turned down. Reading and
 * refusing are separate answers: an empty text or a lone minus that the field allows gets neither
 * a number nor a reason. For amounts both go through ParseAmount, so they see the same number
 * before the limits apply.
 */
#include "widgets/numberrules.h"

#include "game/money.h"

#include <cmath>

namespace zq {

namespace {

int CountDigits(const QString &text)
{
    int digits = 0;
    for (const QChar c : text)
        digits += IsAsciiDigit(c) ? 1 : 0;
    return digits;
}

// Any number the text stands for, before the field's limits.
std::optional<double> ParseAmount(const QString &input, const QLocale &locale)
{
    QString text = input.trimmed();
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The locale's form wins: where the dot groups thousands, "1.234" is 1234, and the plain form
    // is tried only after this one fails.
    double number = locale.toDouble(text, &ok);
    if (!ok)
        number = QLocale::c().toDouble(text, &ok);
    // A NaN must stop here: it compares false with everything, so it would pass the limit checks
    // of the callers.
    if (!ok || !std::isfinite(number) || !std::isfinite(RoundToCent(number)))
        return std::nullopt;
    return number;
}

// A text as a notice quotes it: a pasted page of digits is cut short.
QString Quoted(const QString &text)
{
    constexpr int Longest = 24;
    const QString shown = text.size() > Longest ? text.left(Longest) + QStringLiteral("...") : text;
    return QStringLiteral("\"%1\"").arg(shown);
}

QString NotANumber(const QString &text)
{
    return QStringLiteral("%1 no es un número.").arg(Quoted(text));
}

QString NoNegatives(const QString &text)
{
    return QStringLiteral("%1: este campo no admite números negativos.").arg(Quoted(text));
}

QString AboveMaximum(const QString &text, const QString &maximum)
{
    return QStringLiteral("%1: el máximo de este campo es %2.").arg(Quoted(text), maximum);
}

QString BelowMinimum(const QString &text, const QString &minimum)
{
    return QStringLiteral("%1: el mínimo de este campo es %2.").arg(Quoted(text), minimum);
}

} // namespace

bool AllAsciiDigits(const QString &text)
{
    // WholeRefusal relies on this for a lone minus, whose digits are empty.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!IsAsciiDigit(c))
            return false;
    }
    return true;
}

std::optional<int> ReadWhole(const QString &text, const WholeRange &range)
{
    bool ok = false;
    // Fails on overflow too, so "2147483648" gives none whatever the range.
    const int number = text.trimmed().toInt(&ok, 10);
    if (!ok || number < range.minimum || number > range.maximum)
        return std::nullopt;
    return number;
}

QString WholeRefusal(const QString &input, const WholeRange &range)
{
    const QString text = input.trimmed();
    for (const QChar c : text) {
        if (!IsAsciiDigit(c) && c != QLatin1Char('-'))
            return NotANumber(text);
    }
    // Tested before the size, so "-5" in a field from 0 is told about negatives, not about the
    // minimum.
    if (range.minimum >= 0 && text.contains(QLatin1Char('-')))
        return NoNegatives(text);
    // Only a number with its sign in front has a size; "1-2" waits for the
    // field to be left and is refused there.
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString digits = negative ? text.mid(1) : text;
    if (!AllAsciiDigits(digits))
        return QString();
    // toLongLong gives 0 on overflow, which could pass as in range; over 12 digits therefore count
    // as 10^12, beyond any int.
    const qlonglong magnitude = digits.size() > 12 ? qlonglong(1e12) : digits.toLongLong();
    const qlonglong number = negative ? -magnitude : magnitude;
    if (number > range.maximum)
        return AboveMaximum(text, QString::number(range.maximum));
    if (number < range.minimum)
        return BelowMinimum(text, QString::number(range.minimum));
    return QString();
}

std::optional<double> ReadAmount(const QString &text, const AmountLimits &limits, const QLocale &locale)
{
    const std::optional<double> number = ParseAmount(text, locale);
    // The maximum bounds the size on both sides of zero: with 1e13, -2e13 is turned down even
    // where negatives are allowed.
    if (!number || std::abs(*number) > limits.maximum || (*number < 0 && !limits.allowNegative))
        return std::nullopt;
    return number;
}

QString AmountRefusal(const QString &input, const AmountLimits &limits, const QLocale &locale)
{
    const QString text = input.trimmed();
    for (const QChar c : text) {
        // An exponent's letter is refused here, so "1e5" cannot be typed although ParseAmount can
        // read it.
        if (!IsAsciiDigit(c) && !QStringLiteral("+-.,").contains(c)
            && !locale.decimalPoint().contains(c) && !locale.groupSeparator().contains(c))
            return NotANumber(text);
    }
    if (!limits.allowNegative && text.contains(QLatin1Char('-')))
        return NoNegatives(text);
    // None may only mean unfinished, as for "-"; the digit count below tells that from a number
    // too long to read.
    const std::optional<double> number = ParseAmount(text, locale);
    // Beyond the limit, or too many digits for a double to hold its cents.
    if ((number && std::abs(*number) > limits.maximum) || (!number && CountDigits(text) > 15))
        return AboveMaximum(text, FormatAmount(limits.maximum, locale));
    return QString();
}

} // namespace zq
