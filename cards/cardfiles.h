#pragma once

#include "cards/series.h"

#include <QIODevice>
#include <QPagedPaintDevice>
#include <QString>
#include <functional>

namespace zq::cards {

// The strips from `first` to `last` of a series (both included, from 1).
struct StripRange
{
    int first = 0;
    int last = 0;
    int count() const { return last - first + 1; }
};

// Reads "A-B" or a single strip "A"; nothing for anything else.
std::optional<StripRange> ParseStripRange(const QString &text);

// What is wrong with printing `range` of the series, in Spanish; empty when
// the series holds every strip of it.
QString RangeProblem(const Series &series, const StripRange &range);

// Called after each strip with the count done so far; false stops the work.
using StripProgress = std::function<bool(int done)>;

// One line per card for an outside printer: serie, cartón, código, then the
// 27 cells row by row with 0 for a blank, after a line of column names.
// Returns false when it was stopped or the device refused to write.
bool WriteCsv(QIODevice &out, const Series &series, const StripRange &range,
              const StripProgress &progress = {});

// What each printed card shows besides its numbers.
struct PrintHeading
{
    QString hallName;
};

// Whole strips on A4 pages, two side by side, every card with the hall's
// name, the series and its date, the identifier and its Code 128 barcode,
// and cutting lines around every card. `device` is a QPdfWriter or a
// QPrinter; its page is set to A4 portrait here. Returns false, with the
// reason in `error`, when it was stopped or could not draw.
bool PrintStrips(QPagedPaintDevice &device, const Series &series, const StripRange &range,
                 const PrintHeading &heading, const StripProgress &progress = {}, QString *error = nullptr);

// Strips on one page.
inline constexpr int StripsPerPage = 2;

} // namespace zq::cards
