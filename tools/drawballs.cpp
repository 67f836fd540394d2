// Draws the three ball pictures of the last-ball display into the folder given
// on the command line: b_rojo_200.png, b_azul_200.png and b_verde_200.png.
//
// The main window shows a picture at its own size from the top-left corner of
// a 200 x 130 area and writes the ball's number over it: black, bold, 64 pixels
// high, centred on x = 97 at the top of a 72 x 90 box whose corner is at
// (61, 19). The digits therefore cover roughly x 52..142, y 30..78 of the
// picture, and that part of the ball must be a light disc so the number reads
// from the back of the hall whatever the colour of the ball.

#include "hall/ballpicture.h"
#include "game/board.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>

namespace {

QImage DrawBall(const QColor &base)
{
    QImage image(zq::ballpicture::Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    zq::PaintBallPicture(p, base);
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
    for (const char *name : {zq::RedBall, zq::BlueBall, zq::GreenBall}) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        if (!DrawBall(zq::BallPictureColour(QString::fromLatin1(name))).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
