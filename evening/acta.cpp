/*
 * Turns the record of one bingo session into two documents: rows of CSV for a spreadsheet, and
 * HTML that QTextDocument lays out for paper. Both run through the same sections in the same order
 * (head, games, prizes, incidents, totals, signatures) and take their sale texts, times, paid
 * cards, incident words and sums from the same helpers, so a change in a helper shows in both.
 * Titles and cells are written out separately for each document, so a new column has to be added
 * to both, in its title row and in its data row. The acta is read and never altered, and its sums
 * are worked out afresh for each document.
 */
#include "evening/acta.h"

#include "common/csv.h"
#include "common/outsidetext.h"
#include "common/pagedprint.h"
#include "game/money.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPagedPaintDevice>
#include <QTextDocument>

namespace zq::evening {

namespace {

// The prize words printed beside each paid card, on paper and in the CSV. PaidCard keeps
// references to them, so they must live as long as the program does, not be temporaries.
const QString Line = QStringLiteral("LINEA");
const QString Bingo = QStringLiteral("ZOVEV");
const QString Bote = QStringLiteral("BOTE");
const QString OperatorTitle = QStringLiteral("Operador");
const QString ManagerTitle = QStringLiteral("Encargado de la sala");

// One text for all the ranges, since a game has a single cell for its sales: series 7 from 1 to
// 200 and series 8 from 1 to 50 give "Serie 7: 1 a 200, Serie 8: 1 a 50". A game without an
// entered sale gives an empty text.
QString SaleText(const CardSale &sale)
{
    QStringList ranges;
    for (const CardRange &range : sale)
        ranges << QStringLiteral("Serie %1: %2 a %3").arg(range.series).arg(range.first).arg(range.last);
    return ranges.join(QStringLiteral(", "));
}

// A null moment, such as the closing of a session still open, gives an empty cell. Seconds are
// dropped; the incidents, which need them, format their own time.
QString TimeText(const QDateTime &moment)
{
    return moment.isValid() ? moment.toString(QStringLiteral("HH:mm")) : QString();
}

// What the incident says beyond its kind: a claim's prize, card and verdict,
// its amount, then the words. The card as typed and the words are the
// outside's: each is set apart for its direction.
QString IncidentDetail(const ActaIncident &incident, const QLocale &locale)
{
    QStringList parts;
    // Card and verdict are looked at inside this branch, so an incident without a claim shows
    // neither. A full claim reads "LINEA 7-001234: NO VALIDO".
    if (!incident.claim.isEmpty()) {
        QString claim = incident.claim;
        if (!incident.card.isEmpty())
            claim += QStringLiteral(" ") + Isolated(incident.card);
        if (!incident.verdict.isEmpty())
            claim += QStringLiteral(": ") + incident.verdict;
        parts << claim;
    }
    // Tests whether there is an amount, not its value: an amount of 0 is still shown.
    if (incident.amount)
        parts << FormatAmount(ToAmount(*incident.amount), locale);
    if (!incident.detail.isEmpty())
        parts << Isolated(incident.detail);
    return parts.join(QStringLiteral(" — "));
}

// The prizes of a game card by card, as (prize, card, share).
struct PaidCard
{
    // References, not copies: a PaidCard is valid while the game it was made from and the prize
    // constants are. Both callers use the list inside a loop over the acta's own games, which
    // outlives it.
    const QString &prize;
    const ActaWinner &winner;
};
// Line first, then bingo, then bote. A card in both the bingo and the bote lists gets two rows,
// one for each share, so the amounts under a prize word add up to what its winners were given.
QVector<PaidCard> PaidCards(const ActaGame &game)
{
    QVector<PaidCard> paid;
    for (const ActaWinner &winner : game.lineWinners)
        paid.append({Line, winner});
    for (const ActaWinner &winner : game.bingoWinners)
        paid.append({Bingo, winner});
    for (const ActaWinner &winner : game.boteWinners)
        paid.append({Bote, winner});
    return paid;
}

// Gathers the CSV's rows with one separator and one decimal mark, both settled from the locale at
// construction, so that amounts cannot clash with the separator between cells.
class CsvWriter
{
public:
    explicit CsvWriter(const QLocale &locale)
        : m_separator(CsvSeparator(locale)), m_mark(CsvDecimalMark(m_separator))
    {
    }
    void row(const QList<CsvCell> &cells)
    {
        QString text;
        AppendCsvRow(text, cells, m_separator);
        // AppendCsvRow ends the row with a line break, which lines() must not carry; ActaCsv puts
        // it back after each line.
        text.chop(2); // CR LF
        m_lines << text;
    }
    // QString::number writes a point whatever the locale and does not group thousands, so
    // replacing that one point is enough: 123450 cents become "1234.50", then "1234,50" where the
    // mark is a comma.
    CsvCell amount(Cents cents) const
    {
        QString text = QString::number(ToAmount(cents), 'f', 2);
        text.replace(QLatin1Char('.'), m_mark);
        return CsvCell::fromNumber(text);
    }
    static CsvCell number(qint64 value) { return CsvCell::fromNumber(QString::number(value)); }
    QStringList lines() const { return m_lines; }

private:
    // Must stay declared before m_mark: members are initialised in the order of declaration, and
    // m_mark is worked out from this one.
    QChar m_separator;
    QChar m_mark;
    QStringList m_lines;
};

// Without this, a "<" or "&" in a name would be read as markup by setHtml and could swallow the
// text after it.
QString Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// A text from outside, escaped and set apart for its direction.
QString Outside(const QString &text)
{
    return Escaped(Isolated(text));
}

// A cell of outside text.
QString OutsideCell(const QString &text)
{
    return QStringLiteral("<td>") + Outside(text) + QStringLiteral("</td>");
}

// `number` sets the alignment and nothing else; the caller passes the figure already formatted.
// The text is escaped but not isolated, so outside texts go through OutsideCell, or are isolated
// beforehand.
QString Cell(const QString &text, bool number = false)
{
    return (number ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) + Escaped(text) +
           QStringLiteral("</td>");
}

// Takes one title per column, in the order in which the rows below add their cells; nothing checks
// that the two agree.
QString HeadRow(const QStringList &titles)
{
    // In the table's head: repeated at the top of every page it runs over.
    QString row = QStringLiteral("<thead><tr>");
    for (const QString &title : titles)
        row += QStringLiteral("<th bgcolor=\"#e0e0e0\">") + Escaped(title) + QStringLiteral("</th>");
    return row + QStringLiteral("</tr></thead>");
}

// Leaves the table open: whoever uses it adds the head, the rows and the closing tag.
const QString TableStart =
    QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" style=\"border-collapse: collapse\">");

// Builds the whole page as one string, section by section. Titles are fixed words, while each
// value goes in through Cell, OutsideCell or Outside, or is a number or a date.
QString ActaHtml(const Acta &acta, const QLocale &locale)
{
    const auto money = [&](Cents cents) { return FormatAmount(ToAmount(cents), locale); };
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral("<p style=\"font-size: 16pt\"><b>%1</b></p>").arg(Outside(acta.hall));
    html += QStringLiteral("<p style=\"font-size: 13pt\"><b>Acta de la sesión %1</b></p>").arg(acta.session);
    // The four texts go in with a single arg() call, which replaces them in one pass: a "%1" typed
    // in the operator's name stays as it is instead of being taken for a place to fill.
    html += QStringLiteral("<p><b>Fecha:</b> %1 &nbsp; <b>Desde:</b> %2 &nbsp; <b>Hasta:</b> %3 &nbsp; "
                           "<b>Operador:</b> %4</p>")
                .arg(acta.opened.date().toString(QStringLiteral("dd/MM/yyyy")), TimeText(acta.opened),
                     TimeText(acta.closed), Outside(acta.operatorName));

    html += QStringLiteral("<p><b>Juegos</b></p>") + TableStart +
            HeadRow({QStringLiteral("Nº"), QStringLiteral("Juego"), QStringLiteral("Inicio"), QStringLiteral("Fin"),
                     QStringLiteral("Valor Cartón"), QStringLiteral("Ventas"), QStringLiteral("Cartones"),
                     QStringLiteral("Recaudado"), QStringLiteral("Línea"), QStringLiteral("Zovev"),
                     QStringLiteral("Aporte bote"), QStringLiteral("Pago bote"), QStringLiteral("Caja")});
    // Thirteen cells to match the thirteen titles above. The bote's payment has its own column
    // because it comes out of the ledger and not out of this game's takings.
    for (const ActaGame &game : acta.games)
        html += QStringLiteral("<tr>") + Cell(QString::number(game.number), true) + OutsideCell(game.name) +
                Cell(TimeText(game.start)) + Cell(TimeText(game.end)) + Cell(money(game.price), true) +
                Cell(SaleText(game.sale)) + Cell(QString::number(game.cards), true) +
                Cell(money(game.collected), true) + Cell(money(game.linePrize), true) +
                Cell(money(game.bingoPrize), true) + Cell(money(game.boteIn), true) +
                Cell(money(game.boteOut), true) + Cell(money(game.house), true) + QStringLiteral("</tr>");
    html += QStringLiteral("</table>");

    html += QStringLiteral("<p><b>Premios pagados</b></p>") + TableStart +
            HeadRow({QStringLiteral("Juego"), QStringLiteral("Premio"), QStringLiteral("Cartón"),
                     QStringLiteral("Importe")});
    // A game in which no card was paid adds no row here, though it is listed in the table above.
    for (const ActaGame &game : acta.games)
        for (const PaidCard &paid : PaidCards(game))
            html += QStringLiteral("<tr>") + Cell(QString::number(game.number), true) + Cell(paid.prize) +
                    OutsideCell(paid.winner.card) + Cell(money(paid.winner.share), true) + QStringLiteral("</tr>");
    html += QStringLiteral("</table>");

    html += QStringLiteral("<p><b>Incidencias</b></p>");
    if (acta.incidents.isEmpty()) {
        html += QStringLiteral("<p>Ninguna.</p>");
    } else {
        html += TableStart + HeadRow({QStringLiteral("Momento"), QStringLiteral("Juego"), QStringLiteral("Tipo"),
                                      QStringLiteral("Detalle")});
        // The detail goes in a plain Cell because IncidentDetail has already isolated its outside
        // parts; OutsideCell would isolate the whole again. Game 0 means no game and leaves the
        // cell blank.
        for (const ActaIncident &incident : acta.incidents)
            html += QStringLiteral("<tr>") +
                    Cell(incident.momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))) +
                    Cell(incident.game == 0 ? QString() : QString::number(incident.game), true) +
                    Cell(IncidentWord(incident.kind)) + Cell(IncidentDetail(incident, locale)) +
                    QStringLiteral("</tr>");
        html += QStringLiteral("</table>");
    }

    const ActaTotals totals = TotalsOf(acta);
    html += QStringLiteral("<p><b>Totales</b></p>") + TableStart +
            HeadRow({QStringLiteral("Juegos"), QStringLiteral("Cartones"), QStringLiteral("Recaudado"),
                     QStringLiteral("Línea"), QStringLiteral("Zovev"), QStringLiteral("Aporte bote"),
                     QStringLiteral("Pago bote"), QStringLiteral("Caja")}) +
            QStringLiteral("<tr>") + Cell(QString::number(totals.games), true) +
            Cell(QString::number(totals.cards), true) + Cell(money(totals.collected), true) +
            Cell(money(totals.line), true) + Cell(money(totals.bingo), true) + Cell(money(totals.boteIn), true) +
            Cell(money(totals.boteOut), true) + Cell(money(totals.house), true) + QStringLiteral("</tr></table>");

    html += QStringLiteral("<p><br><br><br>%1: %2 &nbsp; Firma: ______________________________</p>")
                .arg(OperatorTitle, Outside(acta.operatorName));
    html += QStringLiteral("<p><br><br><br>%1: ______________________ &nbsp; Firma: ______________________________</p>")
                .arg(ManagerTitle);
    return html + QStringLiteral("</body></html>");
}

} // namespace

