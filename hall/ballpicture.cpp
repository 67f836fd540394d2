/*
 * Turns a picture's name into its theme element, and that element into the swatch that gives the
 * ball's body colour. Names are compared exactly, so a difference in case counts as unknown.
 */
#include "hall/ballpicture.h"

#include "game/board.h"
#include "widgets/theme.h"
#include "widgets/themerenderer.h"

#include <QString>

namespace zq {

QString BallElement(const QString &pictureName)
{
    if (pictureName == QLatin1String(RedBall))
        return QLatin1String(theme::element::RedBall);
    if (pictureName == QLatin1String(BlueBall))
        return QLatin1String(theme::element::BlueBall);
    if (pictureName == QLatin1String(GreenBall))
        return QLatin1String(theme::element::GreenBall);
    return QString();
}

QColor BallPictureColour(const QString &pictureName, const ThemeRenderer &theme)
{
    const QString element = BallElement(pictureName);
    // Without this check an unknown name would ask for a swatch called just "colour-".
    if (element.isEmpty())
        return theme.colour(swatch::BallOther);
    // The swatch of the ball "ball-red" is "colour-ball-red".
    return theme.colour(QStringLiteral("colour-") + element);
}

} // namespace zq
