/*
 * Draws the pictures and writes the texts that tell whether a draw was fair. HtmlReport paints the
 * heat map and the histogram, turns them into data URIs and sets them, with the table of tests, in
 * a page built by Page; CardsReport wraps its own section in the same page. ConsoleReport gives
 * the same tests and verdict as plain text. The functions keep no state between calls, and take
 * each test's p-value and its pass or fail from the Evaluation as they find them.
 */
#include "tools/fairness/report.h"

#include <QBuffer>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace zq::fairness {

namespace {

const QColor Ink(0x22, 0x22, 0x22);
const QColor Grid(0xCC, 0xCC, 0xCC);
// The report's captions call these two red and blue, and Over also draws the histogram's fair
// line, so a new hue here means new wording there.
const QColor Over(0xC6, 0x28, 0x28);
const QColor Under(0x15, 0x65, 0xC0);
constexpr double ZLimit = 4; // deviations beyond this take the full colour

QColor Blend(const QColor &from, const QColor &to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

// Both branches hand Blend a share of zero or more, so z = 0 is white from either side. With
// ZLimit 4, z = 2 is halfway to red, and z = -6 gives 1.5, which Blend cuts to 1: full blue.
QColor DeviationColour(double z)
{
    return z >= 0 ? Blend(Qt::white, Over, z / ZLimit) : Blend(Qt::white, Under, -z / ZLimit);
}

void Label(QPainter &p, const QRectF &box, const QString &text, int flags = Qt::AlignCenter)
{
    p.drawText(box, flags, text);
}

// Encodes the picture in memory, so the page can carry it inside an img tag with no file beside
// it. The buffer writes into `bytes` through a pointer, so `bytes` has to be declared first and
// outlive it.
QString PngData(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QString Thousands(long long value)
{
    QString digits = QString::number(value);
    // Works from the right, so an insertion never shifts the places still to come. 1234567 is cut
    // at 4 and then at 1, giving 1 234 567; for a negative number the loop stops at 1, so -123456
    // gets no space after its sign.
    for (qsizetype i = digits.size() - 3; i > (value < 0 ? 1 : 0); i -= 3)
        digits.insert(i, QChar(0x00A0)); // a no-break space: 1 000 000
    return digits;
}

constexpr int MapLeft = 56;
constexpr int MapTop = 16;

// Whole pixels, so that cells meet without gaps: 90 balls give 540 / 90 = 6. The floor of 3 keeps
// cells visible when there are many balls, and the map then outgrows 540: 200 balls take 600.
// `balls` must not be zero.
int MapCellSize(int balls)
{
    return std::max(3, 540 / balls);
}

QString Verdict(const Evaluation &evaluation)
{
    return evaluation.passed ? QStringLiteral("El sorteo pasa todas las pruebas al 99 % de confianza.")
                             : QStringLiteral("El sorteo NO pasa todas las pruebas al 99 % de confianza.");
}

} // namespace

// Positions run along x and balls down y, less one as both count from 1: with 90 balls, position 3
// and ball 10 start at x = 56 + 2 × 6 = 68 and y = 16 + 9 × 6 = 70.
QRect HeatMapCell(int balls, int position, int ball)
{
    const int cell = MapCellSize(balls);
    return QRect(MapLeft + (position - 1) * cell, MapTop + (ball - 1) * cell, cell, cell);
}

QImage HeatMap(const DrawTally &tally)
{
    const int n = tally.balls();
    const int cell = MapCellSize(n);
    const int left = MapLeft, top = MapTop, bottom = 52, legendWidth = 110;
    const int side = cell * n;
    QImage image(left + side + legendWidth, top + side + bottom, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);

    const double games = double(tally.games());
    const double expected = games / n;
    // In a fair draw a ball falls on a given position with chance 1/n per game, so a cell's count
    // is binomial, with this standard deviation. A million games of 90 balls expect about 11111
    // per cell, give or take 105.
    const double deviation = std::sqrt(expected * (1 - 1.0 / n));
    for (int position = 1; position <= n; ++position)
        for (int ball = 1; ball <= n; ++ball) {
            // With no games, or a single ball, the deviation is 0; the cell then stays white and
            // nothing is divided by it.
            const double z = deviation > 0 ? (double(tally.atPosition(position, ball)) - expected) / deviation : 0;
            p.fillRect(HeatMapCell(n, position, ball), DeviationColour(z));
        }
    p.setPen(Ink);
    p.drawRect(left, top, side, side);

    // Ticks every ten balls and positions.
    for (int k = 1; k <= n; ++k) {
        if (k != 1 && k % 10 != 0)
            continue;
        const int at = (k - 1) * cell + cell / 2;
        p.drawLine(left - 4, top + at, left, top + at);
        Label(p, QRectF(0, top + at - 8, left - 8, 16), QString::number(k), Qt::AlignRight | Qt::AlignVCenter);
        p.drawLine(left + at, top + side, left + at, top + side + 4);
        Label(p, QRectF(left + at - 15, top + side + 5, 30, 16), QString::number(k));
    }
    Label(p, QRectF(left, top + side + 26, side, 20), QStringLiteral("posición en el sorteo →"));
    p.save();
    // Moves the origin to the middle of the left edge and turns the axes, so the title reads
    // upwards in a box centred on the new origin. Without save and restore the colour scale would
    // be drawn turned as well.
    p.translate(12, top + side / 2.0);
    p.rotate(-90);
    Label(p, QRectF(-side / 2.0, -10, side, 20), QStringLiteral("bola →"));
    p.restore();

    // The colour scale.
    const int barLeft = left + side + 24, barWidth = 18, barTop = top + 20, barHeight = side - 60;
    for (int y = 0; y < barHeight; ++y) {
        const double z = ZLimit - 2 * ZLimit * y / (barHeight - 1);
        p.fillRect(barLeft, barTop + y, barWidth, 1, DeviationColour(z));
    }
    p.drawRect(barLeft, barTop, barWidth, barHeight);
    // The marks are written for a ZLimit of 4. Their y inverts the formula of the loop above: z =
    // 2 falls a quarter of the way down the bar.
    for (int z = -4; z <= 4; z += 2) {
        const double y = barTop + (ZLimit - z) / (2 * ZLimit) * (barHeight - 1);
        p.drawLine(QPointF(barLeft + barWidth, y), QPointF(barLeft + barWidth + 4, y));
        Label(p, QRectF(barLeft + barWidth + 6, y - 8, 40, 16),
              z == 0 ? QStringLiteral("0") : QStringLiteral("%1%2σ").arg(z > 0 ? "+" : "−").arg(std::abs(z)),
              Qt::AlignLeft | Qt::AlignVCenter);
    }
    Label(p, QRectF(barLeft - 20, top - 2, 90, 18), QStringLiteral("más veces"));
    Label(p, QRectF(barLeft - 20, barTop + barHeight + 4, 90, 18), QStringLiteral("menos veces"));
    p.end();
    return image;
}

QImage PValueHistogram(const std::vector<double> &pValues)
{
    constexpr int Bins = 10;
    std::array<int, Bins> counts{};
    // A p-value of 0.37 goes to bin 3. A value of exactly 1 would give bin 10, past the end of the
    // array, so the clamp puts it in the last one.
    for (double value : pValues)
        ++counts[std::size_t(std::clamp(int(value * Bins), 0, Bins - 1))];
    const double fair = double(pValues.size()) / Bins;
    // The scale reaches at least twice the fair count, so the dashed line stays at half height or
    // lower: 90 values give 9 per bin and a scale of at least 18.
    const int highest = std::max(*std::max_element(counts.begin(), counts.end()), int(std::ceil(fair * 2)));

    const int left = 48, top = 16, right = 16, bottom = 52, plotWidth = 500, plotHeight = 240;
    QImage image(left + plotWidth + right, top + plotHeight + bottom, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);

    const auto yOf = [&](double count) { return top + plotHeight - count / highest * plotHeight; };
    // At least 1, or the loop below would not advance when `highest` is under 5. A scale of 18
    // gives a step of 3.
    const int step = std::max(1, highest / 5);
    for (int c = 0; c <= highest; c += step) {
        p.setPen(Grid);
        p.drawLine(QPointF(left, yOf(c)), QPointF(left + plotWidth, yOf(c)));
        p.setPen(Ink);
        Label(p, QRectF(0, yOf(c) - 8, left - 8, 16), QString::number(c), Qt::AlignRight | Qt::AlignVCenter);
    }
    const double binWidth = double(plotWidth) / Bins;
    for (int b = 0; b < Bins; ++b) {
        const QRectF bar(left + b * binWidth + 3, yOf(counts[std::size_t(b)]), binWidth - 6,
                         top + plotHeight - yOf(counts[std::size_t(b)]));
        p.fillRect(bar, QColor(0x5C, 0x8D, 0xC9));
        p.setPen(Ink);
        Label(p, QRectF(left + b * binWidth - 20, top + plotHeight + 4, 40, 16), QString::number(b / 10.0, 'f', 1));
    }
    Label(p, QRectF(left + plotWidth - 20, top + plotHeight + 4, 40, 16), QStringLiteral("1.0"));
    p.setPen(QPen(Over, 2, Qt::DashLine));
    p.drawLine(QPointF(left, yOf(fair)), QPointF(left + plotWidth, yOf(fair)));
    p.setPen(Ink);
    p.drawLine(left, top + plotHeight, left + plotWidth, top + plotHeight);
    p.drawLine(left, top, left, top + plotHeight);
    Label(p, QRectF(left, top + plotHeight + 26, plotWidth, 20),
          QStringLiteral("valor p de cada posición (línea roja: lo que da un sorteo justo)"));
    p.end();
    return image;
}

namespace {

// A self-contained page: the report's style, then `body`.
QString Page(const QString &title, const QString &body)
{
    // Only the title goes through arg(); the body is joined on afterwards, so percent signs in it
    // are not taken for place markers. The body has to be HTML already, as only the title is
    // escaped here.
    return QStringLiteral(R"(<!DOCTYPE html>
<html lang="es">
<head>
<meta charset="utf-8">
<title>Zovev Quelva: %1</title>
<style>
body { font-family: sans-serif; max-width: 60em; margin: 2em auto; color: #222; line-height: 1.4; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #ccc; padding: 0.35em 0.6em; text-align: left; vertical-align: top; }
th { background: #f2f2f2; }
td.num { text-align: right; font-variant-numeric: tabular-nums; }
tr.pass td:last-child { color: #1b5e20; }
tr.fail td:last-child { color: #b71c1c; font-weight: bold; }
.verdict { font-size: 1.2em; font-weight: bold; }
code { background: #f4f4f4; padding: 0 0.2em; }
</style>
</head>
<body>
)").arg(title.toHtmlEscaped())
           + body + QStringLiteral("</body>\n</html>\n");
}

} // namespace

QString TestRows(const Evaluation &evaluation)
{
    QStringList rows;
    for (const TestResult &test : evaluation.tests) {
        // The row's class picks the colour of the last cell in Page's style. All five texts go in
        // with one arg() call, so a percent sign and digit inside a test's name is not filled by a
        // later value.
        rows << QStringLiteral("<tr class=\"%1\"><td>%2</td><td>%3</td><td class=\"num\">%4</td><td>%5</td></tr>")
                    .arg(test.passed ? QStringLiteral("pass") : QStringLiteral("fail"), test.name.toHtmlEscaped(),
                         test.statistic.toHtmlEscaped(), QString::number(test.p, 'f', 4),
                         test.passed ? QStringLiteral("Pasa")
                                     : QStringLiteral("No pasa: ") + test.meaning.toHtmlEscaped());
    }
    return rows.join(QLatin1Char('\n'));
}

QString ConsoleTestLines(const Evaluation &evaluation)
{
    QString out;
    for (const TestResult &test : evaluation.tests) {
        // Padding to 32 characters lines up the p-values; a longer name is not cut and pushes its
        // own line to the right.
        out += QStringLiteral("%1 p = %2  %3\n    %4\n")
                   .arg(test.name.leftJustified(32), QString::number(test.p, 'f', 4),
                        test.passed ? QStringLiteral("pasa") : QStringLiteral("NO PASA"), test.statistic);
    }
    return out;
}

QString ConsoleReport(const Evaluation &evaluation, const RunFacts &facts)
{
    QString out = QStringLiteral("%1 partidas en %2 s, semilla %3\n")
                      .arg(facts.games)
                      .arg(facts.seconds, 0, 'f', 1)
                      .arg(facts.seed);
    out += ConsoleTestLines(evaluation);
    for (const TestResult &test : evaluation.tests) {
        if (!test.passed)
            out += QStringLiteral("No pasa \"%1\" (p = %2 < 0.01): %3\n")
                       .arg(test.name, QString::number(test.p, 'f', 4), test.meaning);
    }
    return out + Verdict(evaluation) + QLatin1Char('\n');
}

QString ReplayCommand(const RunFacts &facts)
{
    return QStringLiteral("zovev-fairness --games %1 --seed %2 --report informe.html").arg(facts.games).arg(facts.seed);
}

QString HtmlReport(const DrawTally &tally, const Evaluation &evaluation, const RunFacts &facts, const QString &more)
{
    const double perGame = tally.games() > 0 ? double(tally.candidates()) / double(tally.games()) : 0;
    const QString verdict = Verdict(evaluation);

    // The text has eleven place markers: the first arg() call fills %1 to %9, the second puts the
    // two pictures in %10 and %11, so the order of the calls matters. `more` is appended after
    // both, unescaped, and must be HTML.
    return Page(QStringLiteral("¿es justo el sorteo?"), QStringLiteral(R"(<h1>¿Es justo el sorteo?</h1>
<p class="verdict">%1</p>
<p>%2 partidas completas de 90 bolas, sorteadas con el mismo código que el programa:
el mismo generador (MT19937, sembrado en cada partida con todo su estado),
los mismos candidatos y el mismo respaldo; sólo el registro de bolas salidas
está en memoria en lugar de la base de datos. En promedio hicieron falta %3
candidatos por partida (un sorteo justo: 90 × (1 + 1/2 + … + 1/90) ≈ 457.4).
Tiempo: %4 s con %5 hilo(s). Semilla: %6; la misma tirada se repite con
<code>%7</code>.</p>

<h2>Las pruebas</h2>
<p>Cada prueba da un valor p: la probabilidad de ver, con un sorteo justo, una
cifra tan alejada de lo esperado como la obtenida. Una prueba pasa cuando su valor
p es al menos 0.01 (99 % de confianza); un sorteo justo falla cada prueba una vez
de cada cien tiradas.</p>
<table>
<tr><th>Prueba</th><th>Cifra</th><th>Valor p</th><th>Resultado</th></tr>
%8
</table>

<h2>Bola por posición</h2>
<p>Cada columna es una posición del sorteo (la 1.ª bola, la 2.ª, …) y cada fila una
bola. El color dice cuántas veces salió esa bola en esa posición comparado con lo
esperado (%9 veces): blanco, lo esperado; rojo, más; azul, menos. Un sorteo justo
se ve como un granulado parejo, sin franjas ni manchas.</p>
<p><img alt="Mapa de calor de bola por posición" src="%10"></p>

<h2>Valores p de las 90 posiciones</h2>
<p>Para cada posición, una prueba chi-cuadrado de si todas las bolas salieron allí
por igual. Con un sorteo justo sus valores p se reparten parejos entre 0 y 1, unas
9 posiciones por barra; un sorteo sesgado amontona los valores cerca de 0.</p>
<p><img alt="Histograma de los valores p por posición" src="%11"></p>
)")
        .arg(verdict, Thousands(facts.games), QString::number(perGame, 'f', 1), QString::number(facts.seconds, 'f', 1),
             QString::number(facts.threads), QString::number(facts.seed), ReplayCommand(facts).toHtmlEscaped(),
             TestRows(evaluation), QString::number(double(facts.games) / tally.balls(), 'f', 0))
        .arg(PngData(HeatMap(tally)), PngData(PValueHistogram(evaluation.positionP)))
        + more);
}

QString CardsReport(const QString &cardsSection)
{
    return Page(QStringLiteral("¿son justos los cartones?"),
                QStringLiteral("<h1>¿Son justos los cartones?</h1>\n") + cardsSection);
}

} // namespace zq::fairness
