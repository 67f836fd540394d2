/*
 * Draws one bingo card into a box of any size, with drawn numbers and complete rows picked out in
 * the palette's colours. CardArea finds the largest centred rectangle of the card's shape, and
 * PaintCard derives every other measure from it, so the picture scales as a whole.
 */
#include "cards/cardpicture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace zq::cards {

namespace {
const int Rows = 3;
const int Columns = 9;
// A cell is this much wider than it is high.
const qreal CellShape = 1.1;
} // namespace

// The ratio is 9 × 1.1 / 3 = 3.3. A 660 by 300 box gives a card of 660 by 200; in a 660 by 100 box
// the height limits it to 330 by 100.
QRectF CardArea(const QRectF &box)
{
    const qreal ratio = Columns * CellShape / Rows;
    qreal width = box.width();
    qreal height = width / ratio;
    if (height > box.height()) {
        height = box.height();
        width = height * ratio;
    }
    return QRectF(box.center().x() - width / 2, box.center().y() - height / 2, width, height);
}

void PaintCard(QPainter &p, const QRectF &box, const QVector<int> &cells, const QVector<bool> &marked,
               const QVector<int> &completeRows, const CardPalette &palette)
{
    const QRectF card = CardArea(box);
    if (card.width() < 1 || card.height() < 1)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette.paper);
    p.drawRect(card);

    const qreal edge = std::max<qreal>(1, card.height() * 0.03);
    const QRectF inner = card.adjusted(edge, edge, -edge, -edge);
    const qreal gap = std::max<qreal>(0.5, inner.height() * 0.02);
    const qreal cellW = (inner.width() - gap * (Columns - 1)) / Columns;
    const qreal cellH = (inner.height() - gap * (Rows - 1)) / Rows;

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Measured at 100 pixels and scaled from there, with "88" standing for a two-digit number. If
    // the text is 120 high at that size, a cell 40 high allows 40 × 0.6 / 1.2 = 20 pixels.
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    const qreal pixels = std::min(cellH * 0.6 / (metrics.height() / 100),
                                  cellW * 0.8 / (metrics.horizontalAdvance(QStringLiteral("88")) / 100));
    font.setPixelSize(std::max(1, int(pixels)));
    p.setFont(font);

    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const int index = row * Columns + column;
            // Lists shorter than the card are accepted: missing cells are blank and missing marks
            // count as not drawn.
            const int number = index < cells.size() ? cells[index] : 0;
            const bool drawn = number > 0 && index < marked.size() && marked[index];
            const QRectF cell(inner.left() + column * (cellW + gap), inner.top() + row * (cellH + gap), cellW,
                              cellH);
            p.setPen(Qt::NoPen);
            p.setBrush(number <= 0 ? palette.blank : drawn ? palette.marked : palette.cell);
            p.drawRect(cell);
            if (number > 0) {
                p.setPen(drawn ? palette.markedNumber : palette.number);
                p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, QString::number(number));
            }
        }
    }

    // A complete row gets an edge drawn inside the card, over its gaps.
    p.setBrush(Qt::NoBrush);
    // Follows the gap and edge sizes but stays at least one pixel wide.
    const qreal pen = std::max<qreal>(1, std::min(gap * 2.5, edge * 1.5));
    p.setPen(QPen(palette.completeRow, pen));
    for (int row : completeRows) {
        if (row < 0 || row >= Rows)
            continue;
        const QRectF band(inner.left(), inner.top() + row * (cellH + gap), inner.width(), cellH);
        // A stroke is centred on its rectangle, so half its width is taken off each side to keep
        // it within the row.
        p.drawRect(band.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
    }
    p.restore();
}

} // namespace zq::cards
