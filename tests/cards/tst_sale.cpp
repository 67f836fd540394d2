// The sale of a game: which ranges may join it, and which cards then play.

#include "cards/sale.h"

#include <QtTest>

using namespace zq;
using namespace zq::cards;

class tst_Sale : public QObject
{
    Q_OBJECT
private slots:
    void refusal_data();
    void refusal();
    void inSale_data();
    void inSale();
    void soldBefore_data();
    void soldBefore();
    void nextCard_data();
    void nextCard();
};

namespace {

// Series 1 and 2, of 60 cards each; 1-30 and 41-45 of series 1 sold.
const CardSale Sold{{1, 1, 30}, {1, 41, 45}};

CardSeries SeriesNumbered(int number)
{
    CardSeries series;
    series.number = number;
    series.strips = 10;
    return series;
}

} // namespace

void tst_Sale::refusal_data()
{
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("refusal"); // empty: the range joins the sale
    const QString outside = QStringLiteral("Los cartones %1 a %2 no están en la serie 1, que tiene los cartones 1 a 60.");
    QTest::newRow("between two ranges") << 1 << 31 << 40 << QString();
    QTest::newRow("one card after the first") << 1 << 31 << 31 << QString();
    QTest::newRow("up to the series' end") << 1 << 46 << 60 << QString();
    QTest::newRow("same cards, other series") << 2 << 1 << 30 << QString();
    QTest::newRow("overlaps the start")
        << 1 << 25 << 35 << QStringLiteral("Los cartones 25 a 35 de la serie 1 ya están en la venta (1 a 30).");
    QTest::newRow("touches the last card")
        << 1 << 30 << 30 << QStringLiteral("Los cartones 30 a 30 de la serie 1 ya están en la venta (1 a 30).");
    QTest::newRow("covers a sold range")
        << 1 << 35 << 50 << QStringLiteral("Los cartones 35 a 50 de la serie 1 ya están en la venta (41 a 45).");
    QTest::newRow("inside a sold range")
        << 1 << 42 << 43 << QStringLiteral("Los cartones 42 a 43 de la serie 1 ya están en la venta (41 a 45).");
    QTest::newRow("card 0") << 1 << 0 << 31 << outside.arg(0).arg(31);
    QTest::newRow("last before first") << 1 << 40 << 31 << outside.arg(40).arg(31);
    QTest::newRow("past the series' end") << 1 << 46 << 61 << outside.arg(46).arg(61);
}

void tst_Sale::refusal()
{
    QFETCH(int, series);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, refusal);
    QCOMPARE(RangeRefusal(Sold, CardRange{series, first, last}, SeriesNumbered(series)), refusal);
}

void tst_Sale::inSale_data()
{
    QTest::addColumn<CardSale>("sale");
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("card");
    QTest::addColumn<bool>("plays");
    QTest::newRow("no sale: every card") << CardSale() << 9 << 500 << true;
    QTest::newRow("first of a range") << Sold << 1 << 1 << true;
    QTest::newRow("last of a range") << Sold << 1 << 45 << true;
    QTest::newRow("between ranges") << Sold << 1 << 31 << false;
    QTest::newRow("after the last range") << Sold << 1 << 46 << false;
    QTest::newRow("other series") << Sold << 2 << 1 << false;
}

void tst_Sale::inSale()
{
    QFETCH(CardSale, sale);
    QFETCH(int, series);
    QFETCH(int, card);
    QFETCH(bool, plays);
    QCOMPARE(InSale(sale, series, card), plays);
}

// Earlier games: game 1 sold 1-30 of series 1, game 2 sold 31-40 of series 1
// and 1-10 of series 2, game 4 sold 41-60 of series 1 (its last cards).
const SoldRanges Earlier{{1, {1, 1, 30}}, {2, {1, 31, 40}}, {2, {2, 1, 10}}, {4, {1, 41, 60}}};

void tst_Sale::soldBefore_data()
{
    QTest::addColumn<SoldRanges>("sold");
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("never sold") << SoldRanges{} << 1 << 1 << 60 << QString();
    QTest::newRow("other series' cards") << Earlier << 2 << 11 << 60 << QString();
    QTest::newRow("the whole first game again")
        << Earlier << 1 << 1 << 30 << QStringLiteral("Los cartones 1 a 30 de la serie 1 se vendieron en el juego 1");
    QTest::newRow("the shared cards named, first game first")
        << Earlier << 1 << 25 << 35 << QStringLiteral("Los cartones 25 a 30 de la serie 1 se vendieron en el juego 1");
    QTest::newRow("one card of the last game")
        << Earlier << 1 << 60 << 60 << QStringLiteral("Los cartones 60 a 60 de la serie 1 se vendieron en el juego 4");
    QTest::newRow("series 2 up to its sold end")
        << Earlier << 2 << 5 << 20 << QStringLiteral("Los cartones 5 a 10 de la serie 2 se vendieron en el juego 2");
}

void tst_Sale::soldBefore()
{
    QFETCH(SoldRanges, sold);
    QFETCH(int, series);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, refusal);
    QCOMPARE(SoldBeforeRefusal(CardRange{series, first, last}, sold), refusal);
}

void tst_Sale::nextCard_data()
{
    QTest::addColumn<SoldRanges>("sold");
    QTest::addColumn<CardSale>("sale");
    QTest::addColumn<int>("series");
    QTest::addColumn<bool>("reusable");
    QTest::addColumn<int>("next");
    QTest::newRow("never sold") << SoldRanges{} << CardSale{} << 1 << false << 1;
    QTest::newRow("after the last game's last card") << Earlier << CardSale{} << 2 << false << 11;
    QTest::newRow("after this game's own range") << Earlier << CardSale{{2, 11, 20}} << 2 << false << 21;
    QTest::newRow("the series sold out") << Earlier << CardSale{} << 1 << false << 0;
    QTest::newRow("sold out, cards sold again: from 1") << Earlier << CardSale{} << 1 << true << 1;
    QTest::newRow("the last game counts, not the largest card")
        << SoldRanges{{1, {1, 50, 60}}, {2, {1, 1, 10}}} << CardSale{} << 1 << false << 11;
}

void tst_Sale::nextCard()
{
    QFETCH(SoldRanges, sold);
    QFETCH(CardSale, sale);
    QFETCH(int, series);
    QFETCH(bool, reusable);
    QFETCH(int, next);
    QCOMPARE(NextCardToSell(SeriesNumbered(series), sold, sale, reusable), next);
}

QTEST_MAIN(tst_Sale)
#include "tst_sale.moc"
