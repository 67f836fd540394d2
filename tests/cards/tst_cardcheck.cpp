// A card typed at a claim question, checked against a series in a real store:
// found, sold or not, and every way a typed identifier names no card.

#include "cards/cardcheck.h"
#include "cards/verdict.h"
#include "cards/series.h"
#include "store/gamestore.h"
#include "fakes.h"

#include <QtTest>

using namespace zq;
using namespace zq::testing;

// Runs CheckTypedCard once for each row of a table. The rows describe the typed text and the balls
// by keyword, because the card's numbers and code come from a new key and cannot be written down
// beforehand. The test body saves a series, reads it back, derives card 8 from it and turns the
// keywords into real text and balls. It then compares the verdict and the returned card with what
// it derived itself. The store has to be connected before the series is added, and the lookup
// passed to the check reads that same store.
class tst_CardCheck : public QObject
{
    Q_OBJECT
private slots:
    void verdicts_data();
    void verdicts();
};

void tst_CardCheck::verdicts_data()
{
    QTest::addColumn<QString>("typed");    // "#" stands for card 8's identifier as printed
    QTest::addColumn<bool>("bingo");
    QTest::addColumn<QString>("balls");    // "row0" the top row of card 8, "late" it then ball x, "none" not it
    QTest::addColumn<bool>("sold");        // card 8 inside the sale entered
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<bool>("yes");
    QTest::newRow("line in the top row") << "#" << false << "row0" << true << "VALIDO" << true;
    QTest::newRow("line in the bottom row") << "#" << false << "row2" << true << "VALIDO" << true;
    QTest::newRow("bingo") << "#" << true << "all" << true << "VALIDO" << true;
    // The order of the balls decides this case: the top row is complete at its fifth ball, and a
    // sixth ball follows that is not on the card.
    QTest::newRow("line before the last ball") << "#" << false << "late" << true << "TARDIO" << false;
    QTest::newRow("nothing") << "#" << false << "none" << true << "NO VALIDO" << false;
    QTest::newRow("bingo claimed on a line") << "#" << true << "row0" << true << "NO VALIDO" << false;
    QTest::newRow("outside the sale") << "#" << false << "row0" << false << "NO VENDIDO" << false;
    QTest::newRow("typed without the code or the zeros") << "S-8" << false << "row0" << true << "VALIDO" << true;
    QTest::newRow("lower case") << "lower" << false << "row0" << true << "VALIDO" << true;
    QTest::newRow("unknown series") << "99-000008" << false << "row0" << true << "DESCONOCIDO" << false;
    // Two strips of six cards end at card 12, so 13 is the first number past the end.
    QTest::newRow("card outside the series") << "S-13" << false << "row0" << true << "DESCONOCIDO" << false;
    QTest::newRow("wrong code") << "wrong code" << false << "row0" << true << "DESCONOCIDO" << false;
    QTest::newRow("mistyped number") << "other card" << false << "row0" << true << "DESCONOCIDO" << false;
    QTest::newRow("not an identifier") << "hola" << false << "row0" << true << "DESCONOCIDO" << false;
}

void tst_CardCheck::verdicts()
{
    QFETCH(QString, typed);
    QFETCH(bool, bingo);
    QFETCH(QString, balls);
    QFETCH(bool, sold);
    QFETCH(QString, verdict);
    QFETCH(bool, yes);

    FakeWorld world;
    QVERIFY(world.makeStore());
    GameStore store(QStringLiteral("cardcheck"));
    QVERIFY(store.connect(world.folder() + QStringLiteral("db/zovev.db")));
    CardSeries made;
    made.created = QDateTime(QDate(2020, 10, 1), QTime(10, 0));
    made.strips = 2;
    made.key = cards::NewSeriesKey();
    made.number = store.series().add(made);
    // The series is read back so that the expected card comes from what the store kept, including
    // the number it assigned.
    const CardSeries series = *store.series().find(made.number);
    const QString s = QString::number(series.number);

    const cards::Card card = cards::CardOf(series, 8);
    QVector<int> rows[3];
    QVector<int> all;
    // Zeros are blank cells and are skipped. Numbers are gathered row by row, so the last ball of
    // "all" lies in the bottom row and completes the bingo.
    for (int r = 0; r < 3; ++r)
        for (int n : card.cells[size_t(r)])
            if (n > 0) {
                rows[r] << n;
                all << n;
            }
    QVector<int> drawn;
    if (balls == "row0" || balls == "late")
        drawn = rows[0];
    else if (balls == "row2")
        drawn = rows[2];
    else if (balls == "all")
        drawn = all;
    else
        drawn = rows[0].mid(0, 4) + rows[1].mid(0, 4);
    // Adds the lowest number missing from the card: if it holds 1 and 2 but not 3, ball 3 comes
    // last. A card has 15 numbers, so one of the 90 is always free.
    if (balls == "late")
        for (int n = 1; n <= 90; ++n)
            if (!all.contains(n)) {
                drawn << n;
                break;
            }

    const QString printed = cards::FormatCardId(series, 8);
    QString text = typed;
    if (typed == "#")
        text = printed;
    else if (typed == "lower")
        text = printed.toLower();
    else if (typed == "wrong code")
        text = printed.left(printed.size() - 4) + (printed.endsWith("ZZZZ") ? "YYYY" : "ZZZZ");
    else if (typed == "other card")
        text = cards::FormatCardId(series, 9).left(printed.size() - 4) + printed.right(4);
    // With series number 5, "S-8" becomes "5-8", as the number is known only after saving.
    text.replace("S-", s + "-");

    // Card 8 is in the second strip, cards 7 to 12; the other sale covers only the first strip, 1
    // to 6.
    const CardSale sale = sold ? CardSale{{series.number, 7, 12}} : CardSale{{series.number, 1, 6}};
    const cards::ClaimKind kind = bingo ? cards::ClaimKind::Bingo : cards::ClaimKind::Line;
    const cards::SeriesLookup findSeries = [&store](int number) { return store.series().find(number); };
    const cards::CheckedCard checked = cards::CheckTypedCard(text, kind, drawn, findSeries, sale);
    QCOMPARE(cards::VerdictWord(checked.verdict), verdict);
    QCOMPARE(checked.valid(), yes);
    // An unknown card must come back with no cells and a reason, while any other verdict, even a
    // refusal, carries the full card.
    if (verdict != "DESCONOCIDO") {
        QCOMPARE(checked.identifier, printed);
        QCOMPARE(checked.serie, series.number);
        QCOMPARE(checked.carton, 8);
        QCOMPARE(checked.cells.size(), 27);
        for (int i = 0; i < 27; ++i)
            QCOMPARE(checked.marked[i], checked.cells[i] > 0 && drawn.contains(checked.cells[i]));
    } else {
        QVERIFY(checked.cells.isEmpty());
        QVERIFY(!checked.detail.isEmpty());
    }

    // No sale entered: every card of the hall plays.
    if (!sold)
        QCOMPARE(cards::CheckTypedCard(text, kind, drawn, findSeries, {}).verdict, cards::Verdict::Valid);
}

QTEST_MAIN(tst_CardCheck)
#include "tst_cardcheck.moc"
