#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace zq {

// A cell of a CSV row: text, or a number the program wrote itself.
struct CsvCell
{
    CsvCell(const QString &cellText) : text(cellText) {} // text (implicit, as most cells are)
    static CsvCell fromNumber(const QString &digits)
    {
        CsvCell cell(digits);
        cell.number = true;
        return cell;
    }
    QString text;
    bool number = false;
};

// A text cell as a spreadsheet must read it: without the characters that set
// the direction of the text around them (common/outsidetext.h), which a cell
// of data has no use for and which would turn its neighbours around in a
// text editor; and one that begins with "=", "+", "-", "@", a tab or a
// carriage return would be taken for a formula, so it is given a leading
// apostrophe, and shown as text.
QString CsvText(const QString &text);

// A cell of a CSV file: text made safe as above, or a number kept as it is
// when it is one ("-12", "3.50", "3,50"; anything else is made safe as
// text); then quoted only when it has to be: a separator, a quote or a line
// break inside.
QString CsvField(const CsvCell &cell, QChar separator);

// One row of a CSV file, its cells separated and ended by CR LF.
void AppendCsvRow(QString &out, const QList<CsvCell> &cells, QChar separator);
void AppendCsvRow(QString &out, const QStringList &cells, QChar separator);

// Where the locale's decimal mark is a comma, a spreadsheet there reads ";"
// between cells, and "," elsewhere.
QChar CsvSeparator(const QLocale &locale);

// The decimal mark that goes with that separator: "," with ";", "." with ",".
QChar CsvDecimalMark(QChar separator);

// The file's bytes: UTF-8 with a byte order mark, so that a spreadsheet reads
// the accents.
QByteArray CsvBytes(const QString &text);

} // namespace zq
