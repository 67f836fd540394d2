/*
 * Checks the paired functions that read a numeric field and explain a refusal: ReadWhole with
 * WholeRefusal, ReadAmount with AmountRefusal. Each row gives a text and the field's limits, and
 * both functions of a pair get the same ones, so their answers must agree. Three outcomes are told
 * apart: a value without a refusal, a refusal without a value, and neither, for a text still being
 * typed.
 */
#include "widgets/numberrules.h"

#include <QtTest>

using namespace zq;

namespace {

// Lets one text column hold either a number or the lack of one; it cannot be mistaken for a
// formatted number.
const QString None = QStringLiteral("none");

// The quotation expected for a long text: 40 nines become a quote, 24 nines, three dots and a
// quote. The dots are added whatever the length, so it suits only texts of more than 24
// characters.
QString Quoted24(const QString &text)
{
    return QStringLiteral("\"") + text.left(24) + QStringLiteral("...\"");
}

} // namespace

// The rules of the numeric fields, read straight from the functions: what a
// text stands for, and why a text that can never become a value is refused.
// A refusal is empty for a text that may still become one.
class TestNumberRules : public QObject
{
    Q_OBJECT

private slots:
    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("negatives");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("value"); // "none": no value of the field
        QTest::addColumn<QString>("refusal");

