#pragma once

#include <QColor>

// Colour blending shared by the drawn icons and the ball pictures.
namespace zq {

inline QColor Mix(const QColor &a, const QColor &b, qreal t)
{
    // Mixed in double precision; Qt keeps a colour's parts as floats.
    const auto mix = [t](float from, float to) { return float(from + (to - from) * t); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

inline QColor Lighter(const QColor &c, qreal t) { return Mix(c, Qt::white, t); }
inline QColor Darker(const QColor &c, qreal t) { return Mix(c, Qt::black, t); }

} // namespace zq
