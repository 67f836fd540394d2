#include "hall/ballpicture.h"

#include "game/board.h"
#include "widgets/colourmix.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

namespace zq {

namespace {

using namespace ballpicture;

QColor Alpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// A soft elliptic glow or shadow: a radial gradient squeezed vertically.
void SoftEllipse(QPainter &p, const QPointF &centre, qreal rx, qreal ry, const QColor &inner)
{
    p.save();
    p.translate(centre);
    p.scale(1.0, ry / rx);
    QRadialGradient g(QPointF(0, 0), rx);
    g.setColorAt(0.0, inner);
    g.setColorAt(0.6, Alpha(inner, inner.alpha() / 2));
    g.setColorAt(1.0, Alpha(inner, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), rx, rx);
    p.restore();
}

} // namespace

void PaintBallPicture(QPainter &p, const QColor &base)
{
    p.save();
    // The shadow on the floor, light coming from the upper left.
    SoftEllipse(p, QPointF(Centre.x() + 6, Centre.y() + Radius + 1), Radius * 0.85, 7,
                QColor(0, 0, 0, 120));

    // The body.
    QRadialGradient body(Centre, Radius,
                         Centre + QPointF(-Radius * 0.38, -Radius * 0.45));
    body.setColorAt(0.0, Lighter(base, 0.55));
    body.setColorAt(0.25, Lighter(base, 0.18));
    body.setColorAt(0.62, base);
    body.setColorAt(0.9, Darker(base, 0.32));
    body.setColorAt(1.0, Darker(base, 0.5));
    p.setPen(QPen(Darker(base, 0.6), 1.5));
    p.setBrush(body);
    p.drawEllipse(Centre, Radius, Radius);

    // Light bounced back from the floor along the lower edge.
    p.save();
    QPainterPath ball;
    ball.addEllipse(Centre, Radius - 1, Radius - 1);
    p.setClipPath(ball);
    SoftEllipse(p, Centre + QPointF(8, Radius - 4), Radius * 0.7, 12, Alpha(Lighter(base, 0.5), 110));
    p.restore();

    // The disc sits in a shallow recess: a soft dark ring around it. Both are
    // drawn round about the disc's centre, then squeezed vertically.
    p.save();
    p.translate(DiscCentre);
    p.scale(1.0, DiscFlattening);
    QRadialGradient recess(QPointF(1, 2), DiscRadius + 6);
    const qreal inner = DiscRadius / (DiscRadius + 6);
    recess.setColorAt(0.0, QColor(0, 0, 0, 0));
    recess.setColorAt(inner - 0.02, QColor(0, 0, 0, 90));
    recess.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(recess);
    p.drawEllipse(QPointF(1, 2), DiscRadius + 6, DiscRadius + 6);

    // The white disc that carries the number.
    QRadialGradient disc(QPointF(0, 0), DiscRadius, QPointF(-DiscRadius * 0.3, -DiscRadius * 0.35));
    disc.setColorAt(0.0, Qt::white);
    disc.setColorAt(0.7, QColor(0xF7, 0xF7, 0xF4));
    disc.setColorAt(1.0, QColor(0xE2, 0xE2, 0xDE));
    p.setPen(QPen(Darker(base, 0.35), 2));
    p.setBrush(disc);
    p.drawEllipse(QPointF(0, 0), DiscRadius, DiscRadius);
    p.setPen(QPen(Alpha(base, 110), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), DiscRadius - 3.5, DiscRadius - 3.5);
    p.restore();

    // The shine of the lamp, on the coloured rim at the upper left, outside
    // the digits.
    p.save();
    p.translate(Centre + QPointF(-34, -38));
    p.rotate(-42);
    QRadialGradient shine(QPointF(0, 0), 14);
    shine.setColorAt(0.0, QColor(255, 255, 255, 235));
    shine.setColorAt(0.5, QColor(255, 255, 255, 120));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.scale(1.0, 0.5);
    p.setBrush(shine);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(0, 0), 14, 14);
    p.restore();

    p.restore();
}

QColor BallPictureColour(const QString &pictureName)
{
    if (pictureName == QLatin1String(RedBall))
        return QColor(0xD7, 0x26, 0x1E);
    if (pictureName == QLatin1String(BlueBall))
        return QColor(0x1F, 0x5F, 0xD1);
    if (pictureName == QLatin1String(GreenBall))
        return QColor(0x1E, 0x9E, 0x3A);
    return Qt::black;
}

} // namespace zq
