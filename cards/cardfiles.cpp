/*
 * Puts a range of a series' strips out either as CSV lines or as drawn A4 pages. Both ways make
 * the cards strip by strip from the series key and report to the same kind of progress callback,
 * which can stop them. Neither tests the range, so a typed one goes through ParseStripRange and
 * then RangeProblem first. For pages, PrintStrips works out scale and position, and CardPainter
 * draws each card in millimetres on that basis.
 */
#include "cards/cardfiles.h"
#include "cards/barcode.h"
#include "common/outsidetext.h"

#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>

#include <algorithm>

namespace zq::cards {

// "12" gives 12 to 12 and " 3 - 8 " gives 3 to 8. At most nine digits are accepted, so toInt()
// cannot overflow. The order is not looked at here: "9-3" parses, and RangeProblem turns it down.
std::optional<StripRange> ParseStripRange(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([0-9]{1,9})\\s*(?:-\\s*([0-9]{1,9})\\s*)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    StripRange range;
    range.first = match.captured(1).toInt();
    range.last = match.captured(2).isEmpty() ? range.first : match.captured(2).toInt();
    return range;
}

QString RangeProblem(const Series &series, const StripRange &range)
{
    if (range.first < 1 || range.last < range.first || range.last > series.strips) {
        return QStringLiteral("Las tiras %1-%2 no están en la serie %3, que tiene las tiras 1-%4.")
            .arg(range.first)
            .arg(range.last)
            .arg(series.number)
            .arg(series.strips);
    }
    return QString();
}

// Holds only one strip's lines in memory at a time. When it returns false, the strips already
// written stay in the device.
bool WriteCsv(QIODevice &out, const Series &series, const StripRange &range, const StripProgress &progress)
{
    // The column names wait in `text` and go out together with the first strip. They run f1c1,
    // f1c2 and so on, in the same row by row order as the cells below.
    QByteArray text("serie,cartón,código");
    for (int row = 1; row <= Rows; ++row)
        for (int column = 1; column <= Columns; ++column)
            text += ",f" + QByteArray::number(row) + "c" + QByteArray::number(column);
    text += "\r\n";
    for (int strip = range.first; strip <= range.last; ++strip) {
        for (const Card &card : MakeStrip(series.key, strip)) {
            text += QByteArray::number(series.number) + ',' + QByteArray::number(card.number) + ','
                    + CheckCode(series.key, series.number, card.number).toLatin1();
            for (const auto &row : card.cells)
                for (int number : row)
                    text += ',' + QByteArray::number(number);
            text += "\r\n";
        }
        // A partial write counts as a failure too, not just the -1 of an error.
        if (out.write(text) != text.size())
            return false;
        text.clear();
        // The callback may be empty, and calling an empty std::function throws, hence the test
        // first. For strips 5-8 it gets 1 after strip 5 and 4 after strip 8.
        if (progress && !progress(strip - range.first + 1))
            return false;
    }
    return true;
}

namespace {

// The layout of a card, in millimetres from its top left corner.
constexpr double CardWidth = 95;
constexpr double CardHeight = 45;
constexpr double Inset = 2.5;
constexpr double CellWidth = 10;
constexpr double CellHeight = 8.5;
constexpr double GridTop = 7.5;
constexpr double FootTop = GridTop + Rows * CellHeight + 1.5;
constexpr double FootHeight = 8;
constexpr double BarcodeLeft = 40;

// Keeps references to the painter and the series, so both must outlive it. Fonts, pens and the
// texts common to all cards are prepared once in the constructor.
class CardPainter
{
public:
    CardPainter(QPainter &painter, double pixelsPerMm, QPointF origin, const Series &series,
                const PrintHeading &heading)
        : m_painter(painter), m_scale(pixelsPerMm), m_origin(origin), m_series(series),
          m_seriesLine(QStringLiteral("Serie %1 · %2")
                           .arg(series.number)
                           .arg(series.created.date().toString(QStringLiteral("dd/MM/yyyy")))),
          m_hallName(Isolated(heading.hallName))
    {
        // Fonts are sized in points, while pen widths and rectangles are in device pixels and go
        // through m_scale.
        m_small.setPointSizeF(8);
        m_hall.setPointSizeF(9);
        m_hall.setBold(true);
        m_number.setPointSizeF(16);
        m_number.setBold(true);
        m_id.setPointSizeF(10);
        m_id.setBold(true);
        m_cut.setColor(QColor(0x80, 0x80, 0x80));
        m_cut.setStyle(Qt::DashLine);
        m_cut.setWidthF(0.2 * m_scale);
        m_grid.setWidthF(0.3 * m_scale);
    }

