#include "report/cashreport.h"

#include "common/csv.h"
#include "common/outsidetext.h"
#include "common/pagedprint.h"
#include "evening/cents.h"
#include "game/money.h"
#include "store/gamestore.h"
#include "widgets/themerenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace zq {

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");

QString DateText(const QDate &date)
{
    return date.toString(DateFormat);
}

// A cell as an amount in whole cents: straight from the row where it holds
// one; a number or a text that reads as one (only a store edited by hand
// holds those in an amount's place) rounded to the cent once.
bool AsCents(const FoundGame &game, FoundGame::Field field, Cents &cents)
{
    switch (game.kind(field)) {
    case FoundGame::Amount:
        cents = game.cents(field);
        return true;
    case FoundGame::Real:
        cents = evening::ToCents(game.real(field));
        return true;
    case FoundGame::Integer:
        cents = evening::ToCents(double(game.integer(field)));
        return true;
    case FoundGame::Null:
        return false;
    default:
        break;
    }
    const QVariant value = game.value(field);
    bool ok = false;
    const double amount = value.toDouble(&ok);
    if (value.isNull() || !ok)
        return false;
    cents = evening::ToCents(amount);
    return true;
}

// An amount for a spreadsheet: no thousands separator, two decimals, written
// from its cents.
QString CsvAmount(Cents cents, QChar decimalMark)
{
    const Cents whole = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2%3%4")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole / 100)
        .arg(decimalMark)
        .arg(whole % 100, 2, 10, QLatin1Char('0'));
}

// Amounts and counts are numbers for the spreadsheet; anything else, or a
// value a store edited by hand holds in their place, is text made safe.
CsvCell CsvGameCell(const FoundGame &game, const ReportColumn &column, QChar decimalMark)
{
    if (column.kind == ReportColumn::Amount) {
        Cents cents = 0;
        if (AsCents(game, column.field, cents))
            return CsvCell::fromNumber(CsvAmount(cents, decimalMark));
        return CsvCell::fromNumber(game.value(column.field).toString());
    }
    if (column.kind == ReportColumn::Date && game.kind(column.field) == FoundGame::Date)
        return CsvCell(GameStore::dateText(QDate::fromJulianDay(game.integer(column.field))));
    if (column.kind == ReportColumn::Count)
        return CsvCell::fromNumber(CellText(game, column));
    return CsvCell(CellText(game, column));
}

QStringList Titles(const std::vector<ReportColumn> &columns)
{
    QStringList titles;
    for (const ReportColumn &column : columns)
        titles << QString::fromLatin1(column.title);
    return titles;
}

// What a run of games adds up to, column by column: amounts in whole cents,
// so that a year of games sums to the cent; cells that are not numbers (only
// a store edited by hand holds them) add nothing.
class ColumnSums
{
public:
    explicit ColumnSums(const std::vector<ReportColumn> &columns) : m_columns(columns), m_sums(columns.size(), 0) {}

    void clear() { std::fill(m_sums.begin(), m_sums.end(), 0); }

    void add(const FoundGame &game)
    {
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const FoundGame::Field field = m_columns[c].field;
            if (m_columns[c].kind == ReportColumn::Amount) {
                Cents cents = 0;
                if (AsCents(game, field, cents))
                    m_sums[c] += cents;
            } else if (m_columns[c].kind == ReportColumn::Count) {
                if (game.kind(field) == FoundGame::Integer) {
                    m_sums[c] += game.integer(field);
                    continue;
                }
                const QVariant value = game.value(field);
                bool ok = false;
                const qlonglong count = value.toLongLong(&ok);
                if (ok && !value.isNull())
                    m_sums[c] += count;
            }
        }
    }

    // The sum under column `c`, empty where the column is not summed.
    QString text(size_t c) const
    {
        switch (m_columns[c].kind) {
        case ReportColumn::Amount:
            return FormatAmount(evening::ToAmount(m_sums[c]));
        case ReportColumn::Count:
            return QString::number(m_sums[c]);
        default:
            return QString();
        }
    }