        const QString negative = QStringLiteral(": este campo no admite números negativos.");
        QTest::newRow("number") << "42" << false << INT_MAX << "42" << "";
        QTest::newRow("spaces around") << " 42 " << false << INT_MAX << "42" << "";
        QTest::newRow("negative") << "-7" << true << INT_MAX << "-7" << "";
        QTest::newRow("largest 32-bit") << "2147483647" << true << INT_MAX << "2147483647" << "";
        QTest::newRow("smallest 32-bit") << "-2147483648" << true << INT_MAX << "-2147483648" << "";
        // One past the largest int. It must be refused for its size, not as something that is no
        // number.
        QTest::newRow("beyond 32 bits") << "2147483648" << true << INT_MAX << None
                                        << "\"2147483648\": el máximo de este campo es 2147483647.";
        QTest::newRow("below 32 bits") << "-2147483649" << true << INT_MAX << None
                                       << "\"-2147483649\": el mínimo de este campo es -2147483648.";
        // Forty digits overflow even 64 bits, yet the answer is still the field's maximum, with
        // the text cut short.
        QTest::newRow("a page of digits") << QString(40, QLatin1Char('9')) << true << INT_MAX << None
                                          << Quoted24(QString(40, QLatin1Char('9')))
                + QStringLiteral(": el máximo de este campo es 2147483647.");
        QTest::newRow("at the field's maximum") << "999" << false << 999 << "999" << "";
        QTest::newRow("above the field's maximum") << "1984" << false << 999 << None
                                                   << "\"1984\": el máximo de este campo es 999.";
        QTest::newRow("negative where none go") << "-100" << false << INT_MAX << None << "\"-100\"" + negative;
        // Where negatives are barred, no further typing can save a leading minus, so it is refused
        // at once. The next row allows them, and the same text waits.
        QTest::newRow("minus alone where none go") << "-" << false << INT_MAX << None << "\"-\"" + negative;
        QTest::newRow("minus alone waits") << "-" << true << INT_MAX << None << "";
        // Not a number, but made only of characters the field accepts, so it gives neither a value
        // nor a refusal.
        QTest::newRow("minus inside waits") << "1-2" << true << INT_MAX << None << "";
        QTest::newRow("empty waits") << "" << false << INT_MAX << None << "";
        QTest::newRow("letters") << "12abc" << true << INT_MAX << None << "\"12abc\" no es un número.";
        // A point has no place in a whole number, so it is refused as a letter is.
        QTest::newRow("decimals") << "1.5" << true << INT_MAX << None << "\"1.5\" no es un número.";
    }

    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, negatives);
        QFETCH(int, maximum);
        QFETCH(QString, value);
        QFETCH(QString, refusal);

        // Without negatives the range starts at 0, which is itself allowed.
        const WholeRange range{negatives ? INT_MIN : 0, maximum};
        const std::optional<int> read = ReadWhole(text, range);
        // The test is whether a value is present, not whether it differs from zero: a 0 read would
        // show as "0", not as none.
        QCOMPARE(read ? QString::number(*read) : None, value);
        // Asked for accepted texts too, where the refusal must be empty.
        QCOMPARE(WholeRefusal(text, range), refusal);
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("negatives");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<QString>("value"); // with two decimals; "none": no value of the field
        QTest::addColumn<QString>("refusal");

        const QString gb = QStringLiteral("en_GB");
        const QString de = QStringLiteral("de_DE");
        const double price = 99999.99;
        // A 1 and 305 nines, about 2e305: a double can still hold it, so it is refused by
        // comparison with the maximum. The 400 nines below exceed any double and must give the
        // same kind of refusal.
        const QString huge = QStringLiteral("1") + QString(305, QLatin1Char('9'));
        const QString beyondDoubles(400, QLatin1Char('9'));
        QTest::newRow("amount") << gb << "12.5" << false << price << "12.50" << "";
        QTest::newRow("plus sign") << gb << "+3" << false << price << "3.00" << "";
        QTest::newRow("negative") << gb << "-2.5" << true << price << "-2.50" << "";
        QTest::newRow("grouped") << gb << "1,234.50" << false << price << "1234.50" << "";
        QTest::newRow("the locale's own form") << de << "1.234,5" << false << price << "1234.50" << "";
        // In German the point separates thousands, so this is not well grouped there, yet it must
        // still read as 1234.5.
        QTest::newRow("the plain form in a comma locale") << de << "1234.50" << false << price << "1234.50" << "";
        QTest::newRow("at the maximum") << gb << "99999.99" << false << price << "99999.99" << "";
        QTest::newRow("above the maximum") << gb << "100000" << false << price << None
                                           << "\"100000\": el máximo de este campo es 99,999.99.";
        QTest::newRow("the maximum in the locale's form") << de << "100000" << false << price << None
                                                          << "\"100000\": el máximo de este campo es 99.999,99.";
        // The maximum bounds the size of the amount whatever its sign: -100000 is refused with the
        // maximum, not with a minimum.
        QTest::newRow("negative beyond the maximum") << gb << "-100000" << true << price << None
                                                     << "\"-100000\": el máximo de este campo es 99,999.99.";
        QTest::newRow("negative where none go") << gb << "-2.50" << false << price << None
                                                << "\"-2.50\": este campo no admite números negativos.";
        QTest::newRow("306 digits") << gb << huge << false << price << None
                                    << Quoted24(huge) + QStringLiteral(": el máximo de este campo es 99,999.99.");
        QTest::newRow("400 digits, beyond a double") << gb << beyondDoubles << true << 1e13 << None
                                                     << Quoted24(beyondDoubles)
                + QStringLiteral(": el máximo de este campo es 10,000,000,000,000.00.");
        // A general conversion would read this as 100000, and the next row as infinity. The field
        // takes neither notation.
        QTest::newRow("exponent") << gb << "1e5" << true << price << None << "\"1e5\" no es un número.";
        QTest::newRow("infinity") << gb << "inf" << true << price << None << "\"inf\" no es un número.";
        // It may still become an amount, such as .5, so it is not refused.
        QTest::newRow("separator alone waits") << gb << "." << true << price << None << "";
        QTest::newRow("minus inside waits") << gb << "1-2" << true << price << None << "";
        QTest::newRow("empty waits") << gb << "" << true << price << None << "";
    }

    void amounts()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, negatives);
        QFETCH(double, maximum);
        QFETCH(QString, value);
        QFETCH(QString, refusal);

        const AmountLimits limits{maximum, negatives};
        const std::optional<double> read = ReadAmount(text, limits, QLocale(locale));
        // QString::number ignores the locale, so German rows also show a point: "1.234,5" comes
        // back as 1234.50.
        QCOMPARE(read ? QString::number(*read, 'f', 2) : None, value);
        QCOMPARE(AmountRefusal(text, limits, QLocale(locale)), refusal);
    }
};

// The rules need no window, so a core application is enough; a test with widgets would need
// QTEST_MAIN.
QTEST_GUILESS_MAIN(TestNumberRules)
#include "tst_numberrules.moc"
