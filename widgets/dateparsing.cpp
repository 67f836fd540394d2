/*
 * Makes a locale's short date format numeric and reads typed dates in the same order of day, month
 * and year. ParseDate() gets that order from EditDateFormat() by way of DateOrder(), so the two
 * must go on agreeing. Groups not typed are filled in from the base date, and the finished date is
 * checked as a whole.
 */
#include "widgets/dateparsing.h"

#include "widgets/numberrules.h"

#include <QRegularExpression>
#include <QStringList>

namespace zq {

namespace {

// The order in which day, month and year are typed: "dMy", "Mdy", "yMd"...
QString DateOrder(const QLocale &locale)
{
    // The first of each letter is enough: "dd/MM/yyyy" gives "dMy".
    QString order;
    for (const QChar c : EditDateFormat(locale)) {
        if ((c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y'))
            && !order.contains(c))
            order.append(c);
    }
    return order;
}

int ExpandYear(int shortYear, int currentYear)
{
    // In 2024, 74 gives 2074 and 75 gives 1975; in 1980, 20 gives 1920 first and then 2020.
    int year = currentYear / 100 * 100 + shortYear;
    if (year > currentYear + 50)
        year -= 100;
    else if (year <= currentYear - 50)
        year += 100;
    return year;
}

} // namespace

QString EditDateFormat(const QLocale &locale)
{
    static const QString fallback = QStringLiteral("dd/MM/yyyy");
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Spaces go before the end is trimmed: "yyyy. MM. dd." becomes "yyyy.MM.dd".
    format.remove(QRegularExpression(QStringLiteral("\\s")));
    format.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    while (!format.isEmpty() && QStringLiteral("-./").contains(format.back()))
        format.chop(1);

    QString order;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            // Three or more letters of day or month stand for a name, which digits cannot give
            // back; a letter met twice would leave the order unclear.
            if (order.contains(c) || (c != QLatin1Char('y') && run > 2))
                return fallback;
            order.append(c);
        } else if (!QStringLiteral("-./").contains(c) || run > 1) {
            return fallback;
        }
        i += run;
    }
    return order.size() == 3 ? format : fallback;
}

QDate ParseDate(const QString &input, const QDate &current, const QDate &today, const QLocale &locale)
{
    static const QRegularExpression separators(QStringLiteral("[-./]"));
    QStringList parts = input.trimmed().split(separators);
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast(); // "5/3/" is as good as "5/3"
    if (parts.isEmpty() || parts.size() > 3)
        return {};
    for (const QString &part : parts) {
        // Four digits at most also keeps toInt() below from overflowing.
        if (!AllAsciiDigits(part) || part.size() > 4)
            return {};
    }

    const QDate base = current.isValid() ? current : today;
    int day = base.day();
    int month = base.month();
    int year = base.year();

    // One group is the day. Two are day and month in the locale's order: "20/4" under "dMy",
    // "4/20" under "Mdy" or "yMd".
    QString order = DateOrder(locale);
    if (parts.size() == 1)
        order = QStringLiteral("d");
    else if (parts.size() == 2)
        order.remove(QLatin1Char('y'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        const int number = part.toInt();
        switch (order.at(i).unicode()) {
        case 'd':
            if (part.size() > 2)
                return {};
            day = number;
            break;
        case 'M':
            if (part.size() > 2)
                return {};
            month = number;
            break;
        default:
            // Short years are placed around today's year, not that of the field's date; three or
            // four digits are taken as they stand.
            year = part.size() <= 2 ? ExpandYear(number, today.year()) : number;
            break;
        }
    }
    // Checked only once complete: "31" typed over a date in April gives a null date and does not
    // roll into May.
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

} // namespace zq
