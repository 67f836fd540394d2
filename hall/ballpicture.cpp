#include "hall/ballpicture.h"

#include "game/board.h"
#include "widgets/theme.h"

#include <QString>

namespace zq {

QString ballElement(const QString &pictureName)
{
    if (pictureName == QLatin1String(RedBall))
        return QLatin1String(theme::element::RedBall);
    if (pictureName == QLatin1String(BlueBall))
        return QLatin1String(theme::element::BlueBall);
    if (pictureName == QLatin1String(GreenBall))
        return QLatin1String(theme::element::GreenBall);
    return QString();
}

QColor BallPictureColour(const QString &pictureName)
{
    const QString element = ballElement(pictureName);
    if (element.isEmpty())
        return Qt::black;
    // The swatch of the ball "ball-red" is "colour-ball-red".
    return theme::colour(element);
}

} // namespace zq
