#include "common/csv.h"

namespace zq {

QString CsvField(const QString &text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void AppendCsvRow(QString &out, const QStringList &cells, QChar separator)
{
    for (int i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += separator;
        out += CsvField(cells[i], separator);
    }
    out += QLatin1String("\r\n");
}

QChar CsvSeparator(const QLocale &locale)
{
    return locale.decimalPoint() == QLatin1String(",") ? QLatin1Char(';') : QLatin1Char(',');
}

QChar CsvDecimalMark(QChar separator)
{
    return separator == QLatin1Char(';') ? QLatin1Char(',') : QLatin1Char('.');
}

QByteArray CsvBytes(const QString &text)
{
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace zq
