#include "game/ballgenerator.h"
#include "game/board.h"
#include "game/money.h"
#include "game/prizesplit.h"

#include <QLocale>
#include <QtTest>
#include <array>
#include <cmath>
#include <set>

using namespace zq;

class TestRules : public QObject
{
    Q_OBJECT
private slots:
    void ballOnBoard_data()
    {
        QTest::addColumn<int>("ball");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("1") << 1 << "01" << 0 << 0;
        QTest::newRow("7") << 7 << "07" << 0 << 6;
        QTest::newRow("10") << 10 << "10" << 0 << 9;
        QTest::newRow("11") << 11 << "11" << 1 << 0;
        QTest::newRow("40") << 40 << "40" << 3 << 9;
        QTest::newRow("41") << 41 << "41" << 4 << 0;
        QTest::newRow("90") << 90 << "90" << 8 << 9;
    }
    void ballOnBoard()
    {
        QFETCH(int, ball);
        QFETCH(QString, text);
        QFETCH(int, row);
        QFETCH(int, column);
        QCOMPARE(TwoDigitText(ball), text);
        QCOMPARE(OrderEntry(ball), "(" + text + ") ");
        QCOMPARE(BoardRow(ball), row);
        QCOMPARE(BoardColumn(LastDigit(ball)), column);
    }

    void everyBallHasItsOwnCell()
    {
        std::set<std::pair<int, int>> cells;
        for (int ball = 1; ball <= BallCount; ++ball)
            cells.insert({BoardRow(ball), BoardColumn(LastDigit(ball))});
        QCOMPARE(int(cells.size()), BallCount);
        QCOMPARE(cells.rbegin()->first, BoardRows - 1);
    }

    void pictureColoursCycle()
    {
        // Moved on ball by ball, or taken by the ball's place in the game (as a
        // game taken up again takes it): the same picture for every ball.
        QStringList seen;
        QString picture = QString::fromLatin1(RedBall);
        for (int position = 1; position <= 90; ++position) {
            QCOMPARE(BallPictureAt(position), picture);
            seen << picture;
            picture = NextBallPicture(picture);
        }
        QCOMPARE(seen.mid(0, 4), QStringList({"b_rojo_200.png", "b_azul_200.png", "b_verde_200.png", "b_rojo_200.png"}));
    }

