// The evening's money: the programme's games and the set-up they fill, prizes
// shared among winners, and the bote.

#include "evening/bote.h"
#include "evening/programme.h"
#include "evening/shares.h"
#include "game/money.h"
#include "game/prizesplit.h"
#include "support/programmegames.h"

#include <QLocale>
#include <QtTest>
#include <cmath>

// Lets a programme game travel through the test tables, where addColumn and QFETCH carry each
// value in a QVariant. It has to stand outside any namespace, so the type is written with its full
// name.
Q_DECLARE_METATYPE(zq::evening::ProgrammeGame)

using namespace zq;
using namespace zq::evening;

namespace {

// Builds a game whose prizes are set amounts in whole currency units, not cents. Its percentages
// keep their defaults, and its name is valid, so that a refusal in a table can only come from the
// amounts passed in.
ProgrammeGame FixedGame(double price, double line, double bingo)
{
    ProgrammeGame game;
    game.name = QStringLiteral("Especial");
    game.price = price;
    game.prizes = ProgrammeGame::Prizes::Fixed;
    game.lineFixed = line;
    game.bingoFixed = bingo;
    return game;
}

// Money shown as the program shows it, with a locale that groups thousands
// with "." and marks decimals with ",".
const QLocale Spanish(QLocale::Spanish, QLocale::Argentina);

} // namespace

