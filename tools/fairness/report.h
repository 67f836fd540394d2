#pragma once

#include "tools/fairness/fairness.h"

#include <QImage>
#include <QString>
#include <cstdint>

namespace zq::fairness {

struct RunFacts
{
    long long games = 0;
    std::uint64_t seed = 0;
    int threads = 1;
    double seconds = 0;
};

// Ball by position: one cell per ball and position, white where the ball came
// as often as expected, red where more often, blue where less, by how many
// standard deviations. A fair draw is an even speckle with no pattern.
QImage HeatMap(const DrawTally &tally);
// Where the heat map paints the cell of `ball` at `position` (both from 1).
QRect HeatMapCell(int balls, int position, int ball);

// How the per-position p-values spread over ten bins from 0 to 1, with the
// line a fair draw scatters about.
QImage PValueHistogram(const std::vector<double> &pValues);

// The whole report: a self-contained HTML page with the pictures embedded as
// PNG; it needs no network and no scripts. Drawing text needs a
// QGuiApplication.
// `more` is put at the end of the page, for instance the cards' section.
QString HtmlReport(const DrawTally &tally, const Evaluation &evaluation, const RunFacts &facts,
                   const QString &more = QString());
// A page of the cards' section alone.
QString CardsReport(const QString &cardsSection);

// The rows of the report's table of tests, one per test.
QString TestRows(const Evaluation &evaluation);

// What the tool prints on the console: the run, one line per test with its
// p-value and verdict under the figure it computed, the failures with what
// they mean, and the verdict. Columns are counted in letters, not bytes, so
// a name with an accent keeps its p-value under the others.
QString ConsoleReport(const Evaluation &evaluation, const RunFacts &facts);
// Its lines of the tests alone, as the cards' tests print them too.
QString ConsoleTestLines(const Evaluation &evaluation);

// The command that replays a run.
QString ReplayCommand(const RunFacts &facts);

} // namespace zq::fairness
