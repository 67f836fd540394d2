#include "game/board.h"

namespace zq {

QString TwoDigitText(int ball)
{
    return QStringLiteral("%1").arg(ball, 2, 10, QLatin1Char('0'));
}

QString OrderEntry(int ball)
{
    return QLatin1Char('(') + TwoDigitText(ball) + QStringLiteral(") ");
}

int BoardRow(int ball)
{
    return (ball - 1) / BoardColumns;
}

QString LastDigit(int ball)
{
    return QString::number(ball).right(1);
}

int BoardColumn(const QString &lastDigit)
{
    const int digit = lastDigit.toInt();
    return digit == 0 ? 9 : digit - 1;
}

QString NextBallPicture(const QString &current)
{
    if (current == QLatin1String(RedBall))
        return QString::fromLatin1(BlueBall);
    if (current == QLatin1String(BlueBall))
        return QString::fromLatin1(GreenBall);
    return QString::fromLatin1(RedBall);
}

QString BallPictureAt(int position)
{
    const char *const pictures[] = {GreenBall, RedBall, BlueBall};
    return QString::fromLatin1(pictures[((position % 3) + 3) % 3]);
}

} // namespace zq
