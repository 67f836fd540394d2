// The fairness report: its probability functions against values worked out by
// hand, its statistics on whole games whose answer is known, the simulation's
// repeatability, and the report's pictures.

#include "cards/series.h"
#include "tools/fairness/cardfairness.h"
#include "tools/fairness/fairness.h"
#include "tools/fairness/report.h"
#include "tools/fairness/statistics.h"

#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>

using namespace zq;
using namespace zq::fairness;
using namespace zq::stats;

using StripBend = std::function<void(cards::Strip &)>;
Q_DECLARE_METATYPE(StripBend)

namespace {

constexpr double Pi = 3.14159265358979323846;

// Games drawn fairly by a seeded shuffle, then bent by `bend`.
DrawTally Games(int games, const std::function<void(std::vector<int> &, std::mt19937 &)> &bend = {})
{
    DrawTally tally;
    std::mt19937 random(77);
    std::vector<int> order(BallCount);
    for (int g = 0; g < games; ++g) {
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), random);
        if (bend)
            bend(order, random);
        tally.addGame(order.data());
    }
    return tally;
}

QStringList Failed(const Evaluation &evaluation)
{
    QStringList names;
    for (const TestResult &test : evaluation.tests)
        if (!test.passed)
            names << test.name;
    return names;
}

// Every order of 1..n, each once.
std::vector<std::vector<int>> AllOrders(int n)
{
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    std::vector<std::vector<int>> all;
    do
        all.push_back(order);
    while (std::next_permutation(order.begin(), order.end()));
    return all;
}

} // namespace

using Bend = std::function<void(std::vector<int> &, std::mt19937 &)>;
Q_DECLARE_METATYPE(Bend)

