#pragma once

#include <QRectF>
#include <QString>
#include <QVector>

namespace zq::cards {

// A Code 128 symbol as zint encodes it: its bars in a box one unit wide and
// one high, to be drawn at any size. Empty bars and the reason when zint
// refuses the text.
struct Barcode
{
    QVector<QRectF> bars;
    int modules = 0; // the symbol's width in narrowest bars, without quiet zones
    QString error;
};

Barcode Code128(const QString &text);

} // namespace zq::cards