private:
    const std::vector<ReportColumn> &m_columns;
    std::vector<qint64> m_sums; // cents under the amounts, a count under the cards
};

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
    QTextCharFormat hall = bold;
    hall.setFontPointSize(16);
    QTextCharFormat title = bold;
    title.setFontPointSize(12);

    QTextBlockFormat spaced;
    spaced.setBottomMargin(4);

    QTextCursor cursor(&document);
    // One edit: the layout follows once at the end, not after every cell.
    cursor.beginEditBlock();
    cursor.setBlockFormat(spaced);
    cursor.insertText(Isolated(report.hall), hall);
    QTextBlockFormat heading = spaced;
    heading.setBottomMargin(12);
    cursor.insertBlock(heading);
    cursor.insertText(CashReportTitle(), title);

    cursor.insertBlock(spaced);
    cursor.insertText(QStringLiteral("Fecha Desde: "), bold);
    cursor.insertText(DateText(report.from), plain);
    cursor.insertText(QStringLiteral("      Fecha Hasta: "), bold);
    cursor.insertText(DateText(report.to), plain);
    cursor.insertBlock(spaced);
    cursor.insertText(ZeroOption + QStringLiteral(": "), bold);
    cursor.insertText(report.skipZero ? QStringLiteral("Sí") : QStringLiteral("No"), plain);

    const std::vector<ReportColumn> &columns = ExportColumns();
    const int width = int(columns.size());
    const FoundGames &games = *report.games;
    // The games come newest first, so the games of a day are together. Each
    // day gets a subtotal when there are several.
    const ReportColumn &dayColumn = columns[1];
    const auto day = [&](int r) { return CellText(games[r], dayColumn); };
    bool severalDays = false;
    for (int r = 1; r < int(games.size()) && !severalDays; ++r)
        severalDays = day(r) != day(0);
    int subtotals = 0;
    for (int r = 0; severalDays && r < int(games.size()); ++r)
        subtotals += r + 1 == int(games.size()) || day(r + 1) != day(r);

    QTextTableFormat table;
    table.setHeaderRowCount(1); // repeated at the top of every page
    table.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    table.setBorder(1);
    // The paper's colours are the built-in theme's: a hall's theme is made
    // for its screens, and a dark one must not make the printed rules vanish.
    const ThemeRenderer paper;
    table.setBorderBrush(paper.colour(swatch::PaperRule));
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
    QTextTable *grid = cursor.insertTable(int(games.size()) + subtotals + 2, width, table);

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    const QColor shade = paper.colour(swatch::PaperShade);
    const auto shadeRow = [&](int row) {
        for (int c = 0; c < width; ++c) {
            QTextTableCell cell = grid->cellAt(row, c);
            QTextCharFormat format = cell.format();
            format.setBackground(shade);
            cell.setFormat(format);
        }
    };
    shadeRow(0);
    for (int c = 0; c < width; ++c) {
        QTextCursor at = grid->cellAt(0, c).firstCursorPosition();
        at.setBlockFormat(centred);
        at.insertText(QString::fromLatin1(columns[c].title), bold);
    }

    // Cell by cell from the table's start: each cell's position is the one
    // after the last, which keeps a year of games from being searched for.
    QTextCursor at = grid->cellAt(1, 0).firstCursorPosition();
    int row = 1;
    // A row of sums under a label that spans the game and date columns.
    const auto sumRow = [&](const QString &label, const ColumnSums &sums) {
        grid->mergeCells(row, 0, 1, 2);
        at.setBlockFormat(right);
        at.insertText(label, bold);
        for (int c = 2; c < width; ++c) {
            at.movePosition(QTextCursor::NextBlock);
            at.setBlockFormat(right);
            at.insertText(sums.text(size_t(c)), bold);
        }
        at.movePosition(QTextCursor::NextBlock);
        ++row;
    };
    ColumnSums total(columns);
    ColumnSums ofTheDay(columns);
    for (int r = 0; r < int(games.size()); ++r) {
        const FoundGame &game = games[r];
        for (int c = 0; c < width; ++c) {
            at.setBlockFormat(right);
            at.insertText(CellText(game, columns[c]), plain);
            at.movePosition(QTextCursor::NextBlock);
        }
        ++row;
        total.add(game);
        ofTheDay.add(game);
        if (severalDays && (r + 1 == int(games.size()) || day(r + 1) != day(r))) {
            sumRow(QStringLiteral("Subtotal ") + day(r), ofTheDay);
            ofTheDay.clear();
        }
    }
    shadeRow(row);
    sumRow(QStringLiteral("TOTAL"), total);

    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat afterTable = spaced;
    afterTable.setTopMargin(10);
    cursor.insertBlock(afterTable);
    cursor.insertText(CountLabel + QLatin1Char(' '), bold);
    cursor.insertText(QString::number(report.count), plain);
    cursor.insertBlock(spaced);
    cursor.insertText(TotalLabel + QStringLiteral(": "), bold);
    cursor.insertText(FormatAmount(evening::ToAmount(report.total)), bold);
    cursor.insertBlock(afterTable);
    cursor.insertText(QStringLiteral("Emitido el %1 a las %2")
                          .arg(made.date().toString(DateFormat), made.time().toString(QStringLiteral("HH:mm"))),
                      plain);
    // Room to sign above the line, and the signer's name in letters beside it.
    QTextBlockFormat signature = spaced;
    signature.setTopMargin(48);
    cursor.insertBlock(signature);
    const QString line(32, QLatin1Char('_'));
    cursor.insertText(QStringLiteral("Firma: ") + line + QStringLiteral("      Aclaración: ") + line, plain);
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
        {"JUEGO", FoundGame::Id, 80, ReportColumn::Plain},
        {"FECHA", FoundGame::Day, 80, ReportColumn::Date},
        {"$ CAJA", FoundGame::HouseShare, 100, ReportColumn::Amount},
        {"$ RECAUD.", FoundGame::Takings, 100, ReportColumn::Amount},
        {"CARTONES", FoundGame::Cards, 80, ReportColumn::Count},
        // The bote's part, after the columns the window always showed.
        {"$ BOTE APORTE", FoundGame::BoteContribution, 100, ReportColumn::Amount},
        {"$ BOTE PAGO", FoundGame::BotePayout, 100, ReportColumn::Amount},
    };
    return columns;
}

