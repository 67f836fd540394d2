#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <stdexcept>

class QPagedPaintDevice;

namespace zq {

// What the head office asks: the games between two dates, of one hall (by
// its name) or of all.
struct CentralReportRequest
{
    QDate from, to;
    QString hall; // empty for every hall
};

// One line of the report: a hall's games of one day, a hall's total or the
// total of all halls. Amounts are the server's exact sums, "1234.50".
struct CentralReportLine
{
    enum Kind { Day, HallTotal, AllTotal } kind = Day;
    QString hall;
    QDate day;
    qint64 games = 0, cards = 0, claims = 0;
    QString collected, linePrizes, bingoPrizes, houseShare;
    // The bote: what the games took into it and what they paid out of it
    // (a positive amount), from the rows each game brought; adjustments
    // belong to no game's takings and are not here.
    QString boteIn, boteOut;
    // On the total of all halls: the games of these dates (of the hall
    // asked for) that are not counted, as they break a rule of the central
    // store, which kept them from before it checked what it is sent.
    qint64 setAside = 0;
};
using CentralReport = QVector<CentralReportLine>;

// A report that cannot be made, in Spanish.
class CentralReportError : public std::runtime_error
{
public:
    explicit CentralReportError(const QString &message);
    QString message() const;
};

// The report's SQL: the days of each hall, each hall's total and the total
// of all, in that order; bound values: from, to (and the hall's name).
QString CentralReportSql(bool oneHall);

// Runs the report on an open connection to the central store, under a role
// that reads every hall (the office's owner, reporting, a superuser). It
// counts only the games the store's checks let in. Raises
// CentralReportError: under a hall's role (it would be no chain's report),
// on a store of another version, for a hall of that name that does not
// exist, for a sum that is no amount, or with the server's words.
CentralReport ReadCentralReport(QSqlDatabase &db, const CentralReportRequest &request);

// The days as a spreadsheet reads them, as the cash report writes its CSV:
// UTF-8 with a byte order mark, one title row, one row per hall and day,
// dates "YYYY-MM-DD", amounts with two decimals; ";" and "," where the
// locale's decimal mark is a comma, else "," and ".". The totals are left
// out, so that a column sums to its total.
QByteArray CentralReportCsv(const CentralReport &report, const QLocale &locale);

// What the report says of the games it left out ("3 juegos de estas fechas
// no se cuentan: …"); empty when it left none.
QString CentralReportSetAsideNote(const CentralReport &report);

// The report as text for a terminal: every line, totals included, and the
// note of the games left out.
QString CentralReportText(const CentralReport &report, const CentralReportRequest &request, const QLocale &locale);

// The report on paper or in a PDF, totals included, and the note of the
// games left out. False when the device cannot be painted on.
bool PrintCentralReport(const CentralReport &report, const CentralReportRequest &request, const QDateTime &made,
                        QPagedPaintDevice &device);

} // namespace zq
