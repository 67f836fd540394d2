#include "report/cashreport.h"

#include "game/money.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace zq {

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");

QString DateText(const QDate &date)
{
    return date.toString(DateFormat);
}

bool AsAmount(const QVariant &value, double &amount)
{
    bool ok = false;
    amount = value.toDouble(&ok);
    return !value.isNull() && ok;
}

// An amount for a spreadsheet: no thousands separator, two decimals.
QString CsvAmount(const QVariant &value, QChar decimalMark)
{
    double amount = 0;
    if (!AsAmount(value, amount))
        return value.toString();
    QString text = QString::number(RoundToCent(amount), 'f', 2);
    text.replace(QLatin1Char('.'), decimalMark);
    return text;
}

QString CsvCell(const FoundGame &game, const ReportColumn &column, QChar decimalMark)
{
    const QVariant &value = game.*column.value;
    return column.kind == ReportColumn::Amount ? CsvAmount(value, decimalMark) : CellText(game, column);
}

// Quoted only when it has to be: a separator, a quote or a line break inside.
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

// The window's own words, so the paper reads like the screen.
const QString CountLabel = QStringLiteral("Encontrados:");
const QString TotalLabel = QStringLiteral("$ RESULTADO TOTAL");
const QString ZeroOption = QStringLiteral("No contar las Cajas en valor 0 (cero)");

// Borders, paddings and margins are pixels at 96 dots per inch: the layout
// scales them to the device it is laid out for.
void BuildDocument(QTextDocument &document, const CashReport &report, const QDateTime &made)
{
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPointSizeF(9.5);
    document.setDefaultFont(body);
    document.setDocumentMargin(0);

    QTextCharFormat plain;
    plain.setFont(body);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat title = bold;
    title.setFontPointSize(16);

    QTextBlockFormat spaced;
    spaced.setBottomMargin(4);

    QTextCursor cursor(&document);
    // One edit: the layout follows once at the end, not after every cell.
    cursor.beginEditBlock();
    QTextBlockFormat heading = spaced;
    heading.setBottomMargin(12);
    cursor.setBlockFormat(heading);
    cursor.insertText(CashReportTitle(), title);

    cursor.insertBlock(spaced);
    cursor.insertText(QStringLiteral("Fecha Desde: "), bold);
    cursor.insertText(DateText(report.from), plain);
    cursor.insertText(QStringLiteral("      Fecha Hasta: "), bold);
    cursor.insertText(DateText(report.to), plain);
    cursor.insertBlock(spaced);
    cursor.insertText(ZeroOption + QStringLiteral(": "), bold);
    cursor.insertText(report.skipZero ? QStringLiteral("Sí") : QStringLiteral("No"), plain);

    const std::vector<ReportColumn> &columns = ReportColumns();
    const int rows = int(report.games->size());
    QTextTableFormat table;
    table.setHeaderRowCount(1); // repeated at the top of every page
    table.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    table.setBorder(1);
    table.setBorderBrush(Qt::black);
    table.setBorderCollapse(true);
    table.setCellSpacing(0);
    table.setTopMargin(8); // a block's own margin does not part it from a table
    table.setCellPadding(3);
    table.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    int totalWidth = 0;
    for (const ReportColumn &column : columns)
        totalWidth += column.width;
    QVector<QTextLength> widths;
    for (const ReportColumn &column : columns)
        widths << QTextLength(QTextLength::PercentageLength, 100.0 * column.width / totalWidth);
    table.setColumnWidthConstraints(widths);
    QTextTable *grid = cursor.insertTable(rows + 1, int(columns.size()), table);

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    QTextCharFormat header = bold;
    for (int c = 0; c < int(columns.size()); ++c) {
        QTextTableCell cell = grid->cellAt(0, c);
        QTextCharFormat shade = cell.format();
        shade.setBackground(QColor(0xE8, 0xE8, 0xE8));
        cell.setFormat(shade);
        QTextCursor at = cell.firstCursorPosition();
        at.setBlockFormat(centred);
        at.insertText(QString::fromLatin1(columns[c].title), header);
    }
    // Cell by cell from the table's start: each cell's position is the one
    // after the last, which keeps a year of games from being searched for.
    QTextCursor at = grid->cellAt(1, 0).firstCursorPosition();
    for (int r = 0; r < rows; ++r) {
        const FoundGame &game = (*report.games)[r];
        for (int c = 0; c < int(columns.size()); ++c) {
            at.setBlockFormat(right);
            at.insertText(CellText(game, columns[c]), plain);
            at.movePosition(QTextCursor::NextBlock);
        }
    }

    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat afterTable = spaced;
    afterTable.setTopMargin(10);
    cursor.insertBlock(afterTable);
    cursor.insertText(CountLabel + QLatin1Char(' '), bold);
    cursor.insertText(QString::number(report.count), plain);
    cursor.insertBlock(spaced);
    cursor.insertText(TotalLabel + QStringLiteral(": "), bold);
    cursor.insertText(FormatAmount(report.total), bold);
    cursor.insertBlock(afterTable);
    cursor.insertText(QStringLiteral("Emitido el %1 a las %2")
                          .arg(made.date().toString(DateFormat), made.time().toString(QStringLiteral("HH:mm"))),
                      plain);
    cursor.endEditBlock();
}

} // namespace