class TestFairness : public QObject
{
    Q_OBJECT
private slots:
    // Closed forms: a chi-square with an even number of degrees of freedom is
    // a Poisson sum, e^-h (1 + h + ... + h^(k-1)/(k-1)!) with h = x/2 and
    // k = df/2; with one degree of freedom it is the normal's two tails; P(1, x)
    // is 1 - e^-x and P(1/2, x) is erf(sqrt x).
    void pValues_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("chi2 2 df at 2: e^-1") << ChiSquareSurvival(2, 2) << std::exp(-1.0);
        QTest::newRow("chi2 4 df at 10: 6 e^-5") << ChiSquareSurvival(10, 4) << 6 * std::exp(-5.0);
        QTest::newRow("chi2 10 df at 20") << ChiSquareSurvival(20, 10) << 0.0292526880769611;
        QTest::newRow("chi2 100 df at 150") << ChiSquareSurvival(150, 100) << 0.0009039320423539946;
        QTest::newRow("chi2 178 df at 200") << ChiSquareSurvival(200, 178) << 0.12381112453801231;
        QTest::newRow("chi2 7900 df at 8000") << ChiSquareSurvival(8000, 7900) << 0.21257360336949982;
        QTest::newRow("chi2 1 df at 3.8415: 5 %") << ChiSquareSurvival(3.841458820694124, 1) << 0.05;
        QTest::newRow("chi2 1 df at 6.6349: 1 %") << ChiSquareSurvival(6.634896601021214, 1) << 0.01;
        QTest::newRow("chi2 at 0") << ChiSquareSurvival(0, 89) << 1.0;
        QTest::newRow("P(1, 2.5)") << GammaP(1, 2.5) << 1 - std::exp(-2.5);
        QTest::newRow("P(1/2, 0.7)") << GammaP(0.5, 0.7) << 0.7632764293621427;
        QTest::newRow("Q(1, 30)") << GammaQ(1, 30) << std::exp(-30.0);
        QTest::newRow("normal z 1.96: 5 %") << NormalTwoSided(1.959963984540054) << 0.05;
        QTest::newRow("normal z -2.5758: 1 %") << NormalTwoSided(-2.5758293035489004) << 0.01;
        QTest::newRow("normal z 0") << NormalTwoSided(0) << 1.0;
        QTest::newRow("Poisson >= 1, mean 0.5") << PoissonAtLeast(1, 0.5) << 1 - std::exp(-0.5);
        QTest::newRow("Poisson >= 3, mean 2") << PoissonAtLeast(3, 2) << 1 - 5 * std::exp(-2.0);
        QTest::newRow("Poisson >= 0") << PoissonAtLeast(0, 1e-9) << 1.0;
        QTest::newRow("Poisson >= 1, mean 2e-4") << PoissonAtLeast(1, 2e-4) << 1 - std::exp(-2e-4);
        // Kolmogorov: 2 (e^-2L^2 - e^-8L^2 + e^-18L^2 - ...), and its
        // tabled 5 % and 1 % points.
        QTest::newRow("Kolmogorov 0.5") << KolmogorovSurvival(0.5) << 0.9639452436648751;
        QTest::newRow("Kolmogorov 1.0") << KolmogorovSurvival(1.0) << 0.26999967167735456;
        QTest::newRow("Kolmogorov 1.3581: 5 %") << KolmogorovSurvival(1.3580986393225505) << 0.05;
        QTest::newRow("Kolmogorov 1.6276: 1 %") << KolmogorovSurvival(1.6276236115189) << 0.01;
        QTest::newRow("Kolmogorov 3") << KolmogorovSurvival(3)
                                      << 2 * (std::exp(-18.0) - std::exp(-72.0) + std::exp(-162.0));
        // Equal weights: a plain chi-square with the degrees of freedom added.
        QTest::newRow("weighted, equal weights")
            << WeightedChiSquareSurvival(40, {{2, 6}, {2, 4}}) << ChiSquareSurvival(20, 10);
    }
    void pValues()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        QVERIFY2(std::fabs(value - expected) <= 1e-9 * std::max(1.0, std::fabs(expected)) + 1e-14,
                 qPrintable(QStringLiteral("%1 against %2").arg(value, 0, 'g', 17).arg(expected, 0, 'g', 17)));
    }

    void kolmogorovSmirnov()
    {
        // 0.1, 0.4, 0.7: the sample's distribution function steps to 1/3, 2/3
        // and 1 there; the largest gap to the uniform's is 1 - 0.7, at 0.7.
        QCOMPARE(KsUniform({0.7, 0.1, 0.4}).d, 0.3);
        std::vector<double> even;
        std::vector<double> low;
        for (int i = 0; i < 90; ++i) {
            even.push_back((i + 0.5) / 90);
            low.push_back((i + 0.5) / 180);
        }
        QCOMPARE(KsUniform(even).d, 0.5 / 90);
        QVERIFY(KsUniform(even).p > 0.999);
        QVERIFY(KsUniform(low).p < 1e-6);
    }

    // The moments a random order gives, against every order of n balls.
    void momentsAgainstEveryOrder_data()
    {
        QTest::addColumn<int>("n");
        for (int n : {2, 3, 4, 5, 6, 7})
            QTest::newRow(qPrintable(QStringLiteral("%1 balls").arg(n))) << n;
    }
    void momentsAgainstEveryOrder()
    {
        QFETCH(int, n);
        const auto orders = AllOrders(n);
        const double count = double(orders.size());
        double runs = 0, runsSquared = 0, products = 0, productsSquared = 0;
        std::vector<double> centred;
        for (int ball = 1; ball <= n; ++ball)
            centred.push_back(2.0 * ball - (n + 1));
        for (const auto &order : orders) {
            DrawTally tally(n);
            tally.addGame(order.data());
            runs += double(tally.runs());
            runsSquared += double(tally.runs()) * double(tally.runs());
            products += double(tally.neighbourProducts());
            productsSquared += double(tally.neighbourProducts()) * double(tally.neighbourProducts());
        }
        const Moments runsMoments = RunsMoments(n / 2, n / 2);
        QCOMPARE(runsMoments.mean, runs / count);
        QVERIFY(std::fabs(runsMoments.variance - (runsSquared / count - std::pow(runs / count, 2))) < 1e-9);
        const Moments productMoments = NeighbourProductMoments(centred);
        QVERIFY(std::fabs(productMoments.mean - products / count) < 1e-9);
        QVERIFY(std::fabs(productMoments.variance - (productsSquared / count - std::pow(products / count, 2))) < 1e-6);
    }

    // The pair counts of many games tend to a normal law with the covariance
    // of one game; the statistic then is the weighted sum of chi-squares whose
    // mean and variance are the trace of that covariance (times n) and twice
    // the trace of its square. Both against every order of n balls.
    void pairWeightsAgainstEveryOrder_data()
    {
        QTest::addColumn<int>("n");
        for (int n : {3, 4, 5, 6, 7})
            QTest::newRow(qPrintable(QStringLiteral("%1 balls").arg(n))) << n;
    }
    void pairWeightsAgainstEveryOrder()
    {
        QFETCH(int, n);
        const auto orders = AllOrders(n);
        const int cells = n * n;
        std::vector<double> mean(std::size_t(cells), 0), second(std::size_t(cells) * std::size_t(cells), 0);
        for (const auto &order : orders) {
            std::vector<double> t(std::size_t(cells), 0);
            for (int k = 1; k < n; ++k)
                t[std::size_t((order[std::size_t(k - 1)] - 1) * n + order[std::size_t(k)] - 1)] = 1;
            for (int i = 0; i < cells; ++i) {
                mean[std::size_t(i)] += t[std::size_t(i)] / double(orders.size());
                for (int j = 0; j < cells; ++j)
                    second[std::size_t(i * cells + j)] += t[std::size_t(i)] * t[std::size_t(j)] / double(orders.size());
            }
        }
        // Scaled covariance n * Cov; its trace and the trace of its square.
        std::vector<double> cov(second.size());
        for (int i = 0; i < cells; ++i)
            for (int j = 0; j < cells; ++j)
                cov[std::size_t(i * cells + j)] =
                    n * (second[std::size_t(i * cells + j)] - mean[std::size_t(i)] * mean[std::size_t(j)]);
        double trace = 0, traceOfSquare = 0;
        for (int i = 0; i < cells; ++i) {
            trace += cov[std::size_t(i * cells + i)];
            for (int j = 0; j < cells; ++j)
                traceOfSquare += cov[std::size_t(i * cells + j)] * cov[std::size_t(j * cells + i)];
        }
        double weighted = 0, weightedSquares = 0;
        for (const ChiSquarePart &part : NeighbourPairParts(n)) {
            weighted += part.weight * part.df;
            weightedSquares += part.weight * part.weight * part.df;
        }
        QVERIFY2(std::fabs(trace - weighted) < 1e-9, qPrintable(QStringLiteral("%1 %2").arg(trace).arg(weighted)));
        QVERIFY2(std::fabs(traceOfSquare - weightedSquares) < 1e-9,
                 qPrintable(QStringLiteral("%1 %2").arg(traceOfSquare).arg(weightedSquares)));
        QCOMPARE(weighted, double(n - 1) * (n - 1));
    }

    // Whole games whose fault is known: a fair shuffle passes every test;
    // each bent draw fails the tests that look for its fault.
    void knownDraws_data()
    {
        QTest::addColumn<Bend>("bend");
        QTest::addColumn<long long>("fallBacks");
        QTest::addColumn<QStringList>("mustFail");
        QTest::addColumn<QStringList>("mustPass");
        const QStringList all{"Bola por posición", "La posición más despareja", "Pares de bolas seguidas",
                              "Rachas sobre y bajo la mediana", "Correlación serial (retardo 1)",
                              "Sorteos de respaldo"};
        QTest::newRow("fair") << Bend() << 0LL << QStringList() << all;
        QTest::newRow("the same order every game")
            << Bend([](std::vector<int> &order, std::mt19937 &) { std::sort(order.begin(), order.end()); }) << 0LL
            << QStringList{"Bola por posición", "La posición más despareja", "Pares de bolas seguidas",
                           "Rachas sobre y bajo la mediana", "Correlación serial (retardo 1)"}
            << QStringList{"Sorteos de respaldo"};
        // High and low balls take turns; each position still sees every ball
        // alike, since the game starts high or low by a coin.
        QTest::newRow("high and low take turns")
            << Bend([](std::vector<int> &order, std::mt19937 &random) {
                   std::vector<int> high, low;
                   for (int ball : order)
                       (ball > 45 ? high : low).push_back(ball);
                   const bool highFirst = random() & 1;
                   for (std::size_t i = 0; i < order.size(); ++i)
                       order[i] = ((i % 2 == 0) == highFirst ? high : low)[i / 2];
               })
            << 0LL
            << QStringList{"Pares de bolas seguidas", "Rachas sobre y bajo la mediana", "Correlación serial (retardo 1)"}
            << QStringList{"Bola por posición", "La posición más despareja", "Sorteos de respaldo"};
        // Ball 90 never comes first, as with a fall-back that cannot reach it.
        QTest::newRow("ball 90 never first")
            << Bend([](std::vector<int> &order, std::mt19937 &) {
                   if (order[0] == 90)
                       std::swap(order[0], order[1]);
               })
            << 0LL << QStringList{"La posición más despareja"} << QStringList{"Sorteos de respaldo"};
        QTest::newRow("fall-backs") << Bend() << 2LL << QStringList{"Sorteos de respaldo"}
                                    << QStringList{"Bola por posición", "Pares de bolas seguidas"};
    }
    void knownDraws()
    {
        QFETCH(Bend, bend);
        QFETCH(long long, fallBacks);
        QFETCH(QStringList, mustFail);
        QFETCH(QStringList, mustPass);
        DrawTally tally = Games(20000, bend);
        tally.addDraws(0, fallBacks);
        const Evaluation evaluation = Evaluate(tally);
        const QStringList failed = Failed(evaluation);
        for (const QString &name : mustFail)
            QVERIFY2(failed.contains(name), qPrintable(name + " passed"));
        for (const QString &name : mustPass)
            QVERIFY2(!failed.contains(name), qPrintable(name + " failed"));
        QCOMPARE(evaluation.passed, failed.isEmpty());
        QCOMPARE(evaluation.positionP.size(), std::size_t(BallCount));
    }

    // The same seed gives the same games whatever the number of threads; the
    // draw checks a candidate about 90 (1 + 1/2 + ... + 1/90) times a game and
    // never falls back with a sound record.
    void simulationIsRepeatable()
    {
        RunOptions options;
        options.games = 12000;
        options.seed = 20261215;
        options.threads = 1;
        const DrawTally one = Simulate(options);
        options.threads = 3;
        long long lastProgress = 0;
        options.progress = [&lastProgress](long long done) { lastProgress = done; };
        const DrawTally three = Simulate(options);
        QCOMPARE(lastProgress, options.games);
        QCOMPARE(three.games(), options.games);
        for (int position = 1; position <= BallCount; ++position)
            for (int ball = 1; ball <= BallCount; ++ball)
                QCOMPARE(three.atPosition(position, ball), one.atPosition(position, ball));
        QCOMPARE(three.runs(), one.runs());
        QCOMPARE(three.neighbourProducts(), one.neighbourProducts());
        QCOMPARE(three.candidates(), one.candidates());
        QCOMPARE(three.fallBacks(), 0LL);
        const double perGame = double(one.candidates()) / double(one.games());
        QVERIFY2(std::fabs(perGame - 457.4) < 5, qPrintable(QString::number(perGame)));
        QVERIFY(Evaluate(one).passed);

        options.seed += 1;
        QVERIFY(Simulate(options).runs() != one.runs());
    }

    // The report stands alone: the table, both pictures inline, nothing
    // fetched and no scripts; the heat map colours the cell of a ball that
    // comes too often red and of one that comes too rarely blue.
    void report()
    {
        DrawTally tally = Games(2000, [](std::vector<int> &order, std::mt19937 &) {
            if (order[0] == 2)
                std::swap(order[0], *std::find(order.begin(), order.end(), 1));
        });
        const Evaluation evaluation = Evaluate(tally);
        RunFacts facts;
        facts.games = tally.games();
        facts.seed = 99;
        const QString html = HtmlReport(tally, evaluation, facts);
        QVERIFY(!html.contains("<script", Qt::CaseInsensitive));
        QVERIFY(!html.contains("http", Qt::CaseInsensitive));
        QVERIFY(html.contains("zovev-fairness --games 2000 --seed 99"));
        QCOMPARE(html.count("<tr class="), int(evaluation.tests.size()));
        const QRegularExpression png(QStringLiteral("src=\"data:image/png;base64,([A-Za-z0-9+/=]+)\""));
        QList<QImage> pictures;
        for (auto it = png.globalMatch(html); it.hasNext();)
            pictures << QImage::fromData(QByteArray::fromBase64(it.next().captured(1).toLatin1()), "PNG");
        QCOMPARE(pictures.size(), 2);
        QCOMPARE(pictures[0], HeatMap(tally));
        QVERIFY(!pictures[1].isNull());

        // The map's first column is position 1; its rows go from ball 1 down.
        const QImage map = pictures[0];
        const auto at = [&](int position, int ball) {
            return map.pixelColor(HeatMapCell(BallCount, position, ball).center());
        };
        QVERIFY(at(1, 1).red() > at(1, 1).blue() + 100);
        QVERIFY(at(1, 2).blue() > at(1, 2).red() + 100);
        // A cell near what was expected stays pale.
        QVERIFY(std::min({at(45, 45).red(), at(45, 45).green(), at(45, 45).blue()}) > 120);
    }

    // Fair strips pass the cards' tests; strips bent in one way fail the
    // test of that way, and a report section says so.
    void cards_data()
    {
        QTest::addColumn<StripBend>("bend");
        QTest::addColumn<QString>("failing"); // the test that must fail, none for fair strips
        QTest::newRow("fair") << StripBend() << QString();
        QTest::newRow("cards by their smallest number") << StripBend([](cards::Strip &strip) {
            // The card with number 1 always first, and so on.
            std::sort(strip.begin(), strip.end(), [](const cards::Card &a, const cards::Card &b) {
                const auto least = [](const cards::Card &card) {
                    int low = 99;
                    for (const auto &row : card.cells)
                        for (int n : row)
                            if (n != 0)
                                low = std::min(low, n);
                    return low;
                };
                return least(a) < least(b);
            });
        }) << "Número por cartón de la tira";
        QTest::newRow("the first column's row first") << StripBend([](cards::Strip &strip) {
            // Each card's rows turned so that the row with its first column's
            // lowest number comes first, the columns put in order again.
            for (cards::Card &card : strip) {
                int top = 0;
                for (int row = 0; row < cards::Rows; ++row)
                    if (card.cells[std::size_t(row)][0] != 0) {
                        top = row;
                        break;
                    }
                std::rotate(card.cells.begin(), card.cells.begin() + top, card.cells.end());
                for (int column = 0; column < cards::Columns; ++column) {
                    std::vector<int> numbers;
                    for (const auto &row : card.cells)
                        if (row[std::size_t(column)] != 0)
                            numbers.push_back(row[std::size_t(column)]);
                    std::sort(numbers.begin(), numbers.end());
                    std::size_t next = 0;
                    for (auto &row : card.cells)
                        if (row[std::size_t(column)] != 0)
                            row[std::size_t(column)] = numbers[next++];
                }
            }
        }) << "Número por fila del cartón";
        QTest::newRow("a broken strip") << StripBend([](cards::Strip &strip) {
            std::swap(strip[0].cells[0], strip[0].cells[1]);
            strip[0].cells[0][0] = 0;
        }) << "Tiras válidas";
    }
    void cards()
    {
        QFETCH(StripBend, bend);
        QFETCH(QString, failing);
        const QByteArray key(32, 'k');
        CardTally tally;
        for (int strip = 1; strip <= 6000; ++strip) {
            cards::Strip made = cards::MakeStrip(key, strip);
            if (bend && (failing != QLatin1String("Tiras válidas") || strip == 77))
                bend(made);
            tally.addStrip(made);
        }
        QCOMPARE(tally.strips(), 6000LL);
        const Evaluation evaluation = EvaluateCards(tally);
        QStringList failed;
        for (const TestResult &test : evaluation.tests)
            if (!test.passed)
                failed << test.name;
        QCOMPARE(failed, failing.isEmpty() ? QStringList() : QStringList{failing});
        QCOMPARE(evaluation.passed, failing.isEmpty());
        const QString html = CardsReport(CardsSection(tally, evaluation, 1.0));
        QVERIFY(html.contains(failing.isEmpty() ? QStringLiteral("Los cartones pasan todas las pruebas")
                                                : QStringLiteral("Los cartones NO pasan")));
        QCOMPARE(html.count("<tr class=\"fail\">"), failed.size());
    }

    // The console table: every p-value in the same column, counted in letters,
    // whether the test's name has an accent ("Bola por posición") or not; a
    // failed test is named again with what it means.
    void consoleReport()
    {
        // Ball 1 always first: a draw that fails.
        const DrawTally tally = Games(2000, [](std::vector<int> &order, std::mt19937 &) {
            std::swap(order[0], *std::find(order.begin(), order.end(), 1));
        });
        const Evaluation evaluation = Evaluate(tally);
        RunFacts facts;
        facts.games = tally.games();
        facts.seed = 99;
        facts.seconds = 1.5;
        const QStringList lines = ConsoleReport(evaluation, facts).split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("2000 partidas en 1.5 s, semilla 99"));

        QStringList names;
        for (const QString &line : lines) {
            const int p = int(line.indexOf(QLatin1String(" p = ")));
            if (line.startsWith(QLatin1Char(' ')) || p < 0 || line.startsWith(QLatin1String("No pasa")))
                continue;
            QCOMPARE(p, 32);
            names << line.left(p).trimmed();
        }
        QVERIFY(names.contains(QStringLiteral("Bola por posición")));
        QVERIFY(names.contains(QStringLiteral("La posición más despareja")));
        QCOMPARE(names.size(), int(evaluation.tests.size()));

        QVERIFY(!evaluation.passed);
        for (const QString &failed : Failed(evaluation)) {
            const auto it = std::find_if(lines.begin(), lines.end(), [&](const QString &line) {
                return line.startsWith(QStringLiteral("No pasa \"%1\" (p = ").arg(failed));
            });
            QVERIFY2(it != lines.end(), qPrintable(failed));
        }
        QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("El sorteo NO pasa todas las pruebas al 99 % de confianza."));
        QCOMPARE(lines.last(), QString());
    }
};

QTEST_MAIN(TestFairness)
#include "tst_fairness.moc"