// Follows the money of a game in the order it is decided: a programme game is checked, fills the
// set-up, is split into line, bingo and house, gives the bote its part, and the prizes are shared
// among the winners. Amounts enter as doubles and are settled in whole cents. The rule behind most
// of the tests is that no cent is lost or made up on the way.
class TestEvening : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the other tests. The error messages are built without being given a locale,
    // so the expected "-1,00" and "99.999,99" depend on this default.
    void initTestCase() { QLocale::setDefault(Spanish); }

    // An empty field means the game is accepted; otherwise the row names the field at fault and
    // the exact message. Each refused game is otherwise usable, or breaks a second rule only where
    // the row also settles which fault is reported first.
    void programmeGameChecked_data()
    {
        QTest::addColumn<ProgrammeGame>("game");
        QTest::addColumn<QString>("field"); // empty: accepted
        QTest::addColumn<QString>("message");
        QTest::newRow("20/75/5") << SplitGame("Normal", 1.5, 20, 75, 5) << "" << "";
        // Price 0 and a share of 0 or 100 are the accepted ends of their ranges.
        QTest::newRow("free game") << SplitGame("Regalo", 0, 0, 100, 0) << "" << "";
        // A wrong sum is no single field's fault, so it is reported on the first percentage, with
        // the sum found in the message.
        QTest::newRow("sum 95") << SplitGame("Normal", 1, 20, 70, 5) << "% Linea"
                                << "«% Linea», «% Zovev» y «% Caja» deben sumar 100 (suman 95).";
        QTest::newRow("sum 101") << SplitGame("Normal", 1, 20, 75, 6) << "% Linea"
                                 << "«% Linea», «% Zovev» y «% Caja» deben sumar 100 (suman 101).";
        // The three values still add up to 100 (-10 + 105 + 5), so only the range check can refuse
        // them. The bingo's 105 is out of range too, which fixes that the line is judged before
        // the bingo.
        QTest::newRow("negative line %") << SplitGame("Normal", 1, -10, 105, 5) << "% Linea"
                                         << "«% Linea» debe estar entre 0 y 100 (-10).";
        // Again a sum of 100, with both the bingo and the house out of range: the bingo is the one
        // reported.
        QTest::newRow("bingo % over 100") << SplitGame("Normal", 1, 0, 110, -10) << "% Zovev"
                                          << "«% Zovev» debe estar entre 0 y 100 (110).";
        QTest::newRow("negative house %") << SplitGame("Normal", 1, 20, 85, -5) << "% Caja"
                                          << "«% Caja» debe estar entre 0 y 100 (-5).";
        QTest::newRow("negative price") << SplitGame("Normal", -1, 20, 75, 5) << "Valor Cartón"
                                        << "«Valor Cartón» no puede ser negativo (-1,00).";
        QTest::newRow("absurd price") << SplitGame("Normal", 250000, 20, 75, 5) << "Valor Cartón"
                                      << "«Valor Cartón» no puede pasar de 99.999,99 (250.000,00).";
        // NaN compares false with everything, so it would pass both the negative and the upper
        // limit; it needs a check and a message of its own.
        QTest::newRow("price not a number") << SplitGame("Normal", std::nan(""), 20, 75, 5) << "Valor Cartón"
                                            << "«Valor Cartón» no es un importe.";
        // Spaces alone count as no name.
        QTest::newRow("blank name") << SplitGame("  ", 1, 20, 75, 5) << "Nombre"
                                    << "El juego necesita un nombre para la pantalla de la sala.";
        // 31 letters is the first length refused.
        QTest::newRow("long name") << SplitGame(QString(31, QLatin1Char('x')), 1, 20, 75, 5) << "Nombre"
                                   << "El nombre del juego no puede pasar de 30 letras (tiene 31).";
        QTest::newRow("fixed") << FixedGame(3, 50, 200) << "" << "";
        // A fixed game's percentages are not used: left at 0 they are not checked.
        ProgrammeGame fixedNoSplit = FixedGame(3, 50, 200);
        fixedNoSplit.plin = fixedNoSplit.pbin = fixedNoSplit.pcaja = 0;
        QTest::newRow("fixed, no split") << fixedNoSplit << "" << "";
        // One cent below zero is the smallest negative amount refused. Together with the -0.004
        // accepted further down it shows that rounding comes before the check.
        QTest::newRow("negative line prize") << FixedGame(3, -0.01, 200) << "Premio Linea"
                                             << "«Premio Linea» no puede ser negativo (-0,01).";
        QTest::newRow("absurd bingo prize") << FixedGame(3, 50, 1e9) << "Premio Zovev"
                                            << "«Premio Zovev» no puede pasar de 9.999.999,99 (1.000.000.000,00).";
        // Judged to the cent, as the field keeps it: -0.004 is 0.00.
        QTest::newRow("below half a cent") << FixedGame(3, -0.004, 200) << "" << "";
    }
    void programmeGameChecked()
    {
        QFETCH(ProgrammeGame, game);
        QFETCH(QString, field);
        QFETCH(QString, message);
        const FieldError error = CheckProgrammeGame(game);
        QCOMPARE(error.field, field);
        QCOMPARE(error.message, message);
        QCOMPARE(error.ok(), field.isEmpty());
    }

    void nextGameFillsTheSetUp()
    {
        const Programme programme{SplitGame("Normal", 1, 20, 75, 5), SplitGame("Doble", 2.005, 30, 60, 10),
                                  FixedGame(5, 60, 240)};
        // Each field gets a value that differs from what the programme would write, so a field
        // that was reset can be told from one that was left alone.
        GameSetUp setUp;
        setUp.number = 12;
        setUp.fe = QDate(2026, 12, 15);
        setUp.ca = 90;
        setUp.tr = 90;
        setUp.li = 18;
        setUp.bi = 67.5;
        setUp.pc = 4.5;
        setUp.houseOff = true;
        setUp.sale = {CardRange{1, 1, 90}};

        // The index counts from 0, so for three games both -1 and 3 lie outside and give a null
        // pointer, not a wrapped or clamped game. Callers must test for null before using the
        // result; the uses below rely on 1 and 2 being inside.
        QVERIFY(NextGame(programme, -1) == nullptr);
        QVERIFY(NextGame(programme, 3) == nullptr); // the programme played through: the set-up as today
        QCOMPARE(NextGame(programme, 1)->name, QStringLiteral("Doble"));

        FillSetUp(setUp, *NextGame(programme, 1));
        QCOMPARE(setUp.price, 2.0); // kept to the cent as the field keeps it: 2.005 is 2.00 (to even)
        QCOMPARE(setUp.plin, 30);
        QCOMPARE(setUp.pbin, 60);
        QCOMPARE(setUp.pcaja, 10);
        QCOMPARE(setUp.li, 0.0);
        QCOMPARE(setUp.bi, 0.0);
        QCOMPARE(setUp.pc, 0.0);
        // What the programme does not decide is left alone.
        QCOMPARE(setUp.number, 12);
        QCOMPARE(setUp.fe, QDate(2026, 12, 15));
        QCOMPARE(setUp.ca, 90);
        QCOMPARE(setUp.tr, 90.0);
        QVERIFY(setUp.houseOff);
        QCOMPARE(setUp.sale, CardSale({CardRange{1, 1, 90}}));

        // Fills the same set-up again on purpose: the 30/60/10 left by the previous game must be
        // cleared, or a game with fixed prizes would carry percentages it does not use.
        FillSetUp(setUp, *NextGame(programme, 2));
        QCOMPARE(setUp.price, 5.0);
        QCOMPARE(setUp.plin + setUp.pbin + setUp.pcaja, 0);
        // Three zeros do not add up to 100, yet the check of the percentages must let them pass,
        // or a game with fixed prizes could not be set up.
        QVERIFY(PercentagesFit(setUp.pcaja, setUp.plin, setUp.pbin));
    }

    void programmeShares_data()
    {
        QTest::addColumn<ProgrammeGame>("game");
        QTest::addColumn<double>("trec");
        QTest::addColumn<double>("line");
        QTest::addColumn<double>("bingo");
        QTest::addColumn<double>("house");
        QTest::addColumn<QString>("question");
        // A split stays exactly the set-up's: 75 % of 2.70 is 2.03, not 2.02.
        QTest::newRow("split 2.70") << SplitGame("Normal", 0.45, 20, 75, 5) << 2.70 << 0.54 << 2.03 << 0.13 << "";
        QTest::newRow("split 250") << SplitGame("Normal", 2.5, 20, 75, 5) << 250.0 << 50.0 << 187.5 << 12.5 << "";
        QTest::newRow("fixed within") << FixedGame(3, 50, 200) << 300.0 << 50.0 << 200.0 << 50.0 << "";
        // Prizes equal to the takings are still covered: the house gets 0.00 and no question is
        // asked.
        QTest::newRow("fixed exactly") << FixedGame(3, 50, 200) << 250.0 << 50.0 << 200.0 << 0.0 << "";
        // 5 % of 10.00 is 0.50, but the house has 0.03 left: the bote takes 0.03.
        QTest::newRow("fixed, 0.03 left") << FixedGame(0.5, 2, 7.97) << 10.0 << 2.0 << 7.97 << 0.03 << "";
        // The prizes are not cut down to the takings. The house share goes negative, 1234.50 -
        // 50.00 - 1200.00 = -15.50, and the operator is asked whether to play anyway.
        QTest::newRow("fixed above")
            << FixedGame(3, 50, 1200) << 1234.5 << 50.0 << 1200.0 << -15.5
            << "Los premios fijos superan lo recaudado (premios 1.250,00, recaudado 1.234,50). ¿Jugar igual?";
    }
    void programmeShares()
    {
        QFETCH(ProgrammeGame, game);
        QFETCH(double, trec);
        QFETCH(double, line);
        QFETCH(double, bingo);
        QFETCH(double, house);
        QFETCH(QString, question);
        const PrizeShares shares = ProgrammeShares(game, trec);
        QCOMPARE(shares.tlin, line);
        QCOMPARE(shares.tbin, bingo);
        QCOMPARE(shares.tcaja, house);
        const FixedPrizesCheck check = CheckFixedPrizes(game, trec);
        QCOMPARE(check.exceeds, !question.isEmpty());
        QCOMPARE(check.question, question);
        // The bote takes its part only from what the house has: nothing when
        // fixed prizes leave it nothing; the game still adds up.
        const GameMoney money = GameMoneyOf(trec, shares, 5, true);
        QCOMPARE(money.line + money.bingo + money.house + money.bote, ToCents(trec));
        // The expected part repeats the rule in whole cents, with the division dropping any
        // fraction. For 2.70 that is 270 * 5 / 100 = 13, exactly the 13 cents the house has; for
        // 10.00 it is 50, cut to the 3 cents left.
        QCOMPARE(money.bote, house > 0 ? qMin(ToCents(trec) * 5 / 100, ToCents(house)) : Cents(0));
        // The bote never takes the house below 0 (fixed prizes above the
        // takings leave it there already, and the bote takes nothing).
        QVERIFY2(money.house >= qMin(ToCents(house), Cents(0)), qPrintable(QString::number(money.house)));
    }

    void sharesAmongWinners_data()
    {
        // The values carry the LL suffix because a test table accepts only the exact type of its
        // column; a plain int would stop the run.
        QTest::addColumn<qlonglong>("prize");
        QTest::addColumn<int>("winners");
        QTest::addColumn<qlonglong>("part");
        QTest::addColumn<qlonglong>("remainder");
        QTest::newRow("1 winner") << 18751LL << 1 << 18751LL << 0LL;
        QTest::newRow("2, odd cent") << 18751LL << 2 << 9375LL << 1LL;
        QTest::newRow("3, 100.00") << 10000LL << 3 << 3333LL << 1LL;
        // Fewer cents than winners: each winner still has a part, of 0, and both cents stay over.
        QTest::newRow("3, 0.02") << 2LL << 3 << 0LL << 2LL;
        QTest::newRow("4, 2.03") << 203LL << 4 << 50LL << 3LL;
        QTest::newRow("5, 1234.56") << 123456LL << 5 << 24691LL << 1LL;
        QTest::newRow("6, 0.54") << 54LL << 6 << 9LL << 0LL;
        QTest::newRow("6, 999.99") << 99999LL << 6 << 16666LL << 3LL;
        QTest::newRow("7, 100.00") << 10000LL << 7 << 1428LL << 4LL;
        QTest::newRow("7, 0.06") << 6LL << 7 << 0LL << 6LL;
        QTest::newRow("7, 9999999.99") << 999999999LL << 7 << 142857142LL << 5LL;
        // With nobody to pay there are no parts and the whole prize is the remainder, so nothing
        // is divided by zero.
        QTest::newRow("no winner") << 500LL << 0 << 0LL << 500LL;
        // A negative share (a negative percentage the set-up accepts) still adds up.
        QTest::newRow("2, negative") << -101LL << 2 << -50LL << -1LL;
    }
    void sharesAmongWinners()
    {
        QFETCH(qlonglong, prize);
        QFETCH(int, winners);
        QFETCH(qlonglong, part);
        QFETCH(qlonglong, remainder);
        const SharedPrize shared = ShareEqually(prize, winners);
        QCOMPARE(shared.parts.size(), qMax(winners, 0));
        for (Cents each : shared.parts)
            QCOMPARE(each, Cents(part));
        QCOMPARE(shared.remainder, Cents(remainder));
        QCOMPARE(shared.paid() + shared.remainder, Cents(prize));
        // What is left over is always less than one cent per winner, such as 5 cents for 7
        // winners; more would mean the parts could have been larger. Without winners the whole
        // prize is left over, so the bound does not apply.
        QVERIFY(std::abs(shared.remainder) < qMax(winners, 1) || winners < 1);
    }

    void boteSettingsChecked_data()
    {
        QTest::addColumn<int>("porcentaje");
        QTest::addColumn<int>("bolas");
        QTest::addColumn<double>("tope");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("usual") << 2 << 40 << 500.0 << "" << "";
        QTest::newRow("no cap, 15 balls") << 0 << 15 << 0.0 << "" << "";
        // 100 % and 90 balls are the upper ends still accepted, as 0 % and 15 balls are the lower
        // ones in the row above. A cap of 0 means no cap.
        QTest::newRow("90 balls") << 100 << 90 << 0.0 << "" << "";
        QTest::newRow("negative %") << -1 << 40 << 0.0 << "bote.porcentaje"
                                    << "El porcentaje del bote (bote.porcentaje) debe estar entre 0 y 100 (-1).";
        QTest::newRow("% over 100") << 101 << 40 << 0.0 << "bote.porcentaje"
                                    << "El porcentaje del bote (bote.porcentaje) debe estar entre 0 y 100 (101).";
        QTest::newRow("14 balls") << 2 << 14 << 0.0 << "bote.bolas"
                                  << "Las bolas del bote (bote.bolas) deben estar entre 15 y 90 (14).";
        QTest::newRow("91 balls") << 2 << 91 << 0.0 << "bote.bolas"
                                  << "Las bolas del bote (bote.bolas) deben estar entre 15 y 90 (91).";
        QTest::newRow("negative cap") << 2 << 40 << -5.0 << "bote.tope"
                                      << "El tope del bote (bote.tope) no puede ser negativo (-5,00).";
        QTest::newRow("absurd cap") << 2 << 40 << 1e8 << "bote.tope"
                                    << "El tope del bote (bote.tope) no puede pasar de 9.999.999,99 (100.000.000,00).";
        // Infinity is also above the upper limit, so the test for a real amount has to come first
        // for this message to appear.
        QTest::newRow("cap not a number") << 2 << 40 << double(INFINITY) << "bote.tope"
                                          << "El tope del bote (bote.tope) no es un importe.";
    }
    void boteSettingsChecked()
    {
        QFETCH(int, porcentaje);
        QFETCH(int, bolas);
        QFETCH(double, tope);
        QFETCH(QString, field);
        QFETCH(QString, message);
        // The settings are filled by position: percentage, balls, cap. Reordering the members of
        // the struct would swap the two numbers here without an error.
        const FieldError error = CheckBoteSettings(BoteSettings{porcentaje, bolas, tope});
        QCOMPARE(error.field, field);
        QCOMPARE(error.message, message);
    }

    void boteRefusedAboveTheHouse()
    {
        // An empty answer means no objection. The bote may take as much as the house's percentage
        // but not more, so equal values pass, even 0 and 0.
        QCOMPARE(BoteRefusal(5, 5), QString());
        QCOMPARE(BoteRefusal(0, 0), QString());
        QCOMPARE(BoteRefusal(6, 5), QStringLiteral("El porcentaje del bote (6) es mayor que el de la caja (5),\r"
                                                   "Revise los datos e Intente nuevamente!"));
        QVERIFY(!BoteRefusal(1, 0).isEmpty()); // the house share switched off
    }

    void gameMoney_data()
    {
        QTest::addColumn<double>("trec");
        QTest::addColumn<int>("plin");
        QTest::addColumn<int>("pbin");
        QTest::addColumn<int>("porcentaje");
        QTest::addColumn<qlonglong>("house");
        QTest::addColumn<qlonglong>("bote");
        // The house share is 250.00 - 50.00 - 187.50 = 12.50. The bote takes 2 % of the whole
        // takings, 5.00, not of that share, and leaves 7.50.
        QTest::newRow("250.00 at 2 %") << 250.0 << 20 << 75 << 2 << 750LL << 500LL;
        // 5 % of 2.70 is 0.135: the bote takes the whole cents, 0.13, all the house has.
        QTest::newRow("2.70 at 5 %") << 2.70 << 20 << 75 << 5 << 0LL << 13LL;
        // 45 % and 55 % of 27.50 both round up: the split leaves the house
        // 0.00 and the bote can take nothing.
        QTest::newRow("27.50, 45/55") << 27.5 << 45 << 55 << 0 << 0LL << 0LL;
        QTest::newRow("0.50, 25/75 at 1 %") << 0.5 << 25 << 75 << 1 << 0LL << 0LL;
        // Here the percentage gives a fraction of a cent: 3 % of 123.45 is 3.7035, so the bote
        // takes 3.70. The house share of 12.34 keeps the rest, 8.64.
        QTest::newRow("123.45 at 3 %") << 123.45 << 20 << 70 << 3 << 864LL << 370LL;
        // 15 cards at 0.10, 33/57: the prizes round up to leave the house
        // 0.14, less than the 0.15 that 10 % would be; the bote takes 0.14.
        QTest::newRow("1.50, 33/57 at 10 %") << 1.5 << 33 << 57 << 10 << 0LL << 14LL;
    }
    void gameMoney()
    {
        QFETCH(double, trec);
        QFETCH(int, plin);
        QFETCH(int, pbin);
        QFETCH(int, porcentaje);
        QFETCH(qlonglong, house);
        QFETCH(qlonglong, bote);
        const PrizeShares shares = SplitPrizes(trec, plin, pbin);
        const GameMoney money = GameMoneyOf(trec, shares, porcentaje, true);
        QCOMPARE(money.house, Cents(house));
        QCOMPARE(money.bote, Cents(bote));
        // The prizes must be the same with the bote as without it, since its part comes out of the
        // house share alone.
        QCOMPARE(money.line, ToCents(shares.tlin));
        QCOMPARE(money.bingo, ToCents(shares.tbin));
        // The same game with the bote switched off: the percentage is ignored and the house keeps
        // its full share.
        const GameMoney without = GameMoneyOf(trec, shares, porcentaje, false);
        QCOMPARE(without.bote, Cents(0));
        QCOMPARE(without.house, ToCents(shares.tcaja));
    }

    // Every game of many set-ups: the game's split left exactly as the set-up
    // makes it, the bote taken from the house, the prizes shared among 1 to 7
    // cards with the odd cents to the house; collected = line + bingo + house
    // + bote to the cent, and each shared prize adds up.
    void moneyAddsUpOverManyGames()
    {
        // Counts the games tried and also varies the numbers of winners below, so that
        // neighbouring set-ups are not shared among the same number of cards.
        int games = 0;
        for (int ncar = 1; ncar <= 400; ncar += 7)
            for (double vcar : {0.05, 0.10, 0.15, 0.25, 0.33, 0.45, 0.5, 0.6, 0.99, 1.0, 1.15, 1.2, 2.5, 3.0, 7.77})
                for (const auto &[plin, pbin, pcaja] : {std::tuple{20, 75, 5}, std::tuple{15, 70, 15},
                                                       std::tuple{25, 75, 0}, std::tuple{33, 57, 10},
                                                       std::tuple{45, 55, 0}, std::tuple{10, 60, 30}})
                    for (int porcentaje : {0, 1, 3, 5, 10}) {
                        // Skips the pairs the set-up refuses, such as 10 % for the bote with 5 %
                        // for the house. The rules checked below are only promised for accepted
                        // pairs.
                        if (!BoteRefusal(porcentaje, pcaja).isEmpty())
                            continue;
                        const double trec = Collected(ncar, vcar);
                        const PrizeShares shares = SplitPrizes(trec, plin, pbin);
                        const GameMoney money = GameMoneyOf(trec, shares, porcentaje, true);
                        QCOMPARE(money.collected, ToCents(trec));
                        QCOMPARE(money.line, ToCents(shares.tlin));
                        QCOMPARE(money.bingo, ToCents(shares.tbin));
                        QCOMPARE(money.house + money.bote, ToCents(shares.tcaja));
                        QVERIFY(money.bote >= 0);
                        QVERIFY(money.bote <= money.collected * porcentaje / 100);
                        QVERIFY2(money.house >= 0, qPrintable(QStringLiteral("%1 cards at %2, %3/%4 at %5 %: house %6")
                                                                  .arg(ncar).arg(vcar).arg(plin).arg(pbin)
                                                                  .arg(porcentaje).arg(money.house)));
                        // The remainder of a division by 7 gives 0 to 6, so there are 1 to 7
                        // winners. The bingo's count uses another factor, which keeps the two from
                        // always being equal.
                        const int lineWinners = 1 + (ncar + games) % 7;
                        const int bingoWinners = 1 + (ncar * 3 + games) % 7;
                        const SharedPrize line = ShareEqually(money.line, lineWinners);
                        const SharedPrize bingo = ShareEqually(money.bingo, bingoWinners);
                        QCOMPARE(line.paid() + line.remainder, money.line);
                        QCOMPARE(bingo.paid() + bingo.remainder, money.bingo);
                        const Cents house = money.house + line.remainder + bingo.remainder;
                        QCOMPARE(line.paid() + bingo.paid() + house + money.bote, money.collected);
                        ++games;
                    }
        // Guards against the loops passing because nearly everything was skipped. 58 card counts,
        // 15 prices and 21 accepted pairs of split and percentage give 18270 games.
        QVERIFY(games > 10000);
    }

    void botePayout_data()
    {
        QTest::addColumn<qlonglong>("balance");
        QTest::addColumn<double>("tope");
        QTest::addColumn<int>("balls");
        QTest::addColumn<int>("winners");
        QTest::addColumn<qlonglong>("part");
        QTest::addColumn<qlonglong>("kept"); // what stays in the bote
        QTest::newRow("within, under the cap") << 123450LL << 2000.0 << 38 << 1 << 123450LL << 0LL;
        // The 40th ball still wins the bote; the limit is included, and the next row shows that
        // ball 41 pays nothing.
        QTest::newRow("at the limit") << 123450LL << 2000.0 << 40 << 1 << 123450LL << 0LL;
        QTest::newRow("one ball late") << 123450LL << 2000.0 << 41 << 1 << 0LL << 123450LL;
        QTest::newRow("capped") << 300000LL << 2000.0 << 40 << 1 << 200000LL << 100000LL;
        QTest::newRow("no cap") << 300000LL << 0.0 << 40 << 1 << 300000LL << 0LL;
        QTest::newRow("3 winners, odd cents stay") << 100000LL << 0.0 << 33 << 3 << 33333LL << 1LL;
        // The cap comes before the sharing: 1234.56 among 7 is 176.36 each, 1234.52 in all. The 4
        // odd cents stay in the bote with the amount above the cap, 3000.00 - 1234.52 = 1765.48.
        QTest::newRow("7 winners, capped") << 300000LL << 1234.56 << 20 << 7 << 17636LL << 176548LL;
        QTest::newRow("empty bote") << 0LL << 0.0 << 20 << 1 << 0LL << 0LL;
        // A negative balance pays nothing, so winners are never charged and the debt stays as it
        // was.
        QTest::newRow("bote in debt") << -500LL << 0.0 << 20 << 1 << 0LL << -500LL;
    }
    void botePayout()
    {
        QFETCH(qlonglong, balance);
        QFETCH(double, tope);
        QFETCH(int, balls);
        QFETCH(int, winners);
        QFETCH(qlonglong, part);
        QFETCH(qlonglong, kept);
        BoteSettings settings{2, 40, tope};
        const SharedPrize payout = BotePayout(balance, settings, balls, winners);
        // A part of 0 stands for no payout at all, and then the list is empty. This differs from
        // sharing a prize too small to divide, where each winner keeps a part of 0.
        if (part == 0) {
            QVERIFY(payout.parts.isEmpty());
        } else {
            QCOMPARE(payout.parts.size(), winners);
            for (Cents each : payout.parts)
                QCOMPARE(each, Cents(part));
        }
        QCOMPARE(balance - payout.paid(), Cents(kept));
    }

    void ledger()
    {
        using Tipo = BoteMovement::Tipo;
        for (Tipo tipo : {Tipo::Aporte, Tipo::Pago, Tipo::Ajuste}) {
            // Starts from a value other than the expected one, so a reader that reports success
            // without writing its result is caught.
            Tipo read = tipo == Tipo::Pago ? Tipo::Aporte : Tipo::Pago;
            QVERIFY(TipoOfWord(TipoWord(tipo), read));
            QCOMPARE(read, tipo);
        }
        QCOMPARE(TipoWord(Tipo::Aporte), QStringLiteral("APORTE"));
        QCOMPARE(TipoWord(Tipo::Pago), QStringLiteral("PAGO"));
        QCOMPARE(TipoWord(Tipo::Ajuste), QStringLiteral("AJUSTE"));
        Tipo unchanged = Tipo::Ajuste;
        // Words are matched exactly, capitals included. An unknown or empty word returns false and
        // leaves the caller's value as it was.
        QVERIFY(!TipoOfWord(QStringLiteral("aporte"), unchanged));
        QVERIFY(!TipoOfWord(QString(), unchanged));
        QCOMPARE(unchanged, Tipo::Ajuste);

        const QDateTime now(QDate(2026, 12, 15), QTime(21, 0));
        // Payments are stored as negative amounts, so the balance is a plain sum with no look at
        // the kind of movement: 500 + 475 - 900 + 123 = 198. The adjustment carries game 0, as it
        // belongs to none.
        const BoteLedger ledger{{1, now, 1, Tipo::Aporte, 500, {}},
                                {2, now, 2, Tipo::Aporte, 475, {}},
                                {3, now, 3, Tipo::Pago, -900, {}},
                                {4, now, 0, Tipo::Ajuste, 123, QStringLiteral("Recuento de la caja")}};
        QCOMPARE(BoteBalance(ledger), Cents(198));
        QCOMPARE(BoteBalance({}), Cents(0));
    }

    void boteOnTheHallScreen_data()
    {
        QTest::addColumn<qlonglong>("balance");
        QTest::addColumn<int>("bolas");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.234,50") << 123450LL << 40 << "BOTE 1.234,50 — ZOVEV EN 40 BOLAS";
        QTest::newRow("empty") << 0LL << 15 << "BOTE 0,00 — ZOVEV EN 15 BOLAS";
        QTest::newRow("millions") << 123456789LL << 90 << "BOTE 1.234.567,89 — ZOVEV EN 90 BOLAS";
        // A debt of less than one unit has to keep its sign. Dividing -5 by 100 in whole numbers
        // gives 0, which would lose the minus.
        QTest::newRow("in debt") << -5LL << 40 << "BOTE -0,05 — ZOVEV EN 40 BOLAS";
    }
    void boteOnTheHallScreen()
    {
        QFETCH(qlonglong, balance);
        QFETCH(int, bolas);
        QFETCH(QString, text);
        // The locale is handed over here, unlike in the checks above, so this text does not depend
        // on the default set at the start.
        QCOMPARE(BoteScreenText(balance, bolas, Spanish), text);
    }
};

// Needs no window system: only numbers and texts are tested, so a core application is enough.
QTEST_GUILESS_MAIN(TestEvening)
#include "tst_evening.moc"