// Adds the games up in whole cents, so no rounding creeps in. As each game keeps collected =
// linePrize + bingoPrize + boteIn + house, the sums keep it too: 10000 = 2000 + 5000 + 500 + 2500.
// boteOut stands outside that equation. An acta without games gives zeros.
ActaTotals TotalsOf(const Acta &acta)
{
    ActaTotals totals;
    for (const ActaGame &game : acta.games) {
        ++totals.games;
        totals.cards += game.cards;
        totals.collected += game.collected;
        totals.line += game.linePrize;
        totals.bingo += game.bingoPrize;
        totals.boteIn += game.boteIn;
        totals.boteOut += game.boteOut;
        totals.house += game.house;
    }
    return totals;
}

QString IncidentWord(ActaIncident::Kind kind)
{
    // There is no default, so that a compiler can warn when a new kind has no case. SettingChanged
    // leaves the switch for the last return, which also gives a value outside the enum a word.
    switch (kind) {
    case ActaIncident::Kind::Resumed:
        return QStringLiteral("Juego reanudado");
    case ActaIncident::Kind::StoreRestored:
        return QStringLiteral("Base de Datos restaurada");
    case ActaIncident::Kind::ClaimRejected:
        return QStringLiteral("Reclamo rechazado");
    case ActaIncident::Kind::BoteAdjusted:
        return QStringLiteral("Ajuste del bote");
    case ActaIncident::Kind::ActaLate:
        return QStringLiteral("Acta escrita al arrancar");
    case ActaIncident::Kind::NoSession:
        return QStringLiteral("Juego sin sesión");
    case ActaIncident::Kind::PaidToNoCard:
        return QStringLiteral("Premio sin cartón");
    case ActaIncident::Kind::OtherVerdict:
        return QStringLiteral("Otro veredicto en premio confirmado");
    case ActaIncident::Kind::SettingChanged:
        break;
    }
    return QStringLiteral("Ajustes cambiados");
}