    void roundToCent_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("exact half down to even") << 0.125 << 0.12;
        QTest::newRow("exact half up to even") << 0.375 << 0.38;
        QTest::newRow("just above a half") << 0.75 * 2.70 << 2.03;
        QTest::newRow("negative half") << -0.125 << -0.12;
        QTest::newRow("already cents") << 1234.5 << 1234.5;
    }
    void roundToCent()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(RoundToCent(value), rounded);
    }

    void amountFormatFollowsLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("comma groups") << QLocale(QLocale::English, QLocale::UnitedStates) << "1,234.50";
        QTest::newRow("point groups") << QLocale(QLocale::German, QLocale::Germany) << "1.234,50";
        QTest::newRow("C locale groups too") << QLocale::c() << "1,234.50";
    }
    void amountFormatFollowsLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        const QLocale previous;
        QLocale::setDefault(locale);
        const QString shown = FormatAmount(1234.5);
        QLocale::setDefault(previous);
        QCOMPARE(shown, text);
    }

    void prizeSplit_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<double>("price");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("bingo");
        QTest::addColumn<double>("collected");
        QTest::addColumn<double>("linePrize");
        QTest::addColumn<double>("bingoPrize");
        QTest::addColumn<double>("house");
        QTest::newRow("100 at 2.50") << 100 << 2.50 << 20 << 75 << 250.0 << 50.0 << 187.5 << 12.5;
        // 0.75 x 2.70 lies just above 2.025; the house takes what is left.
        QTest::newRow("6 at 0.45") << 6 << 0.45 << 20 << 75 << 2.70 << 0.54 << 2.03 << 0.13;
        // 0.30 x 7.75 lies just below 2.325 and 30 x 7.75 / 100 just above
        // it: the line prize is 2.32 only when the percentage is divided first.
        QTest::newRow("31 at 0.25, line at 30 %") << 31 << 0.25 << 30 << 70 << 7.75 << 2.32 << 5.42 << 0.01;
        QTest::newRow("halves to even") << 1 << 0.50 << 25 << 75 << 0.50 << 0.12 << 0.38 << 0.0;
        QTest::newRow("sum 95: house 10 %") << 100 << 2.50 << 20 << 70 << 250.0 << 50.0 << 175.0 << 25.0;
        // 12.375 and 15.125 both round up: the bingo prize gives up the cent.
        QTest::newRow("both prizes round up") << 11 << 2.50 << 45 << 55 << 27.50 << 12.38 << 15.12 << 0.0;
    }
    void prizeSplit()
    {
        QFETCH(int, cards);
        QFETCH(double, price);
        QFETCH(int, line);
        QFETCH(int, bingo);
        QFETCH(double, collected);
        QFETCH(double, linePrize);
        QFETCH(double, bingoPrize);
        QFETCH(double, house);
        const double trec = Collected(cards, price);
        QCOMPARE(trec, collected);
        const PrizeShares shares = SplitPrizes(trec, line, bingo);
        QCOMPARE(shares.tlin, linePrize);
        QCOMPARE(shares.tbin, bingoPrize);
        QCOMPARE(shares.tcaja, house);
        QCOMPARE(RoundToCent(shares.tlin + shares.tbin + shares.tcaja), collected);
    }

    // Every common price (0.25 to 5.00 in steps of 5 cents), card count (1 to
    // 500) and split: no part is negative and the three make up the collected
    // amount to the cent.
    void prizeSplitSweep()
    {
        const std::array<std::pair<int, int>, 12> splits{{{20, 75}, {45, 55}, {25, 75}, {30, 70},
                                                          {40, 60}, {50, 50}, {10, 90}, {15, 85},
                                                          {35, 65}, {20, 70}, {15, 80}, {33, 67}}};
        const auto cents = [](double amount) { return std::llround(amount * 100.0); };
        for (int priceCents = 25; priceCents <= 500; priceCents += 5) {
            for (int cards = 1; cards <= 500; ++cards) {
                const double trec = Collected(cards, priceCents / 100.0);
                for (const auto &[line, bingo] : splits) {
                    const PrizeShares s = SplitPrizes(trec, line, bingo);
                    if (s.tlin < 0 || s.tbin < 0 || s.tcaja < 0
                        || cents(s.tlin) + cents(s.tbin) + cents(s.tcaja) != cents(trec)) {
                        QFAIL(qPrintable(QStringLiteral("%1 cards at %2 with %3/%4: %5 + %6 + %7 for %8")
                                             .arg(cards).arg(priceCents / 100.0, 0, 'f', 2)
                                             .arg(line).arg(bingo).arg(s.tlin).arg(s.tbin)
                                             .arg(s.tcaja).arg(trec)));
                    }
                }
            }
        }
    }

    void percentageSum_data()
    {
        QTest::addColumn<int>("house");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("bingo");
        QTest::addColumn<bool>("fits");
        QTest::newRow("101") << 6 << 20 << 75 << false;
        QTest::newRow("100") << 5 << 20 << 75 << true;
        QTest::newRow("95") << 5 << 20 << 70 << true;
        QTest::newRow("no overflow") << INT_MAX << INT_MAX << INT_MAX << false;
    }
    void percentageSum()
    {
        QFETCH(int, house);
        QFETCH(int, line);
        QFETCH(int, bingo);
        QFETCH(bool, fits);
        QCOMPARE(PercentagesFit(house, line, bingo), fits);
    }

    // Each ball equally likely at a given position of the draw: a chi-square
    // test over seeded games (89 degrees of freedom; 140 is beyond the 0.1 %
    // tail, so a fair draw fails it about once in a thousand seed sets, and
    // the seeds are fixed). Rows: how many candidates the loop checks; with
    // none, every ball of every game comes from the fall-back, so each must
    // reach every ball whatever is still free.
    void drawIsFair_data()
    {
        QTest::addColumn<int>("attempts");
        QTest::newRow("the draw's loop") << DrawAttempts;
        QTest::newRow("the fall-back alone") << 0;
    }
    void drawIsFair()
    {
        QFETCH(int, attempts);
        constexpr int Games = 9000;
        const std::array<int, 3> positions{1, 45, 89};
        std::array<std::array<int, 91>, 3> counts{};
        for (int game = 0; game < Games; ++game) {
            BallGenerator generator;
            generator.seed({std::uint32_t(1000 + game)});
            std::set<int> out;
            for (int position = 1; position <= BallCount; ++position) {
                const int ball = FreeBall(generator, generator.candidate(),
                                          [&out](int b) { return out.count(b) > 0; }, attempts).ball;
                QVERIFY2(ball >= 1 && ball <= BallCount,
                         qPrintable(QStringLiteral("game %1, position %2: ball %3").arg(game).arg(position).arg(ball)));
                QVERIFY(out.insert(ball).second);
                for (std::size_t p = 0; p < positions.size(); ++p)
                    if (positions[p] == position)
                        ++counts[p][ball];
            }
        }
        const double expected = double(Games) / BallCount;
        for (std::size_t p = 0; p < positions.size(); ++p) {
            double chi2 = 0;
            for (int ball = 1; ball <= BallCount; ++ball)
                chi2 += (counts[p][ball] - expected) * (counts[p][ball] - expected) / expected;
            QVERIFY2(chi2 < 140.0, qPrintable(QStringLiteral("position %1: chi-square %2")
                                                  .arg(positions[p]).arg(chi2)));
        }
    }

    void noFreeBallEndsTheDraw()
    {
        BallGenerator generator;
        generator.seed({7});
        QCOMPARE(FreeBall(generator, 5, [](int) { return true; }).ball, 0);
        // Only one ball free: found, whatever the candidates say.
        QCOMPARE(FreeBall(generator, 5, [](int b) { return b != 42; }).ball, 42);
    }

    // When the loop gives up, every ball really free is equally likely, and
    // the same generator chooses it. Rows: how many balls are free; the
    // loop is given no attempts so that every draw falls back.
    void fallBackIsUniform_data()
    {
        QTest::addColumn<int>("freeCount");
        QTest::newRow("89 free") << 89;
        QTest::newRow("45 free") << 45;
        QTest::newRow("2 free") << 2;
    }
    void fallBackIsUniform()
    {
        QFETCH(int, freeCount);
        // The free balls are spread over the board: the odd ones, then even
        // ones from the top.
        std::set<int> free;
        for (int ball = 1; ball <= BallCount && int(free.size()) < freeCount; ball += 2)
            free.insert(ball);
        for (int ball = BallCount; int(free.size()) < freeCount; --ball)
            free.insert(ball);
        const auto drawn = [&free](int b) { return free.count(b) == 0; };

        BallGenerator generator;
        generator.seed({2024});
        constexpr int PerBall = 300;
        std::array<int, BallCount + 1> counts{};
        for (int i = 0; i < freeCount * PerBall; ++i) {
            const BallChoice choice = FreeBall(generator, generator.candidate(), drawn, 0);
            QVERIFY(choice.fellBack);
            QVERIFY2(free.count(choice.ball) == 1, qPrintable(QString::number(choice.ball)));
            ++counts[std::size_t(choice.ball)];
        }
        double chi2 = 0;
        for (int ball : free) {
            QVERIFY2(counts[std::size_t(ball)] > 0, qPrintable(QStringLiteral("ball %1 never came").arg(ball)));
            chi2 += (counts[std::size_t(ball)] - PerBall) * double(counts[std::size_t(ball)] - PerBall) / PerBall;
        }
        // The 0.1 % tail of the chi-square with freeCount - 1 degrees of
        // freedom (Wilson-Hilferty); the seed is fixed, so this never flakes.
        const double k = freeCount - 1;
        const double limit = k * std::pow(1 - 2 / (9 * k) + 3.0902 * std::sqrt(2 / (9 * k)), 3);
        QVERIFY2(chi2 < limit, qPrintable(QStringLiteral("chi-square %1 over %2").arg(chi2).arg(limit)));
    }

    // The generator's seed sequence spreads the words exactly as
    // std::seed_seq does, for any number of words in and out.
    void seedSequenceIsStdSeedSeq_data()
    {
        QTest::addColumn<int>("wordsIn");
        QTest::addColumn<int>("wordsOut");
        for (int in : {0, 1, 4, 624, 700})
            for (int out : {1, 3, 7, 39, 68, 623, 624})
                QTest::newRow(qPrintable(QStringLiteral("%1 in, %2 out").arg(in).arg(out))) << in << out;
    }
    void seedSequenceIsStdSeedSeq()
    {
        QFETCH(int, wordsIn);
        QFETCH(int, wordsOut);
        std::mt19937 source(std::uint32_t(wordsIn * 1000 + wordsOut));
        SeedWords words(static_cast<std::size_t>(wordsIn));
        for (std::uint32_t &word : words)
            word = std::uint32_t(source());
        std::vector<std::uint32_t> ours(static_cast<std::size_t>(wordsOut)), standard(ours.size());
        SeedSequence(words).generate(ours.data(), ours.data() + ours.size());
        std::seed_seq(words.begin(), words.end()).generate(standard.begin(), standard.end());
        QCOMPARE(ours, standard);
    }

    // A game is repeatable from its seed words, and every word counts: MT19937's
    // whole state is seeded, not one 32-bit number of it.
    void seedWordsFixTheDraw()
    {
        const auto candidates = [](const SeedWords &words) {
            BallGenerator generator;
            generator.seed(words);
            std::vector<int> out;
            for (int i = 0; i < 200; ++i)
                out.push_back(generator.candidate());
            return out;
        };
        const SeedWords words = EntropySeed();
        QCOMPARE(words.size(), std::size_t(624));
        QCOMPARE(candidates(words), candidates(words));
        std::seed_seq standard(words.begin(), words.end());
        std::mt19937 engine(standard);
        std::uniform_int_distribution<int> balls(1, 90);
        std::vector<int> expected;
        for (int i = 0; i < 200; ++i)
            expected.push_back(balls(engine));
        QCOMPARE(candidates(words), expected);
        SeedWords lastWordChanged = words;
        lastWordChanged.back() ^= 1u;
        QVERIFY(candidates(lastWordChanged) != candidates(words));
        QVERIFY(EntropySeed() != words);
    }
};

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
