/*
 * Checks the two functions behind a date field without building a widget. EditDateFormat turns a
 * locale into the format shown while editing, and ParseDate turns typed text into a date, filling
 * missing parts from the field's date or, without one, from today's. Both tests are driven by
 * tables, one call to ParseDate for each row. editFormat also ties the functions together, by
 * parsing a date written in the format just obtained.
 */
#include "widgets/dateparsing.h"

#include <QtTest>

using namespace zq;

namespace {
// Fixed, so the results do not depend on the day the test runs. The rows with two-digit years or
// missing parts are worked out from it and change if it does.
const QDate Today(2024, 7, 15);
} // namespace

// A date field's text read straight from the functions, with today's date
// and the locale given.
class TestDateParsing : public QObject
{
    Q_OBJECT

private slots:
    // The form a date takes while it is edited: the locale's short form,
    // numeric, with a four-digit year, or day first when it cannot be made so.
    void editFormat_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");

        QTest::newRow("day first") << "en_GB" << "dd/MM/yyyy";
        QTest::newRow("month first") << "en_US" << "M/d/yyyy";
        QTest::newRow("dotted") << "de_DE" << "dd.MM.yyyy";
        QTest::newRow("year first") << "ja_JP" << "yyyy/MM/dd";
        QTest::newRow("spaced, year first") << "ko_KR" << "yyyy.M.d";
        // The C locale's short form names the month, so it cannot be made numeric and the
        // day-first form is expected.
        QTest::newRow("with a month name") << "C" << "dd/MM/yyyy";
    }

    void editFormat()
    {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QCOMPARE(EditDateFormat(QLocale(locale)), format);
        // What is shown while editing reads back as the same date.
        const QDate date(2024, 3, 5);
        // Day and month are both below 13, so swapping them would still give a valid date, 3 May,
        // and the comparison would catch it. No field date is passed, so the text has to supply
        // every part.
        QCOMPARE(ParseDate(date.toString(format), QDate(), Today, QLocale(locale)), date);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("current"); // the field's date; empty: none
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("date"); // "none": no date

        const QString gb = QStringLiteral("en_GB");
        QTest::newRow("full date") << gb << "" << "5/3/2024" << "2024-03-05";
        QTest::newRow("dashes and leading zeros") << gb << "" << "05-03-2024" << "2024-03-05";
        QTest::newRow("dots") << gb << "" << "5.3.2024" << "2024-03-05";
        QTest::newRow("spaces around") << gb << "" << " 5/3/2024 " << "2024-03-05";
        QTest::newRow("two-digit year") << gb << "" << "5.3.24" << "2024-03-05";
        // 2074 is exactly 50 years after 2024 and still counts as ahead. In the next row 75 would
        // mean 2075, 51 years ahead, so it becomes 1975.
        QTest::newRow("two-digit year, up to fifty years ahead") << gb << "" << "5/3/74" << "2074-03-05";
        QTest::newRow("two-digit year, else behind") << gb << "" << "5/3/75" << "1975-03-05";
        QTest::newRow("three-digit year as it stands") << gb << "" << "5/3/999" << "0999-03-05";
        // Month and year come from the field's 2023-02-10, not from today, which would give
        // 2024-07-20.
        QTest::newRow("day alone from the field's date") << gb << "2023-02-10" << "20" << "2023-02-20";
        QTest::newRow("day and month from the field's date") << gb << "2023-02-10" << "20/4" << "2023-04-20";
        QTest::newRow("day alone from today") << gb << "" << "20" << "2024-07-20";
        QTest::newRow("day and month from today") << gb << "" << "1/12" << "2024-12-01";
        QTest::newRow("trailing separator") << gb << "" << "1/12/" << "2024-12-01";
        QTest::newRow("month first") << "en_US" << "" << "3/5" << "2024-03-05";
        QTest::newRow("month first, full") << "en_US" << "" << "3/5/2024" << "2024-03-05";
        QTest::newRow("year first") << "ja_JP" << "" << "2024/3/5" << "2024-03-05";
        // Two parts are never read as year and month: the year is left out and the rest keeps the
        // locale's order, month then day.
        QTest::newRow("year first, day and month") << "ja_JP" << "" << "3/5" << "2024-03-05";
        QTest::newRow("dotted locale") << "de_DE" << "" << "5.3.2024" << "2024-03-05";
        QTest::newRow("no such day") << gb << "" << "31/2/2024" << "none";
        // February 2023 has 28 days. The text is refused, not moved to the month's last day or on
        // into March.
        QTest::newRow("day beyond the field's month") << gb << "2023-02-10" << "31" << "none";
        QTest::newRow("no such month") << gb << "" << "5/13/2024" << "none";
        QTest::newRow("day of three digits") << gb << "" << "123/3/2024" << "none";
        QTest::newRow("year of five digits") << gb << "" << "5/3/20245" << "none";
        // Digits without separators are not split into day, month and year, even with a field date
        // to fill gaps.
        QTest::newRow("run of digits") << gb << "2023-02-10" << "12345" << "none";
        QTest::newRow("four parts") << gb << "" << "1/2/3/4" << "none";
        QTest::newRow("separators only") << gb << "" << "//" << "none";
        QTest::newRow("letters") << gb << "" << "5/mar/2024" << "none";
        QTest::newRow("signed") << gb << "" << "+5/3/2024" << "none";
        // Empty text means no date; the field's date is not kept.
        QTest::newRow("empty") << gb << "2023-02-10" << "" << "none";
    }

    void parse()
    {
        QFETCH(QString, locale);
        QFETCH(QString, current);
        QFETCH(QString, text);
        QFETCH(QString, date);

        // An empty current gives an invalid QDate, which is how ParseDate is told that the field
        // has no date.
        const QDate parsed = ParseDate(text, QDate::fromString(current, Qt::ISODate), Today, QLocale(locale));
        QCOMPARE(parsed.isValid() ? parsed.toString(Qt::ISODate) : QStringLiteral("none"), date);
    }
};

QTEST_GUILESS_MAIN(TestDateParsing)
#include "tst_dateparsing.moc"