// Plain strings become text cells, while figures go through number() or amount() to be marked as
// numbers. A figure passed as a bare string would reach the sheet as text.
QStringList ActaCsvLines(const Acta &acta, const QLocale &locale)
{
    CsvWriter csv(locale);
    const QString head = QStringLiteral("ACTA");
    csv.row({head, QStringLiteral("Sala"), QStringLiteral("Sesión"), QStringLiteral("Fecha"),
             QStringLiteral("Apertura"), QStringLiteral("Cierre"), OperatorTitle});
    // The date is written year first here, unlike on paper, where it is day first.
    csv.row({head, acta.hall, CsvWriter::number(acta.session),
             acta.opened.date().toString(QStringLiteral("yyyy-MM-dd")), TimeText(acta.opened),
             TimeText(acta.closed), acta.operatorName});

    const QString game = QStringLiteral("JUEGO");
    csv.row({game, QStringLiteral("Nº"), QStringLiteral("Nombre"), QStringLiteral("Inicio"), QStringLiteral("Fin"),
             QStringLiteral("Valor Cartón"), QStringLiteral("Ventas"), QStringLiteral("Cartones"),
             QStringLiteral("Recaudado"), QStringLiteral("Línea"), QStringLiteral("Zovev"),
             QStringLiteral("Aporte bote"), QStringLiteral("Pago bote"), QStringLiteral("Caja")});
    for (const ActaGame &each : acta.games)
        csv.row({game, CsvWriter::number(each.number), each.name, TimeText(each.start), TimeText(each.end),
                 csv.amount(each.price), SaleText(each.sale), CsvWriter::number(each.cards),
                 csv.amount(each.collected), csv.amount(each.linePrize), csv.amount(each.bingoPrize),
                 csv.amount(each.boteIn), csv.amount(each.boteOut), csv.amount(each.house)});

    const QString prize = QStringLiteral("PREMIO");
    csv.row({prize, QStringLiteral("Juego"), QStringLiteral("Premio"), QStringLiteral("Cartón"),
             QStringLiteral("Importe")});
    for (const ActaGame &each : acta.games)
        for (const PaidCard &paid : PaidCards(each))
            csv.row({prize, CsvWriter::number(each.number), paid.prize, paid.winner.card,
                     csv.amount(paid.winner.share)});

    const QString incident = QStringLiteral("INCIDENCIA");
    csv.row({incident, QStringLiteral("Momento"), QStringLiteral("Juego"), QStringLiteral("Tipo"),
             QStringLiteral("Premio"), QStringLiteral("Cartón"), QStringLiteral("Veredicto"),
             QStringLiteral("Importe"), QStringLiteral("Detalle")});
    // Claim, card, verdict and amount have columns of their own, where the paper joins them in one
    // text. A missing game or amount is an empty cell, so it cannot be mistaken for a 0. Without
    // incidents the titles stand alone.
    for (const ActaIncident &each : acta.incidents)
        csv.row({incident, each.momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                 each.game == 0 ? CsvCell(QString()) : CsvWriter::number(each.game), IncidentWord(each.kind),
                 each.claim, each.card, each.verdict,
                 each.amount ? csv.amount(*each.amount) : CsvCell(QString()),
                 each.detail});

    const QString total = QStringLiteral("TOTAL");
    const ActaTotals totals = TotalsOf(acta);
    csv.row({total, QStringLiteral("Juegos"), QStringLiteral("Cartones"), QStringLiteral("Recaudado"),
             QStringLiteral("Línea"), QStringLiteral("Zovev"), QStringLiteral("Aporte bote"),
             QStringLiteral("Pago bote"), QStringLiteral("Caja")});
    csv.row({total, CsvWriter::number(totals.games), CsvWriter::number(totals.cards), csv.amount(totals.collected),
             csv.amount(totals.line), csv.amount(totals.bingo), csv.amount(totals.boteIn),
             csv.amount(totals.boteOut), csv.amount(totals.house)});

    const QString signature = QStringLiteral("FIRMA");
    csv.row({signature, QStringLiteral("Cargo"), QStringLiteral("Nombre"), QStringLiteral("Firma")});
    // The last cell of both rows is left empty for the signature. The manager's name is empty too,
    // as the acta does not hold it.
    csv.row({signature, OperatorTitle, acta.operatorName, QString()});
    csv.row({signature, ManagerTitle, QString(), QString()});
    return csv.lines();
}

QByteArray ActaCsv(const Acta &acta, const QLocale &locale)
{
    QString text;
    for (const QString &line : ActaCsvLines(acta, locale))
        text += line + QStringLiteral("\r\n");
    return CsvBytes(text);
}

bool PrintActa(const Acta &acta, QPagedPaintDevice &device, const QLocale &locale)
{
    QTextDocument document;
    // Set before the text goes in, so that the layout measures fonts with the resolution of the
    // device it will be painted on.
    document.documentLayout()->setPaintDevice(&device);
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPointSizeF(8);
    document.setDefaultFont(body);
    document.setDocumentMargin(0);
    // Laid out in the 8 point default font set above; the hall's name and the title carry larger
    // sizes of their own.
    document.setHtml(ActaHtml(acta, locale));
    // The lambda supplies the text for each page from its number and the page count. The result of
    // PrintPages is returned as it is.
    return PrintPages(document, device, [&acta](int page, int pages) {
        return QStringLiteral("Acta de la sesión %1 — página %2 de %3").arg(acta.session).arg(page).arg(pages);
    });
}

} // namespace zq::evening
