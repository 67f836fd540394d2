#include "game/board.h"

namespace zq {

QString TwoDigitText(int ball)
{
    // Every ball has two digits; the text is made without a format, as it is
    // made again for the whole order of exit at every ball.
    if (ball >= 0 && ball < 100) {
        const char digits[2] = {char('0' + ball / 10), char('0' + ball % 10)};
        return QString::fromLatin1(digits, 2);
    }
    return QStringLiteral("%1").arg(ball, 2, 10, QLatin1Char('0'));
}

QString OrderEntry(int ball)
{
    QString entry;
    entry.reserve(5);
    entry += QLatin1Char('(');
    entry += TwoDigitText(ball);
    entry += QLatin1String(") ");
    return entry;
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
