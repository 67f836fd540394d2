#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace zq {

// A cell of a CSV file, quoted only when it has to be: a separator, a quote
// or a line break inside.
QString CsvField(const QString &text, QChar separator);

// One row of a CSV file, its cells separated and ended by CR LF.
void AppendCsvRow(QString &out, const QStringList &cells, QChar separator);

} // namespace zq