    // `column` and `row` place the card on the page, from 0.
    void draw(const Card &card, int column, int row)
    {
        const QPointF corner(column * CardWidth, row * CardHeight);
        // The card drawn before left a black brush behind for its bars; without this the outline
        // would be filled black.
        m_painter.setBrush(Qt::NoBrush);
        m_painter.setPen(m_cut);
        m_painter.drawRect(rect(corner.x(), corner.y(), CardWidth, CardHeight));

        // Text takes the pen's colour, which is still the grey of the cutting line.
        m_painter.setPen(Qt::black);
        m_painter.setFont(m_hall);
        m_painter.drawText(rect(corner.x() + Inset, corner.y() + 1.5, 55, 5), Qt::AlignLeft | Qt::AlignVCenter,
                           m_hallName);
        m_painter.setFont(m_small);
        m_painter.drawText(rect(corner.x() + 50, corner.y() + 1.5, CardWidth - 50 - Inset, 5),
                           Qt::AlignRight | Qt::AlignVCenter, m_seriesLine);

        m_painter.setFont(m_number);
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < Columns; ++c) {
                const QRectF cell = rect(corner.x() + Inset + c * CellWidth, corner.y() + GridTop + r * CellHeight,
                                         CellWidth, CellHeight);
                const int number = card.cells[std::size_t(r)][std::size_t(c)];
                m_painter.setPen(m_grid);
                // A 0 stands for a blank cell, which is shaded and gets no number.
                m_painter.setBrush(number == 0 ? QBrush(QColor(0xe6, 0xe6, 0xe6)) : QBrush(Qt::NoBrush));
                m_painter.drawRect(cell);
                if (number != 0)
                    m_painter.drawText(cell, Qt::AlignCenter, QString::number(number));
            }
        }

        const QString id = FormatCardId(m_series, card.number);
        m_painter.setFont(m_id);
        m_painter.drawText(rect(corner.x() + Inset, corner.y() + FootTop, BarcodeLeft - 2 * Inset, FootHeight),
                           Qt::AlignLeft | Qt::AlignVCenter, id);
        // Encodes the very text printed beside it, so a scan and a typed identifier read the same.
        // A failure is thrown, as draw() returns nothing, and PrintStrips catches it.
        const Barcode barcode = Code128(id);
        if (!barcode.error.isEmpty())
            throw std::runtime_error(barcode.error.toStdString());
        const QRectF box = rect(corner.x() + BarcodeLeft, corner.y() + FootTop, CardWidth - BarcodeLeft - Inset,
                                FootHeight);
        m_bars.clear();
        // The bars come as fractions of a unit box: one at 0.5 in a box 100 pixels wide starting
        // at 20 lands at 70.
        for (const QRectF &bar : barcode.bars) {
            m_bars.append(QRectF(box.x() + bar.x() * box.width(), box.y() + bar.y() * box.height(),
                                 bar.width() * box.width(), bar.height() * box.height()));
        }
        // An outline would widen the bars and narrow the gaps between them, which a scanner
        // measures.
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(Qt::black);
        m_painter.drawRects(m_bars);
    }

private:
    // Millimetres to device pixels. The origin is in pixels already and is not scaled: with a
    // scale of 10 and an origin of 50, x = 2.5 becomes 75.
    QRectF rect(double x, double y, double width, double height) const
    {
        return QRectF(m_origin.x() + x * m_scale, m_origin.y() + y * m_scale, width * m_scale, height * m_scale);
    }

    QPainter &m_painter;
    double m_scale;
    QPointF m_origin;
    const Series &m_series;
    QString m_seriesLine;
    QString m_hallName;
    QFont m_small, m_hall, m_number, m_id;
    QPen m_cut, m_grid;
    QVector<QRectF> m_bars;
};

} // namespace

// Sets up the page, fits the layout to it and then draws strip after strip. The early returns that
// do not end the painter leave that to its destructor.
bool PrintStrips(QPagedPaintDevice &device, const Series &series, const StripRange &range,
                 const PrintHeading &heading, const StripProgress &progress, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Comes before begin() because the device's width and height, read further down, depend on the
    // page layout.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device))
        return fail(QStringLiteral("No se pudo empezar a imprimir."));
    // Two strips side by side fill an A4 page; a printer that cannot print
    // so near the edge gets them a little smaller, centred on what it can.
    const double pixelsPerMm = device.logicalDpiX() / 25.4;
    // At 254 dpi a millimetre is 10 pixels, so two strips need 1900 pixels across; a device
    // offering 1805 gives a shrink of 0.95.
    const QSizeF needed(StripsPerPage * CardWidth * pixelsPerMm, CardsPerStrip * CardHeight * pixelsPerMm);
    // The 1.0 keeps cards from being enlarged, and one factor for both directions keeps their
    // proportions.
    const double shrink = std::min({1.0, device.width() / needed.width(), device.height() / needed.height()});
    const QPointF origin((device.width() - needed.width() * shrink) / 2,
                         (device.height() - needed.height() * shrink) / 2);
    CardPainter cards(painter, pixelsPerMm * shrink, origin, series, heading);
    try {
        for (int strip = range.first; strip <= range.last; ++strip) {
            // For strips 5-8, places run 0, 1, 0, 1, so a new page starts before strip 7. The
            // first strip asks for none, since begin() has already opened a page.
            const int place = (strip - range.first) % StripsPerPage;
            if (place == 0 && strip != range.first && !device.newPage())
                return fail(QStringLiteral("No se pudo empezar una página nueva."));
            const Strip cardsOfStrip = MakeStrip(series.key, strip);
            for (int card = 0; card < CardsPerStrip; ++card)
                cards.draw(cardsOfStrip[std::size_t(card)], place, card);
            if (progress && !progress(strip - range.first + 1)) {
                painter.end();
                return fail(QStringLiteral("Impresión cancelada."));
            }
        }
    } catch (const std::runtime_error &barcodeError) {
        painter.end();
        return fail(QStringLiteral("No se pudo dibujar el código de barras: %1")
                        .arg(QString::fromStdString(barcodeError.what())));
    }
    // Ending can fail as well, so success is reported only after it.
    if (!painter.end())
        return fail(QStringLiteral("No se pudo terminar la impresión."));
    return true;
}

} // namespace zq::cards
