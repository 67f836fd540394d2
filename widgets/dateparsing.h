#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace zq {

// The locale's short date format made numeric with a four-digit year, so that
// what a date field shows while editing reads back as the same date
// ("dd/MM/yyyy" where the locale's own form cannot be made so).
QString EditDateFormat(const QLocale &locale);

// The date a typed text stands for: one to three groups of digits split by
// "-", "." or "/", in the locale's order of day, month and year. The groups
// given replace those of `current` (the field's date), or of `today` when
// there is none: "20" is the 20th of that month, "20/4" the 20th of April of
// that year. A two-digit year lies within fifty years of today's. A null date
// when the text is no date.
QDate ParseDate(const QString &text, const QDate &current, const QDate &today, const QLocale &locale);

} // namespace zq
