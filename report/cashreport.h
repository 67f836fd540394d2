#pragma once

#include "store/cashreader.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;

namespace zq {

// The title of the report on paper and of its PDF.
QString CashReportTitle();

// The columns of the cash report, in the grid, the file and on paper.
struct ReportColumn
{
    const char *title;
    QVariant FoundGame::*value;
    int width; // in the grid, in pixels
    enum Kind { Plain, Date, Amount } kind;
};

const std::vector<ReportColumn> &ReportColumns();
QStringList ReportTitles();

// A cell as the operator reads it: dates day first, amounts with the
// system's separators ("#,0.00"), anything else as it is stored.
QString CellText(const FoundGame &game, const ReportColumn &column);

// What the last search found, with the count and total the window shows.
struct CashReport
{
    QDate from, to;
    bool skipZero = true;
    const FoundGames *games = nullptr; // in the grid's order
    int count = 0;
    double total = 0;
};

// The report as a spreadsheet reads it: UTF-8 with a byte order mark, one
// title row, one row per game, a last row with the count and the total.
// Where the locale's decimal mark is a comma, cells are separated by ";"
// and amounts written with ","; elsewhere "," and ".".
QByteArray CashReportCsv(const CashReport &report, const QLocale &locale);

// Lays the report out on the device's pages (title, dates, the option, the
// table with its titles on every page, count, total, when it was made).
// False when the device cannot be painted on, as a file that cannot be written.
bool PrintCashReport(const CashReport &report, const QDateTime &made, QPagedPaintDevice &device);

} // namespace zq
