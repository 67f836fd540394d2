#pragma once

#include <QByteArray>
#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace zq {

// A cell of a CSV file, quoted only when it has to be: a separator, a quote
// or a line break inside.
QString CsvField(const QString &text, QChar separator);

// One row of a CSV file, its cells separated and ended by CR LF.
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
