// Draws the three ball pictures of the last-ball display into the folder given
// on the command line: b_rojo_200.png, b_azul_200.png and b_verde_200.png.
//
// The main window shows a picture at its own size from the top-left corner of
// a 200 x 130 area and writes the ball's number over it: black, bold, 64 pixels
// high, centred on x = 97 at the top of a 72 x 90 box whose corner is at
// (61, 19). The digits therefore cover roughly x 52..142, y 30..78 of the
// picture, and that part of the ball must be a light disc so the number reads
// from the back of the hall whatever the colour of the ball.

#include "colourmix.h"
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cstdio>

using zq::Darker;
using zq::Lighter;
using zq::Mix;

namespace {

const QSize PictureSize(200, 130);
const QPointF BallCentre(97, 62);
const qreal BallRadius = 59;
// Raised above the ball's centre, where the digits sit, and wider than tall:
// a disc on a ball seen from slightly above, with room for two wide digits.
const QPointF DiscCentre(97, 53);
const qreal DiscRadius = 47;
const qreal DiscFlattening = 0.92;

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

QImage DrawBall(const QColor &base)
{
    QImage image(PictureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The shadow on the floor, light coming from the upper left.
    SoftEllipse(p, QPointF(BallCentre.x() + 6, BallCentre.y() + BallRadius + 1), BallRadius * 0.85, 7,
                QColor(0, 0, 0, 120));

    // The body.
    QRadialGradient body(BallCentre, BallRadius,
                         BallCentre + QPointF(-BallRadius * 0.38, -BallRadius * 0.45));
    body.setColorAt(0.0, Lighter(base, 0.55));
    body.setColorAt(0.25, Lighter(base, 0.18));
    body.setColorAt(0.62, base);
    body.setColorAt(0.9, Darker(base, 0.32));
    body.setColorAt(1.0, Darker(base, 0.5));
    p.setPen(QPen(Darker(base, 0.6), 1.5));
    p.setBrush(body);
    p.drawEllipse(BallCentre, BallRadius, BallRadius);

    // Light bounced back from the floor along the lower edge.
    p.save();
    QPainterPath ball;
    ball.addEllipse(BallCentre, BallRadius - 1, BallRadius - 1);
    p.setClipPath(ball);
    SoftEllipse(p, BallCentre + QPointF(8, BallRadius - 4), BallRadius * 0.7, 12, Alpha(Lighter(base, 0.5), 110));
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
    p.translate(BallCentre + QPointF(-34, -38));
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

    p.end();
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <img folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const struct
    {
        const char *name;
        QColor colour;
    } balls[] = {
        {"b_rojo_200.png", QColor(0xD7, 0x26, 0x1E)},
        {"b_azul_200.png", QColor(0x1F, 0x5F, 0xD1)},
        {"b_verde_200.png", QColor(0x1E, 0x9E, 0x3A)},
    };
    for (const auto &ball : balls) {
        const QString path = folder.filePath(QString::fromLatin1(ball.name));
        if (!DrawBall(ball.colour).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
