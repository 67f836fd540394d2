#pragma once

#include "store/cashreader.h"
#include "core/claimrecord.h"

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

// The columns of the cash report. `Count` is a whole number that the
// report's totals add up (the cards); `Plain` is shown as it is stored.
struct ReportColumn
{
    const char *title;
    FoundGame::Field field;
    int width; // in the grid's columns, pixels; in the export's, a share of the page on paper
    enum Kind { Plain, Date, Amount, Count } kind;
};

// The grid's columns: the game, its date, the house share, what was
// collected, the cards, then the bote's contribution and payout.
const std::vector<ReportColumn> &ReportColumns();
// The columns of the file and the paper: the grid's first five, the line and
// the bingo prize, then the bote's contribution and payout; so that each row
// reads collected = line + bingo + house share + bote contribution.
const std::vector<ReportColumn> &ExportColumns();

// A cell as the operator reads it: dates day first, amounts with the
// system's separators ("#,0.00"), anything else as it is stored.
QString CellText(const FoundGame &game, const ReportColumn &column);

// What the last search found, with the count and total the window shows.
struct CashReport
{
    QString hall; // "Nombre de la sala", at the head of the paper
    QDate from, to;
    bool skipZero = true;
    const FoundGames *games = nullptr; // in the grid's order
    int count = 0;
    Cents total = 0; // the house shares, as the window shows their total
};

// The report as a spreadsheet reads it and sums it: UTF-8 with a byte order
// mark, one title row and one row per game, nothing else (no totals row to be
// summed twice). Dates are "YYYY-MM-DD", which every spreadsheet reads the
// same in any language. Where the locale's decimal mark is a comma, cells are
// separated by ";" and amounts written with ","; elsewhere "," and ".".
QByteArray CashReportCsv(const CashReport &report, const QLocale &locale);

// The claims log's columns, in the claims window and the claims' file; the
// last is the card's share.
QStringList ClaimTitles();
constexpr int ClaimShareColumn = 9;
// One claim's cells as the operator reads them: its moment day first, the
// card as "7-001234", empty cells where no card was typed, the text typed
// set apart for its direction (common/outsidetext.h), and the card's share
// of the prize it was paid ("#,0.00"; empty where it paid nothing or its
// share was not kept).
QStringList ClaimCells(const ClaimRecord &claim);
// The claims of the games found, with the same conventions as the games'
// file: a byte order mark, one title row, one row per claim, moments in ISO form.
QByteArray ClaimsCsv(const ClaimRecords &claims, const QLocale &locale);

// Lays the report out on the device's pages: the hall, the title, the dates
// and the option searched; the table of games with its titles on every page,
// a subtotal under each day's games when they are of several days, and the
// totals; the count and the house share as the window shows them; when it was
// made, and a line for the signature.
// False when the device cannot be painted on, as a file that cannot be written.
bool PrintCashReport(const CashReport &report, const QDateTime &made, QPagedPaintDevice &device);

} // namespace zq
