#pragma once

#include <QColor>
#include <QRectF>
#include <QVector>

class QPainter;

namespace zq::cards {

// The colours a card is drawn in: the operator's box and the hall's screen
// each have their own.
struct CardPalette
{
    QColor paper;      // the card
    QColor blank;      // a cell without a number
    QColor cell;       // a cell with a number not drawn
    QColor number;
    QColor marked;     // a cell whose number has been drawn
    QColor markedNumber;
    QColor completeRow; // the edge around a row whose five numbers are drawn
};

// Draws a card of 3 rows of 9 `cells` (row by row, 0 for a blank) as large as
// fits inside `box` and centred in it, nothing outside it: `marked` beside
// `cells` says which numbers are drawn, `completeRows` which rows are picked out.
void PaintCard(QPainter &p, const QRectF &box, const QVector<int> &cells, const QVector<bool> &marked,
               const QVector<int> &completeRows, const CardPalette &palette);

// Where PaintCard puts the card inside `box`: three rows of nine square-ish
// cells, keeping their proportion.
QRectF CardArea(const QRectF &box);

} // namespace zq::cards
