#include "common/csv.h"
#include "common/outsidetext.h"

#include <QRegularExpression>

namespace zq {

namespace {

bool StartsAFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

// A whole number or a decimal, with a minus sign or none: what the program
// writes for a count or an amount.
bool IsNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+([.,][0-9]+)?$"));
    return number.match(text).hasMatch();
}

} // namespace

QString CsvText(const QString &text)
{
    // A cell keeps every letter; the characters that would turn its
    // neighbours around (and could hide a formula's sign) go.
    const QString kept = WithoutDirectionControls(text);
    return StartsAFormula(kept) ? QLatin1Char('\'') + kept : kept;
}

QString CsvField(const CsvCell &cell, QChar separator)
{
    const QString text = cell.number && IsNumber(cell.text) ? cell.text : CsvText(cell.text);
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void AppendCsvRow(QString &out, const QList<CsvCell> &cells, QChar separator)
{
    for (int i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += separator;
        out += CsvField(cells[i], separator);
    }
    out += QLatin1String("\r\n");
}

void AppendCsvRow(QString &out, const QStringList &cells, QChar separator)
{
    QList<CsvCell> row;
    row.reserve(cells.size());
    for (const QString &text : cells)
        row << CsvCell(text);
    AppendCsvRow(out, row, separator);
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
