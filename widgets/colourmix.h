#pragma once

#include <QColor>

// Colour blending shared by the drawn icons and the ball pictures.
namespace zq {

inline QColor Mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

inline QColor Lighter(const QColor &c, qreal t) { return Mix(c, Qt::white, t); }
inline QColor Darker(const QColor &c, qreal t) { return Mix(c, Qt::black, t); }

} // namespace zq