const std::vector<ReportColumn> &ExportColumns()
{
    // Shares of the page's width that keep a date, a day's subtotal label,
    // "CARTONES" and the longest word of each title whole on A4 portrait.
    static const std::vector<ReportColumn> columns = {
        {"JUEGO", FoundGame::Id, 80, ReportColumn::Plain},
        {"FECHA", FoundGame::Day, 145, ReportColumn::Date},
        {"$ CAJA", FoundGame::HouseShare, 100, ReportColumn::Amount},
        {"$ RECAUD.", FoundGame::Takings, 125, ReportColumn::Amount},
        {"CARTONES", FoundGame::Cards, 125, ReportColumn::Count},
        {"$ LINEA", FoundGame::LinePrize, 100, ReportColumn::Amount},
        {"$ ZOVEV", FoundGame::BingoPrize, 105, ReportColumn::Amount},
        // The bote's part last, so that the columns a hall's spreadsheet
        // already reads keep their places.
        {"$ BOTE APORTE", FoundGame::BoteContribution, 110, ReportColumn::Amount},
        {"$ BOTE PAGO", FoundGame::BotePayout, 110, ReportColumn::Amount},
    };
    return columns;
}

QString CellText(const FoundGame &game, const ReportColumn &column)
{
    const FoundGame::Field field = column.field;
    switch (column.kind) {
    case ReportColumn::Date:
        if (game.kind(field) == FoundGame::Date)
            return DateText(QDate::fromJulianDay(game.integer(field)));
        break;
    case ReportColumn::Amount: {
        Cents cents = 0;
        if (AsCents(game, field, cents))
            return FormatAmount(evening::ToAmount(cents));
        break;
    }
    case ReportColumn::Plain:
    case ReportColumn::Count:
        if (game.kind(field) == FoundGame::Integer)
            return QString::number(game.integer(field));
        break;
    }
    return game.value(field).toString();
}

