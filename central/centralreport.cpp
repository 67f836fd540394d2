/*
 * Reads the sums of the central store's games by hall and day, and gives them as CSV, as text for
 * a terminal or as a printed page. ReadCentralReport() first checks the dates, the role, the
 * store's version and the hall's name, then runs one grouped query whose rows, days and totals
 * alike, become the report's lines in the server's order. Amounts stay decimal text from the
 * server to the output, so no binary rounding touches them, and totals are the server's own. The
 * three writers work from the finished report without the database; what goes wrong while reading
 * is raised as CentralReportError.
 */
#include "central/centralreport.h"

#include "central/connection.h"
#include "central/sender.h"
#include "common/csv.h"
#include "common/outsidetext.h"

#include <QPagedPaintDevice>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTextDocument>

namespace zq {

// The exception keeps its text as UTF-8 bytes, and message() decodes them the same way, so accents
// survive the passage through std::runtime_error.
CentralReportError::CentralReportError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString CentralReportError::message() const
{
    return QString::fromStdString(what());
}

namespace {

// The order here is the order of the cells in Cells() and in CentralReportCsv(), and the number of
// titles sizes the widths in CentralReportText(). A column has to be added in all of them
// together, or figures stand under the wrong title.
const QStringList &Titles()
{
    static const QStringList titles{QStringLiteral("SALA"),      QStringLiteral("FECHA"),
                                    QStringLiteral("JUEGOS"),    QStringLiteral("CARTONES"),
                                    QStringLiteral("$ RECAUD."), QStringLiteral("$ LINEA"),
                                    QStringLiteral("$ ZOVEV"),   QStringLiteral("$ CAJA"),
                                    QStringLiteral("RECLAMOS"),  QStringLiteral("$ BOTE APORTE"),
                                    QStringLiteral("$ BOTE PAGO")};
    return titles;
}

// A sum the server gave ("1234.5", or null for none: no game had one) with
// two decimals. Anything else (a "NaN" kept before the store checked what it
// is sent) is never shown as a number.
QString Decimal(const QVariant &value)
{
    // Accepts plain digits with an optional sign and decimals: "1234.5" and "-3" pass, "NaN",
    // "1e5" and an empty text do not.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    // A sum over no values is null in SQL, and becomes "0" here and "0.00" at the end.
    QString text = value.isNull() ? QStringLiteral("0") : value.toString();
    if (!number.match(text).hasMatch())
        throw CentralReportError(QStringLiteral("La central dio una suma que no es un importe (%1): el informe no "
                                                "se hace")
                                     .arg(text.left(40)));
    // For "1234.5" the point is at 4, so the text is filled to 7 characters: "1234.50". Filling
    // does not cut, so a sum with more than two decimals keeps them.
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return text + QStringLiteral(".00");
    return text.leftJustified(point + 3, QLatin1Char('0'));
}

// "1234.50" as the operator reads it: the locale's separators, thousands grouped.
QString Amount(const QString &decimal, const QLocale &locale)
{
    // The text is split instead of converted to a floating number, so the cents come out exactly
    // as the server gave them. With a Spanish locale "12345.60" splits into 12345 and 60 and gives
    // "12.345,60".
    const QString whole = decimal.section(QLatin1Char('.'), 0, 0);
    const QString cents = decimal.section(QLatin1Char('.'), 1);
    QLocale grouping = locale;
    // A locale may be set to leave out the group separator; the flag is cleared on a copy, and the
    // caller's locale stays as it was.
    grouping.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString text = grouping.toString(whole.toLongLong());
    // The sign is lost when the whole part is zero: "-0.50" has "-0", which is the number 0 and
    // prints as "0". It is put back here.
    if (whole.startsWith(QLatin1Char('-')) && whole.toLongLong() == 0)
        text.prepend(QLatin1Char('-'));
    return text + locale.decimalPoint() + cents;
}

// The cells of a line as the operator reads them.
QStringList Cells(const CentralReportLine &line, const QLocale &locale)
{
    QString hall = line.hall, day;
    // A hall's total keeps the hall's name and has "Total" for a day; the total of all replaces
    // the name and leaves the day empty.
    switch (line.kind) {
    case CentralReportLine::Day:
        day = line.day.toString(QStringLiteral("dd/MM/yyyy"));
        break;
    case CentralReportLine::HallTotal:
        day = QStringLiteral("Total");
        break;
    case CentralReportLine::AllTotal:
        hall = QStringLiteral("TOTAL DE TODAS LAS SALAS");
        break;
    }
    return {hall,
            day,
            locale.toString(line.games),
            locale.toString(line.cards),
            Amount(line.collected, locale),
            Amount(line.linePrizes, locale),
            Amount(line.bingoPrizes, locale),
            Amount(line.houseShare, locale),
            locale.toString(line.claims),
            Amount(line.boteIn, locale),
            Amount(line.boteOut, locale)};
}

// `hall` is the hall's name as the page or the terminal shows outside text.
QString RangeText(const CentralReportRequest &request, const QString &hall)
{
    // Whether a hall was asked for is decided by the request, and `hall` serves just for showing
    // it. The single arg() call leaves a "%1" in a hall's name as it is.
    return QStringLiteral("Del %1 al %2 — %3")
        .arg(request.from.toString(QStringLiteral("dd/MM/yyyy")), request.to.toString(QStringLiteral("dd/MM/yyyy")),
             request.hall.isEmpty() ? QStringLiteral("todas las salas") : QStringLiteral("sala ") + hall);
}

} // namespace

// `nivel` has one bit per column left out of the grouping: 0 for a day, 1 for a hall's total (the
// date left out), 7 for the total of all. Grouping by role too keeps halls of the same name apart.
// Each lateral subquery yields exactly one row per game, so the joins do not multiply the games'
// sums. NULLS LAST puts each total after its lines, and the empty grouping set gives a total row
// even when no game matches. The places to bind are the first date, the last date and, with
// `oneHall`, the name; columns are read by position.
QString CentralReportSql(bool oneHall)
{
    // The claims are counted and the bote's rows summed per game, from the
    // games' own index: a year of one hall never reads the others' rows. A
    // game set aside (stored before the store checked what it is sent, and
    // breaking a rule) is left out, and counted apart (SetAsideSql).
    return QStringLiteral(
               "SELECT s.nombre, GROUPING(s.nombre, s.rol, j.fec) AS nivel, j.fec, count(*), "
               "sum(j.cartones), sum(j.trec), sum(j.linea), sum(j.zovev), sum(j.caja), sum(r.n), "
               "sum(b.aporte), sum(b.pago) "
               "FROM juegos j JOIN salas s ON s.rol = j.sala "
               "LEFT JOIN LATERAL (SELECT count(*) AS n FROM reclamos c "
               "WHERE c.sala = j.sala AND c.origen = j.origen AND c.id_ju = j.id_ju) r ON true "
               "LEFT JOIN LATERAL (SELECT sum(m.importe) FILTER (WHERE m.tipo = 'APORTE') AS aporte, "
               "-sum(m.importe) FILTER (WHERE m.tipo = 'PAGO') AS pago FROM bote_movimientos m "
               "WHERE m.sala = j.sala AND m.origen = j.origen AND m.id_ju = j.id_ju) b ON true "
               "WHERE j.fec BETWEEN CAST(? AS date) AND CAST(? AS date)%1 "
               "AND NOT EXISTS (SELECT 1 FROM juegos_apartados a "
               "WHERE a.sala = j.sala AND a.origen = j.origen AND a.id_ju = j.id_ju) "
               "GROUP BY GROUPING SETS ((s.nombre, s.rol, j.fec), (s.nombre, s.rol), ()) "
               "ORDER BY s.nombre NULLS LAST, s.rol NULLS LAST, j.fec NULLS LAST")
        .arg(oneHall ? QStringLiteral(" AND s.nombre = ?") : QString());
}

namespace {

// The games of the dates (and hall) asked for that the report leaves out.
QString SetAsideSql(bool oneHall)
{
    // Joined to the games because the date asked for is theirs. The places to bind come in the
    // same order as in CentralReportSql().
    return QStringLiteral("SELECT count(*) FROM juegos_apartados a "
                          "JOIN juegos j ON j.sala = a.sala AND j.origen = a.origen AND j.id_ju = a.id_ju "
                          "JOIN salas s ON s.rol = j.sala "
                          "WHERE j.fec BETWEEN CAST(? AS date) AND CAST(? AS date)%1")
        .arg(oneHall ? QStringLiteral(" AND s.nombre = ?") : QString());
}

} // namespace

CentralReport ReadCentralReport(QSqlDatabase &db, const CentralReportRequest &request)
{
    // Checked before the server is asked, since an invalid date would turn into an empty text that
    // the query's cast refuses.
    if (!request.from.isValid() || !request.to.isValid())
        throw CentralReportError(QStringLiteral("Las fechas del informe no son válidas"));
    const bool oneHall = !request.hall.isEmpty();
    QSqlQuery query(db);
    // Under a hall's role the report would show nothing of the chain (and a
    // hall reads no table at all): it is refused, saying why, rather than
    // headed "todas las salas" over what the role happens to see. A
    // superuser is a member of every role for pg_has_role, and no hall.
    if (!query.exec(QStringLiteral("SELECT current_user, pg_has_role('zq_sala', 'MEMBER') "
                                   "AND current_setting('is_superuser') <> 'on', "
                                   "has_table_privilege('juegos', 'SELECT') AND has_table_privilege('salas', 'SELECT') "
                                   "AND has_table_privilege('reclamos', 'SELECT')"))
        || !query.next())
        throw CentralReportError(QStringLiteral("No se pudo leer la central: %1").arg(ServerWords(query.lastError())));
    const QString role = query.value(0).toString();
    // Tested before the privileges below, so a hall's role gets the explanation meant for it and
    // not the general one about reading.
    if (query.value(1).toBool())
        throw CentralReportError(QStringLiteral("El rol %1 es el de una sala, que solo envía sus juegos: el informe de la "
                                                "central se hace con el rol de la oficina (zq_informe)")
                                     .arg(role));
    if (!query.value(2).toBool())
        throw CentralReportError(QStringLiteral("El rol %1 no puede leer los juegos de la central: el informe se hace con "
                                                "el rol de la oficina (zq_informe)")
                                     .arg(role));
    // Ends the result so that the same query object can run the next statement.
    query.finish();
    if (!query.exec(QStringLiteral("SELECT version FROM esquema")) || !query.next())
        throw CentralReportError(QStringLiteral("La base de datos no es una central de Zovev Quelva, o este rol no puede "
                                                "leerla: %1")
                                     .arg(ServerWords(query.lastError())));
    // The version has to be equal: a newer store is refused as well as an older one, because the
    // queries below name its tables and columns.
    if (query.value(0).toInt() != CentralStoreVersion)
        throw CentralReportError(QStringLiteral("La central es de la versión %1 y este programa lee la %2: una central "
                                                "anterior se pone al día con assets/central/upgrade-1-2.sql (la de la "
                                                "versión 1), upgrade-2-3.sql (la de la 2) y upgrade-3-4.sql")
                                     .arg(query.value(0).toInt())
                                     .arg(CentralStoreVersion));
    query.finish();
    // Without this, a misspelt name would match no game and give a report with a total of zeros,
    // which reads like a hall that did not play.
    if (oneHall) {
        query.prepare(QStringLiteral("SELECT 1 FROM salas WHERE nombre = ?"));
        query.addBindValue(request.hall);
        if (!query.exec())
            throw CentralReportError(QStringLiteral("No se pudo leer la central: %1").arg(ServerWords(query.lastError())));
        if (!query.next())
            throw CentralReportError(QStringLiteral("No hay ninguna sala llamada \"%1\" en la central").arg(request.hall));
        query.finish();
    }
    // The rows are read once and in order, so the result need not be kept for going back.
    query.setForwardOnly(true);
    // Set before the query runs, so the sums arrive as text with all their digits. As doubles they
    // could carry rounding, or an exponent that Decimal() refuses.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.prepare(CentralReportSql(oneHall)))
        throw CentralReportError(QStringLiteral("No se pudo leer la central: %1").arg(ServerWords(query.lastError())));
    // Bound in the order of the question marks; the hall's name comes last, and only when the text
    // was built with its condition.
    query.addBindValue(request.from.toString(Qt::ISODate));
    query.addBindValue(request.to.toString(Qt::ISODate));
    if (oneHall)
        query.addBindValue(request.hall);
    if (!query.exec())
        throw CentralReportError(QStringLiteral("No se pudo leer la central: %1").arg(ServerWords(query.lastError())));
    CentralReport report;
    while (query.next()) {
        CentralReportLine line;
        // See `nivel` in CentralReportSql(): 0 is a day, 1 a hall's total, and the remaining value
        // is the total of all.
        const int level = query.value(1).toInt();
        line.kind = level == 0 ? CentralReportLine::Day
                               : level == 1 ? CentralReportLine::HallTotal : CentralReportLine::AllTotal;
        line.hall = query.value(0).toString();
        // The date is null in a total's row and gives an invalid QDate; Cells() does not show it
        // for those kinds.
        line.day = query.value(2).toDate();
        line.games = query.value(3).toLongLong();
        line.cards = query.value(4).toLongLong();
        // A sum that is no amount raises here and the whole report is dropped, so no partial one
        // reaches the caller.
        line.collected = Decimal(query.value(5));
        line.linePrizes = Decimal(query.value(6));
        line.bingoPrizes = Decimal(query.value(7));
        line.houseShare = Decimal(query.value(8));
        line.claims = query.value(9).toLongLong();
        line.boteIn = Decimal(query.value(10));
        line.boteOut = Decimal(query.value(11));
        report << line;
    }
    // next() gives false both at the end and on an error. Without this test a connection lost
    // halfway would pass for a shorter report.
    if (query.lastError().isValid())
        throw CentralReportError(QStringLiteral("No se pudo leer la central: %1").arg(ServerWords(query.lastError())));
    query.finish();

    if (!query.prepare(SetAsideSql(oneHall)))
        throw CentralReportError(QStringLiteral("No se pudo leer la central: %1").arg(ServerWords(query.lastError())));
    query.addBindValue(request.from.toString(Qt::ISODate));
    query.addBindValue(request.to.toString(Qt::ISODate));
    if (oneHall)
        query.addBindValue(request.hall);
    if (!query.exec() || !query.next())
        throw CentralReportError(QStringLiteral("No se pudo leer la central: %1").arg(ServerWords(query.lastError())));
    // Kept on the total of all and on no other line, so that adding up the lines in
    // CentralReportSetAsideNote() counts each game once.
    for (CentralReportLine &line : report)
        if (line.kind == CentralReportLine::AllTotal)
            line.setAside = query.value(0).toLongLong();
    return report;
}

QString CentralReportSetAsideNote(const CentralReport &report)
{
    qint64 setAside = 0;
    for (const CentralReportLine &line : report)
        setAside += line.setAside;
    // Empty means there is nothing to warn of, and the callers then leave out the whole paragraph.
    if (setAside == 0)
        return QString();
    // The sentence has no final stop, as the callers add it. With 1 it begins "1 juego de estas
    // fechas no se cuenta", with 3 "3 juegos de estas fechas no se cuentan".
    return QStringLiteral("%1 de estas fechas no %2: la central %3 antes de comprobar lo que recibe y no %4 sus "
                          "reglas (la tabla juegos_apartados dice por qué)")
        .arg(setAside == 1 ? QStringLiteral("1 juego") : QStringLiteral("%1 juegos").arg(setAside),
             setAside == 1 ? QStringLiteral("se cuenta") : QStringLiteral("se cuentan"),
             setAside == 1 ? QStringLiteral("lo guardó") : QStringLiteral("los guardó"),
             setAside == 1 ? QStringLiteral("cumple") : QStringLiteral("cumplen"));
}

QByteArray CentralReportCsv(const CentralReport &report, const QLocale &locale)
{
    const QChar separator = CsvSeparator(locale);
    // The decimal mark follows from the separator and not directly from the locale, so the two are
    // settled together.
    const QChar decimalMark = CsvDecimalMark(separator);
    // Takes its text by value, so the report is not altered. No thousands are grouped here: with a
    // comma as the mark, "1234.50" becomes "1234,50".
    const auto amount = [decimalMark](QString decimal) { return decimal.replace(QLatin1Char('.'), decimalMark); };
    QString out;
    AppendCsvRow(out, Titles(), separator);
    for (const CentralReportLine &line : report) {
        // Totals are left out, so adding up a column in a spreadsheet does not count the same
        // games two or three times. The count of games set aside is not written either.
        if (line.kind != CentralReportLine::Day)
            continue;
        // The hall's name is the office's text: made safe for a spreadsheet.
        AppendCsvRow(out,
                     QList<CsvCell>{line.hall, line.day.toString(Qt::ISODate), CsvCell::fromNumber(QString::number(line.games)),
                                    CsvCell::fromNumber(QString::number(line.cards)), CsvCell::fromNumber(amount(line.collected)),
                                    CsvCell::fromNumber(amount(line.linePrizes)), CsvCell::fromNumber(amount(line.bingoPrizes)),
                                    CsvCell::fromNumber(amount(line.houseShare)), CsvCell::fromNumber(QString::number(line.claims)), CsvCell::fromNumber(amount(line.boteIn)),
                                    CsvCell::fromNumber(amount(line.boteOut))},
                     separator);
    }
    return CsvBytes(out);
}

QString CentralReportText(const CentralReport &report, const CentralReportRequest &request, const QLocale &locale)
{
    // The halls' names are the halls' own text: nothing in them may move the
    // terminal's cursor or turn the line around.
    QVector<QStringList> rows{Titles()};
    for (const CentralReportLine &line : report) {
        QStringList cells = Cells(line, locale);
        // Done before the widths are measured, as the name with its controls made visible may be
        // longer than the original.
        cells[0] = VisibleControls(cells[0]);
        rows << cells;
    }
    // The titles are the first of the rows, so a column is at least as wide as its title.
    QVector<int> widths(Titles().size(), 0);
    for (const QStringList &cells : rows)
        for (int c = 0; c < cells.size(); ++c)
            widths[c] = std::max(widths[c], int(cells[c].size()));
    QString out = QStringLiteral("Informe de la central — %1\n\n").arg(RangeText(request, VisibleControls(request.hall)));
    for (const QStringList &cells : rows) {
        QStringList padded;
        // The hall and the day are aligned to the left, and the figures to the right so that their
        // decimals fall under each other.
        for (int c = 0; c < cells.size(); ++c)
            padded << (c < 2 ? cells[c].leftJustified(widths[c]) : cells[c].rightJustified(widths[c]));
        out += padded.join(QStringLiteral("  ")).trimmed() + QLatin1Char('\n');
    }
    const QString note = CentralReportSetAsideNote(report);
    if (!note.isEmpty())
        out += QStringLiteral("\nAtención: %1.\n").arg(note);
    return out;
}

bool PrintCentralReport(const CentralReport &report, const CentralReportRequest &request, const QDateTime &made,
                        QPagedPaintDevice &device)
{
    // The program's default locale, as this writer takes none from its caller.
    const QLocale locale;
    // The name is isolated first and escaped afterwards, so a "<" or "&" in it shows as itself and
    // does not become part of the page's markup.
    QString html = QStringLiteral("<h2>Informe de la central</h2><p>%1</p>"
                                  "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>")
                       .arg(RangeText(request, Isolated(request.hall)).toHtmlEscaped());
    for (const QString &title : Titles())
        html += QStringLiteral("<th>%1</th>").arg(title.toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (const CentralReportLine &line : report) {
        const bool total = line.kind != CentralReportLine::Day;
        html += QStringLiteral("<tr>");
        QStringList cells = Cells(line, locale);
        // Isolated keeps the direction of a hall's name from reaching the cells beside it; the
        // escaping follows with the other cells below.
        cells[0] = Isolated(cells[0]);
        for (int c = 0; c < cells.size(); ++c) {
            // The cell is escaped before the bold tags go round it; the other way about, the tags
            // themselves would be printed.
            const QString text = total ? QStringLiteral("<b>%1</b>").arg(cells[c].toHtmlEscaped()) : cells[c].toHtmlEscaped();
            html += QStringLiteral("<td align=\"%1\">%2</td>").arg(c < 2 ? QStringLiteral("left") : QStringLiteral("right"), text);
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    const QString note = CentralReportSetAsideNote(report);
    if (!note.isEmpty())
        html += QStringLiteral("<p><b>Atención: %1.</b></p>").arg(note.toHtmlEscaped());
    html += QStringLiteral("<p>Hecho el %1</p>").arg(made.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    // Small type, as eleven columns share the width of the page.
    font.setPointSizeF(8);
    document.setDefaultFont(font);
    document.setHtml(html);
    // A device without a valid page layout gives false and nothing is drawn on it.
    if (!device.pageLayout().isValid())
        return false;
    document.print(&device);
    // True means the document was handed to the device: print() returns nothing that could tell
    // more.
    return true;
}

} // namespace zq
