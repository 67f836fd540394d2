#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSize>

class QPainter;
class QString;

namespace zq {

// The coloured ball of the last-ball display, drawn with vector shapes so that
// the same drawing makes the main window's 200 x 130 pictures and the hall's
// screen-sized balls.
namespace ballpicture {
// The picture's own coordinates: the PNG is this size, the ball sits here.
inline const QSize Size(200, 130);
inline const QPointF Centre(97, 62);
inline constexpr qreal Radius = 59;
// The light disc that carries the number, raised above the ball's centre and
// squeezed vertically by DiscFlattening.
inline const QPointF DiscCentre(97, 53);
inline constexpr qreal DiscRadius = 47;
inline constexpr qreal DiscFlattening = 0.92;
// What the ball, its outline and the shadow under it cover, in picture
// coordinates: a box around it fits the whole drawing.
inline const QRectF Extent(Centre.x() - Radius - 1, Centre.y() - Radius - 1, 2 * Radius + 2, 2 * Radius + 9);
} // namespace ballpicture

// Draws the ball in the picture's coordinates; scale the painter to draw it
// at any size.
void PaintBallPicture(QPainter &p, const QColor &base);

// The body colour of each of the three pictures: "b_rojo_200.png" is red, and
// so on; black for any other name.
QColor BallPictureColour(const QString &pictureName);

} // namespace zq
