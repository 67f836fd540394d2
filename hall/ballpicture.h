#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSize>

class QString;

namespace zq {

class ThemeRenderer;

// Where things are on the last ball's picture, an element of the theme drawn
// at 200 x 130 in the main window and at any size on the hall's screen.
namespace ballpicture {
// The picture's own coordinates: the frame is this size, the ball sits here.
inline const QSize Size(200, 130);
inline const QPointF Centre(97, 62);
inline constexpr qreal Radius = 59;
// The light disc that carries the number, raised above the ball's centre.
inline const QPointF DiscCentre(97, 53);
inline constexpr qreal DiscRadius = 47;
// What the ball, its outline and the shadow under it cover, in picture
// coordinates: a box around it fits the whole drawing.
inline const QRectF Extent(Centre.x() - Radius - 1, Centre.y() - Radius - 1, 2 * Radius + 2, 2 * Radius + 9);
} // namespace ballpicture

// The theme's element of each of the game's three pictures: "b_rojo_200.png"
// is "ball-red", and so on; empty for any other name.
QString BallElement(const QString &pictureName);

// The body colour of each of the three pictures (the theme's swatches
// "colour-ball-red" and so on; "colour-ball-other" for any other name).
QColor BallPictureColour(const QString &pictureName, const ThemeRenderer &theme);

} // namespace zq
