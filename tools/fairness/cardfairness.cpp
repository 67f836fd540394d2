/*
 * Counts where the numbers fall on many strips of cards and judges whether they fall evenly.
 * TallyStrips makes the strips of one key and passes each to CardTally::addStrip, which checks it
 * against the rules before counting its numbers. EvaluateCards turns the finished tally into three
 * tests, and CardsSection sets those out as HTML. A strip that breaks a rule fails the first test
 * and adds nothing to the counts behind the other two.
 */
#include "tools/fairness/cardfairness.h"
#include "tools/fairness/report.h"
#include "tools/fairness/statistics.h"

#include <QStringList>

namespace zq::fairness {

using namespace zq::cards;

// The strip is counted in m_strips before the check, so m_broken is a part of m_strips. Only a
// strip with no broken rule goes on to the counts, which use number - 1 as an index.
void CardTally::addStrip(const Strip &strip)
{
    ++m_strips;
    if (!BrokenRules(strip).isEmpty()) {
        ++m_broken;
        return;
    }
    for (int place = 0; place < CardsPerStrip; ++place) {
        const Card &card = strip[std::size_t(place)];
        // The card is read down each column, since being alone is a matter of the column. A column
        // holding 0, 34, 0 adds to both tables, 34 on row 1 in the second; one holding 31, 0, 38
        // adds two numbers to m_onCard and none to m_aloneOnRow.
        for (int column = 0; column < Columns; ++column) {
            int inColumn = 0;
            int last = 0;
            int lastRow = 0;
            for (int row = 0; row < Rows; ++row) {
                const int number = card.cells[std::size_t(row)][std::size_t(column)];
                if (number == 0)
                    continue;
                ++m_onCard[std::size_t(number - 1)][std::size_t(place)];
                ++inColumn;
                last = number;
                lastRow = row;
            }
            if (inColumn == 1)
                ++m_aloneOnRow[std::size_t(last - 1)][std::size_t(lastRow)];
        }
    }
}

CardTally TallyStrips(const QByteArray &key, int strips, const std::function<void(int)> &progress)
{
    CardTally tally;
    for (int strip = 1; strip <= strips; ++strip) {
        tally.addStrip(MakeStrip(key, strip));
        // With 2500 strips, progress hears 1000, 2000 and 2500; an empty function is skipped.
        if (progress && (strip % 1000 == 0 || strip == strips))
            progress(strip);
    }
    return tally;
}

namespace {

TestResult Judged(TestResult result)
{
    // Replaces whatever `passed` the caller filled in, so the p-value alone decides: 0.02 passes,
    // 0.005 fails.
    result.passed = result.p >= 1 - Confidence;
    return result;
}

// Pearson's statistic of each number's counts against an even spread over
// `cells`, summed over the numbers, with its degrees of freedom.
template <typename Count>
std::pair<double, double> EvenSpread(int cells, const Count &count)
{
    double chi2 = 0;
    double df = 0;
    for (int number = 1; number <= HighestNumber; ++number) {
        double total = 0;
        for (int cell = 0; cell < cells; ++cell)
            total += double(count(number, cell));
        // A number that was not seen has no expected count to divide by, and adds no degrees of
        // freedom either.
        if (total == 0)
            continue;
        // The expected count comes from the number's own total, so only its spread matters, not
        // how common it is. Counts of 12, 9 and 9 over three rows expect 10 each and add 0.4 + 0.1
        // + 0.1 = 0.6, with 2 degrees of freedom.
        const double expected = total / cells;
        for (int cell = 0; cell < cells; ++cell) {
            const double d = double(count(number, cell)) - expected;
            chi2 += d * d / expected;
        }
        df += cells - 1;
    }
    return {chi2, df};
}

} // namespace

Evaluation EvaluateCards(const CardTally &tally)
{
    Evaluation evaluation;
    // This is a plain yes or no put as a p-value of 1 or 0, so a single broken strip fails it.
    evaluation.tests.push_back(Judged(
        {QStringLiteral("Tiras válidas"),
         QStringLiteral("%1 de %2 tiras cumplen todas las reglas")
             .arg(tally.strips() - tally.brokenStrips())
             .arg(tally.strips()),
         tally.brokenStrips() == 0 ? 1.0 : 0.0, true,
         QStringLiteral("Hay tiras que no cumplen las reglas de los cartones.")}));

    const auto [cardChi2, cardDf] =
        EvenSpread(CardsPerStrip, [&tally](int number, int place) { return tally.onCard(number, place); });
    // With no valid strip there are no degrees of freedom, and p is set to 1; the broken strips
    // then show in the first test only.
    evaluation.tests.push_back(Judged(
        {QStringLiteral("Número por cartón de la tira"),
         QStringLiteral("X² = %1 con %2 grados de libertad").arg(cardChi2, 0, 'f', 1).arg(cardDf),
         cardDf > 0 ? stats::ChiSquareSurvival(cardChi2, cardDf) : 1.0, true,
         QStringLiteral("Unos números caen más en unos cartones de la tira que en otros.")}));

    const auto [rowChi2, rowDf] =
        EvenSpread(Rows, [&tally](int number, int row) { return tally.aloneOnRow(number, row); });
    evaluation.tests.push_back(Judged(
        {QStringLiteral("Número por fila del cartón"),
         QStringLiteral("X² = %1 con %2 grados de libertad, números solos en su columna")
             .arg(rowChi2, 0, 'f', 1)
             .arg(rowDf),
         rowDf > 0 ? stats::ChiSquareSurvival(rowChi2, rowDf) : 1.0, true,
         QStringLiteral("Unos números caen más en unas filas del cartón que en otras.")}));

    for (const TestResult &test : evaluation.tests)
        evaluation.passed = evaluation.passed && test.passed;
    return evaluation;
}

QString CardsSection(const CardTally &tally, const Evaluation &evaluation, double seconds)
{
    // The figures are made into strings first so that one arg() call can place them all. It
    // replaces the markers in a single pass, so a percent sign inside an inserted text is not
    // taken for a marker.
    return QStringLiteral(R"(<h2>Los cartones</h2>
<p class="verdict">%1</p>
<p>%2 tiras (%3 cartones) de una serie nueva, hechas con su clave como las hace
el programa, en %4 s. Cada tira debe cumplir las reglas: seis cartones de 3 filas
y 9 columnas con 15 números, 5 por fila, cada número en su columna, de 1 a 3 por
columna y de menor a mayor hacia abajo, y los 90 números una vez.</p>
<p>Cada número debe caer por igual en cada uno de los seis cartones de su tira.
Dentro de un cartón, una columna con dos o tres números los ordena de arriba abajo,
así que el menor de ellos queda arriba por regla; la prueba de filas mira los
números que están solos en su columna, que deben caer por igual en las tres filas.</p>
<table>
<tr><th>Prueba</th><th>Cifra</th><th>Valor p</th><th>Resultado</th></tr>
%5
</table>
)")
        .arg(evaluation.passed ? QStringLiteral("Los cartones pasan todas las pruebas al 99 % de confianza.")
                               : QStringLiteral("Los cartones NO pasan todas las pruebas al 99 % de confianza."),
             QString::number(tally.strips()), QString::number(tally.strips() * CardsPerStrip),
             QString::number(seconds, 'f', 1), TestRows(evaluation));
}

} // namespace zq::fairness