QByteArray CashReportCsv(const CashReport &report, const QLocale &locale)
{
    const QChar separator = CsvSeparator(locale);
    const QChar decimalMark = CsvDecimalMark(separator);

    const std::vector<ReportColumn> &columns = ExportColumns();
    QString out;
    AppendCsvRow(out, Titles(columns), separator);
    for (const FoundGame &game : *report.games) {
        QList<CsvCell> cells;
        for (const ReportColumn &column : columns)
            cells << CsvGameCell(game, column, decimalMark);
        AppendCsvRow(out, cells, separator);
    }
    return CsvBytes(out);
}

QStringList ClaimTitles()
{
    return {QStringLiteral("JUEGO"),    QStringLiteral("MOMENTO"),   QStringLiteral("TIPO"),
            QStringLiteral("BOLAS"),    QStringLiteral("TECLEADO"),  QStringLiteral("CARTÓN"),
            QStringLiteral("VEREDICTO"), QStringLiteral("RESPUESTA"), QStringLiteral("PAGADO"),
            QStringLiteral("IMPORTE")};
}

QStringList ClaimCells(const ClaimRecord &claim)
{
    const QString card = claim.serie == 0 ? QString()
                                          : QStringLiteral("%1-%2").arg(claim.serie).arg(claim.carton, 6, 10,
                                                                                           QLatin1Char('0'));
    const QString answer = !claim.answered ? QStringLiteral("sin respuesta")
                           : claim.respuesta ? QStringLiteral("SI")
                                             : QStringLiteral("NO");
    // Rows kept before the log said what was paid say nothing of it.
    const QString paid = !claim.pagadoKnown ? QString() : claim.pagado ? QStringLiteral("SI") : QStringLiteral("NO");
    const QString share = claim.importeKnown ? FormatAmount(evening::ToAmount(claim.importe)) : QString();
    return {claim.game == 0 ? QString() : QString::number(claim.game),
            claim.momento.toString(DateFormat + QStringLiteral(" HH:mm:ss")),
            claim.tipo,
            QString::number(claim.bolas),
            Isolated(claim.tecleado), // as typed: the outside's text
            card,
            claim.veredicto,
            answer,
            paid,
            share};
}

QByteArray ClaimsCsv(const ClaimRecords &claims, const QLocale &locale)
{
    const QChar separator = CsvSeparator(locale);
    const QChar decimalMark = CsvDecimalMark(separator);
    QString out;
    AppendCsvRow(out, ClaimTitles(), separator);
    for (const ClaimRecord &claim : claims) {
        // The moment in ISO form, which every spreadsheet reads the same.
        const QStringList texts = ClaimCells(claim);
        QList<CsvCell> cells(texts.cbegin(), texts.cend());
        cells[1] = CsvCell(claim.momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        cells[0] = CsvCell::fromNumber(texts[0]);
        cells[3] = CsvCell::fromNumber(texts[3]);
        if (claim.importeKnown)
            cells[ClaimShareColumn] = CsvCell::fromNumber(CsvAmount(claim.importe, decimalMark));
        AppendCsvRow(out, cells, separator);
    }
    return CsvBytes(out);
}

bool PrintCashReport(const CashReport &report, const QDateTime &made, QPagedPaintDevice &device)
{
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    BuildDocument(document, report, made);
    return PrintPages(document, device,
                      [](int page, int pages) { return QStringLiteral("Página %1 de %2").arg(page).arg(pages); });
}

} // namespace zq