QString CashReportTitle()
{
    return QStringLiteral("Caja - Zovev Quelva");
}

const std::vector<ReportColumn> &ReportColumns()
{
    static const std::vector<ReportColumn> columns = {
        {"JUEGO", &FoundGame::id_ju, 80, ReportColumn::Plain},
        {"FECHA", &FoundGame::fec, 80, ReportColumn::Date},
        {"$ CAJA", &FoundGame::caja, 100, ReportColumn::Amount},
        {"$ RECAUD.", &FoundGame::trec, 100, ReportColumn::Amount},
        {"CARTONES", &FoundGame::cartones, 80, ReportColumn::Plain},
    };
    return columns;
}

QStringList ReportTitles()
{
    QStringList titles;
    for (const ReportColumn &column : ReportColumns())
        titles << QString::fromLatin1(column.title);
    return titles;
}

QString CellText(const FoundGame &game, const ReportColumn &column)
{
    const QVariant &value = game.*column.value;
    switch (column.kind) {
    case ReportColumn::Date:
        if (value.typeId() == QMetaType::QDate)
            return DateText(value.toDate());
        break;
    case ReportColumn::Amount: {
        double amount = 0;
        if (AsAmount(value, amount))
            return FormatAmount(amount);
        break;
    }
    case ReportColumn::Plain:
        break;
    }
    return value.toString();
}

QByteArray CashReportCsv(const CashReport &report, const QLocale &locale)
{
    const bool decimalComma = locale.decimalPoint() == QLatin1String(",");
    const QChar separator = decimalComma ? QLatin1Char(';') : QLatin1Char(',');
    const QChar decimalMark = decimalComma ? QLatin1Char(',') : QLatin1Char('.');

    QString out;
    AppendCsvRow(out, ReportTitles(), separator);
    for (const FoundGame &game : *report.games) {
        QStringList cells;
        for (const ReportColumn &column : ReportColumns())
            cells << CsvCell(game, column, decimalMark);
        AppendCsvRow(out, cells, separator);
    }
    QStringList last{CountLabel, QString::number(report.count), CsvAmount(report.total, decimalMark)};
    while (last.size() < int(ReportColumns().size()))
        last << QString();
    AppendCsvRow(out, last, separator);
    return QByteArrayLiteral("\xEF\xBB\xBF") + out.toUtf8();
}

bool PrintCashReport(const CashReport &report, const QDateTime &made, QPagedPaintDevice &device)
{
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    BuildDocument(document, report, made);

    QFont footerFont(QStringLiteral("DejaVu Sans"));
    footerFont.setPointSizeF(8);
    const qreal footer = QFontMetricsF(footerFont, &device).height() * 2;
    const QSizeF page(device.width(), device.height() - footer);
    document.setPageSize(page);

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const int pages = document.pageCount();
    for (int p = 0; p < pages; ++p) {
        if (p > 0 && !device.newPage())
            return false;
        painter.save();
        painter.translate(0, -p * page.height());
        document.drawContents(&painter, QRectF(0, p * page.height(), page.width(), page.height()));
        painter.restore();
        painter.setFont(footerFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, page.height(), page.width(), footer), Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages));
    }
    return painter.end();
}

} // namespace zq
