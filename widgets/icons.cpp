/*
 * Draws the program's icons in code and hands them out as QIcons. A drawing function paints on the
 * 32-unit grid, Render scales it into an image, and an icon engine turns images into pixmaps,
 * which it keeps by side and mode. A batch of images can be rendered beforehand on another thread;
 * the engine looks there first and waits for a batch that is still drawing. The icons and the
 * batches live in function-local stores that the main thread alone touches, and both are emptied
 * when the application object goes away.
 */
#include "widgets/colourmix.h"
#include "widgets/icons.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <vector>

namespace zq {

namespace {

// Every picture is drawn on a 32 x 32 grid and rendered at the size it is
// shown at, when first shown there, so a window scaled for a denser screen
// gets sharp pictures instead of a blown-up 32-pixel one, and start-up draws
// only the sizes the screen needs.
using Drawing = void (*)(QPainter &);

const QColor Outline(0x37, 0x47, 0x4F);

// A round body lit from the upper left, the common look of balls, badges and
// coins in this set.
void GlossyDisc(QPainter &p, const QPointF &centre, qreal radius, const QColor &base)
{
    // The third argument is the focal point, where the light colour sits. It lies about 0.6 of the
    // radius from the centre, so inside the circle: radius 14 puts it 5.6 left and 6.3 up.
    QRadialGradient body(centre, radius, centre + QPointF(-radius * 0.4, -radius * 0.45));
    body.setColorAt(0.0, Lighter(base, 0.45));
    body.setColorAt(0.55, base);
    body.setColorAt(1.0, Darker(base, 0.35));
    p.setPen(QPen(Darker(base, 0.45), radius > 6 ? 1.0 : 0.7));
    p.setBrush(body);
    // The pen straddles the ellipse's edge, so the half unit taken off keeps the outline inside
    // the radius asked for: radius 14 draws at 13.5 and a pen 1 wide ends at 14.
    p.drawEllipse(centre, radius - 0.5, radius - 0.5);
}

// Lays a translucent white spot on the upper left of a ball. The ellipse is flatter than its
// gradient, so the shine fades out fully at the sides but is cut off a little earlier above and
// below.
void Highlight(QPainter &p, const QPointF &centre, qreal radius)
{
    const QPointF spot = centre + QPointF(-radius * 0.35, -radius * 0.5);
    QRadialGradient shine(spot, radius * 0.5);
    shine.setColorAt(0.0, QColor(255, 255, 255, 200));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(spot, radius * 0.5, radius * 0.32);
}

// A bingo ball: coloured body with the white disc that carries the number.
void BingoBall(QPainter &p, const QPointF &centre, qreal radius, const QColor &base, bool numberDisc)
{
    GlossyDisc(p, centre, radius, base);
    if (numberDisc) {
        const QPointF discCentre = centre + QPointF(0, -radius * 0.08);
        // The disc scales with the ball, while its outline switches between two widths so that it
        // does not swamp a small one.
        const qreal r = radius * 0.55;
        QRadialGradient disc(discCentre, r, discCentre + QPointF(-r * 0.3, -r * 0.3));
        disc.setColorAt(0.0, Qt::white);
        disc.setColorAt(1.0, QColor(0xE4, 0xE4, 0xE4));
        p.setPen(QPen(Darker(base, 0.3), radius > 8 ? 0.9 : 0.6));
        p.setBrush(disc);
        p.drawEllipse(discCentre, r, r);
    }
    // Comes last, because the shine has to lie over the white disc as well as the body.
    Highlight(p, centre, radius);
}

// Top and bottom are positions in the painter's current coordinates, not relative to the shape, so
// they should match the shape's own extent. Beyond them the end colours simply continue.
QLinearGradient Vertical(qreal top, qreal bottom, const QColor &upper, const QColor &lower)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, upper);
    g.setColorAt(1, lower);
    return g;
}

// The store of games.
void DrawDatabase(QPainter &p)
{
    const QColor base(0x3F, 0x6F, 0xB5);
    const qreal left = 6, right = 26, rx = 10, ry = 3.5;
    QLinearGradient side(left, 0, right, 0);
    side.setColorAt(0, Darker(base, 0.1));
    side.setColorAt(0.35, Lighter(base, 0.3));
    side.setColorAt(1, Darker(base, 0.35));
    QPainterPath body;
    body.moveTo(left, 7);
    body.lineTo(left, 25);
    // Path arcs take degrees, counter-clockwise from three o'clock, so 180 plus 180 runs from the
    // left side through the bottom to the right. Here it gives the rounded base, lowest at 28.5.
    body.arcTo(QRectF(left, 25 - ry, 2 * rx, 2 * ry), 180, 180);
    body.lineTo(right, 7);
    body.closeSubpath();
    p.setPen(QPen(Darker(base, 0.5), 1));
    p.setBrush(side);
    p.drawPath(body);
    // The bands between the stacked discs.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Darker(base, 0.45), 1));
    // Just the front half of each ellipse is drawn. Unlike the path's arc above, drawArc counts in
    // sixteenths of a degree, hence the factor 16.
    for (qreal y : {13.0, 19.0})
        p.drawArc(QRectF(left, y - ry, 2 * rx, 2 * ry), 180 * 16, 180 * 16);
    p.setPen(QPen(Darker(base, 0.5), 1));
    p.setBrush(Lighter(base, 0.45));
    // The lid is drawn after the body to cover the straight edge that closes the body's path at
    // height 7.
    p.drawEllipse(QRectF(left, 7 - ry, 2 * rx, 2 * ry));
}

// "Nuevo": a fresh sheet with a plus.
void DrawNew(QPainter &p)
{
    // The half coordinates keep a pen 1 wide on whole pixels: at side 32 a line at 5.5 covers 5 to
    // 6, and at side 64 it covers 10 to 12. Moving them to whole numbers would blur the edges.
    QPainterPath sheet;
    sheet.moveTo(5.5, 2.5);
    sheet.lineTo(18.5, 2.5);
    sheet.lineTo(25.5, 9.5);
    sheet.lineTo(25.5, 29.5);
    sheet.lineTo(5.5, 29.5);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x60, 0x6F, 0x7E), 1));
    p.setBrush(Vertical(2, 30, Qt::white, QColor(0xE8, 0xEE, 0xF4)));
    p.drawPath(sheet);
    QPainterPath fold;
    fold.moveTo(18.5, 2.5);
    fold.lineTo(18.5, 9.5);
    fold.lineTo(25.5, 9.5);
    fold.closeSubpath();
    p.setBrush(QColor(0xC9, 0xD3, 0xDD));
    p.drawPath(fold);
    p.setPen(QPen(QColor(0xA7, 0xB4, 0xC2), 1.4, Qt::SolidLine, Qt::RoundCap));
    // The first line of text stops at 15.5 to stay clear of the folded corner, which begins at
    // 18.5.
    for (qreal y : {8.0, 12.0, 16.0})
        p.drawLine(QPointF(9, y), QPointF(y < 10 ? 15.5 : 22, y));
    // The badge covers the sheet's lower right corner and reaches 30 across and 31 down, still
    // inside the grid.
    const QPointF c(21.5, 22.5);
    GlossyDisc(p, c, 8.5, QColor(0x2E, 0xA0, 0x43));
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-4.2, 0), c + QPointF(4.2, 0));
    p.drawLine(c + QPointF(0, -4.2), c + QPointF(0, 4.2));
}

// Keep the game (a diskette).
void DrawSave(QPainter &p)
{
    // The outline has three rounded corners and one cut off, the upper right. Shutter and label
    // are painted over the body, so the body must come first.
    const QColor base(0x2F, 0x5F, 0xA8);
    QPainterPath body;
    body.moveTo(4.5, 6.5);
    body.quadTo(4.5, 3.5, 7.5, 3.5);
    body.lineTo(24, 3.5);
    body.lineTo(28.5, 8);
    body.lineTo(28.5, 25.5);
    body.quadTo(28.5, 28.5, 25.5, 28.5);
    body.lineTo(7.5, 28.5);
    body.quadTo(4.5, 28.5, 4.5, 25.5);
    body.closeSubpath();
    p.setPen(QPen(Darker(base, 0.45), 1));
    p.setBrush(Vertical(3, 29, Lighter(base, 0.25), Darker(base, 0.15)));
    p.drawPath(body);
    // Shutter.
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(3, 12, QColor(0xE3, 0xE7, 0xEB), QColor(0xB0, 0xB8, 0xC0)));
    p.drawRoundedRect(QRectF(9, 3.5, 13, 8.5), 1, 1);
    p.setBrush(Darker(base, 0.2));
    p.drawRect(QRectF(17, 5, 3, 5.5));
    // Label.
    p.setPen(QPen(QColor(0xB0, 0xB8, 0xC0), 0.8));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(8, 16, 17, 10), 1.2, 1.2);
    p.setPen(QPen(QColor(0xD3, 0x2F, 0x2F), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 19.5), QPointF(22.5, 19.5));
    p.setPen(QPen(QColor(0x9A, 0xA5, 0xB1), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 22.8), QPointF(19.5, 22.8));
}

// Draws one coin lying flat. The height y is the middle of its face, and the rim hangs 2 below
// that, so the coin takes up y - 2.5 to y + 4.5.
void Coin(QPainter &p, qreal cx, qreal y)
{
    const QColor gold(0xF4, 0xBE, 0x2C);
    const QRectF face(cx - 6.5, y - 2.5, 13, 5);
    // The rim seen from the side, then the face.
    p.setPen(QPen(QColor(0x9A, 0x67, 0x00), 0.9));
    p.setBrush(QColor(0xC9, 0x8A, 0x06));
    QPainterPath rim;
    rim.moveTo(face.left(), y);
    rim.lineTo(face.left(), y + 2);
    // The lower half of the face's own ellipse, moved down by 2, makes the front of the rim. The
    // face drawn afterwards hides the straight line that closes this path.
    rim.arcTo(face.translated(0, 2), 180, 180);
    rim.lineTo(face.right(), y);
    rim.closeSubpath();
    p.drawPath(rim);
    QLinearGradient shine(face.left(), 0, face.right(), 0);
    shine.setColorAt(0, Lighter(gold, 0.15));
    shine.setColorAt(0.4, Lighter(gold, 0.55));
    shine.setColorAt(1, gold);
    p.setBrush(shine);
    p.drawEllipse(face);
}

// "Ver Caja": the takings, a note behind two stacks of coins.
void DrawCash(QPainter &p)
{
    // The note is drawn around the origin so that the rotation turns it about its own middle. The
    // saved state must be restored before the coins, which are placed on the upright grid.
    p.save();
    p.translate(15, 11);
    p.rotate(-12);
    const QRectF note(-13, -7, 26, 14);
    p.setPen(QPen(QColor(0x1B, 0x5E, 0x20), 1));
    p.setBrush(Vertical(-7, 7, QColor(0x81, 0xC7, 0x84), QColor(0x43, 0xA0, 0x47)));
    p.drawRoundedRect(note, 1.5, 1.5);
    p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(note.adjusted(2.2, 2.2, -2.2, -2.2), 1, 1);
    p.setBrush(QColor(0xC8, 0xE6, 0xC9));
    p.drawEllipse(QPointF(0, 0), 3.8, 3.8);
    p.restore();

    // Each stack is built from the bottom up, 3.2 apart, so a coin covers the back of the one
    // beneath it. The right stack's faces sit at 26.5, 23.3, 20.1 and 16.9.
    for (int i = 0; i < 2; ++i)
        Coin(p, 9, 24.5 - 3.2 * i);
    for (int i = 0; i < 4; ++i)
        Coin(p, 22.5, 26.5 - 3.2 * i);
}

// The date of the game.
void DrawCalendar(QPainter &p)
{
    const QRectF page(4.5, 5.5, 23, 23);
    p.setPen(QPen(QColor(0x60, 0x6F, 0x7E), 1));
    p.setBrush(Vertical(5, 29, Qt::white, QColor(0xEC, 0xEF, 0xF2)));
    p.drawRoundedRect(page, 2.5, 2.5);
    QPainterPath band;
    band.addRoundedRect(QRectF(4.5, 5.5, 23, 8), 2.5, 2.5);
    band.addRect(QRectF(4.5, 10, 23, 3.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(5, 13, QColor(0xEF, 0x53, 0x50), QColor(0xC6, 0x28, 0x28)));
    p.drawPath(band.simplified());
    p.setPen(QPen(QColor(0x45, 0x5A, 0x64), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 3.5), QPointF(10.5, 8));
    p.drawLine(QPointF(21.5, 3.5), QPointF(21.5, 8));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // The red square is a fixed place in the grid, the third of the second row; the
            // picture does not follow the real date.
            const bool today = row == 1 && col == 2;
            p.setBrush(today ? QColor(0xC6, 0x28, 0x28) : QColor(0x90, 0xA4, 0xAE));
            p.drawRect(QRectF(7.5 + col * 4.6, 16 + row * 4, 3, 2.6));
        }
}

// Close the program.
void DrawClose(QPainter &p)
{
    const QPointF c(16, 16);
    // The disc takes the grid from 2 to 30, the same size that the check, information and globe
    // pictures use, so they look alike side by side.
    GlossyDisc(p, c, 14, QColor(0xD3, 0x2F, 0x2F));
    p.setPen(QPen(Qt::white, 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-5.5, -5.5), c + QPointF(5.5, 5.5));
    p.drawLine(c + QPointF(5.5, -5.5), c + QPointF(-5.5, 5.5));
}

// "Jugar!": start playing.
void DrawPlay(QPainter &p)
{
    QPainterPath tri;
    tri.moveTo(8, 4.5);
    tri.lineTo(27, 16);
    tri.lineTo(8, 27.5);
    tri.closeSubpath();
    QLinearGradient fill(0, 4, 0, 28);
    fill.setColorAt(0, QColor(0x7C, 0xD9, 0x5A));
    fill.setColorAt(0.5, QColor(0x3F, 0xB0, 0x3A));
    fill.setColorAt(1, QColor(0x23, 0x80, 0x2A));
    // The wide pen with round joins is what rounds the triangle's corners; the path itself is
    // sharp.
    p.setPen(QPen(QColor(0x1E, 0x6B, 0x23), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(tri);
    QPainterPath gloss;
    gloss.moveTo(9.5, 7.5);
    gloss.lineTo(22, 15);
    gloss.quadTo(14, 14, 9.5, 17);
    gloss.closeSubpath();
    p.setPen(Qt::NoPen);
    // The low opacity lets the green fill show through the gloss.
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawPath(gloss);
}

// "PREMIO": the prize cup.
void DrawTrophy(QPainter &p)
{
    const QColor gold(0xF2, 0xB7, 0x1F);
    const QColor edge(0x9A, 0x67, 0x00);
    // Handles behind the cup.
    p.setBrush(Qt::NoBrush);
    // Each handle is stroked twice, first 3.6 wide in the dark colour and then 2 wide in gold,
    // which leaves a dark edge of 0.8 on either side. Starting at 90 degrees gives the left half
    // of the circle, at -90 the right half.
    p.setPen(QPen(edge, 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(3, 6, 10, 10), 90 * 16, 180 * 16);
    p.drawArc(QRectF(19, 6, 10, 10), -90 * 16, 180 * 16);
    p.setPen(QPen(gold, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(3, 6, 10, 10), 90 * 16, 180 * 16);
    p.drawArc(QRectF(19, 6, 10, 10), -90 * 16, 180 * 16);

    QPainterPath cup;
    cup.moveTo(7.5, 3.5);
    cup.lineTo(24.5, 3.5);
    cup.cubicTo(24.5, 14, 21, 18.5, 16, 19.5);
    cup.cubicTo(11, 18.5, 7.5, 14, 7.5, 3.5);
    cup.closeSubpath();
    // One gradient spans the full width of the cup and is used again for the stem and foot, so the
    // light falls on all three from the same side.
    QLinearGradient shine(7, 0, 25, 0);
    shine.setColorAt(0, Darker(gold, 0.05));
    shine.setColorAt(0.35, Lighter(gold, 0.6));
    shine.setColorAt(1, Darker(gold, 0.2));
    p.setPen(QPen(edge, 1));
    p.setBrush(shine);
    p.drawPath(cup);
    // Stem and foot.
    p.setBrush(shine);
    p.drawRect(QRectF(14.5, 19, 3, 4.5));
    p.drawRoundedRect(QRectF(10.5, 23, 11, 2.5), 1, 1);
    p.setBrush(Vertical(25, 30, QColor(0x8D, 0x5A, 0x3B), QColor(0x5D, 0x37, 0x22)));
    p.setPen(QPen(QColor(0x4E, 0x2E, 0x1C), 1));
    p.drawRoundedRect(QRectF(8.5, 25.5, 15, 4), 1, 1);
    // A star on the cup.
    QPainterPath star;
    const QPointF c(16, 10);
    // Ten points, 36 degrees apart and starting straight up, alternate between the outer radius
    // 3.8 and the inner 1.6. Around (16, 10) the first is (16, 6.2) and the second about (16.9,
    // 8.7).
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2) ? 1.6 : 3.8;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt = c + QPointF(r * std::cos(a), r * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawPath(star);
}

// "LINEA!": a completed row of balls.
void DrawLine(QPainter &p)
{
    p.setPen(QPen(QColor(0xE0, 0x9B, 0x00), 1));
    p.setBrush(Vertical(9, 23, QColor(0xFF, 0xE0, 0x82), QColor(0xFF, 0xC1, 0x07)));
    p.drawRoundedRect(QRectF(0.5, 9.5, 31, 13), 6.5, 6.5);
    const QColor colours[] = {QColor(0xD3, 0x2F, 0x2F), QColor(0x1E, 0x6F, 0xD9),
                              QColor(0x2E, 0xA0, 0x43), QColor(0xD3, 0x2F, 0x2F)};
    // The centres are 7.5 apart and a ball is 8.2 wide, so each one slightly overlaps its left
    // neighbour. They run from 0.65 to 31.35, within the yellow strip, and are too small for a
    // number disc.
    for (int i = 0; i < 4; ++i)
        BingoBall(p, QPointF(4.75 + i * 7.5, 16), 4.1, colours[i], false);
}

// The voice.
void DrawSpeaker(QPainter &p)
{
    QPainterPath body;
    body.moveTo(3.5, 12);
    body.lineTo(9, 12);
    body.lineTo(16, 5.5);
    body.lineTo(16, 26.5);
    body.lineTo(9, 20);
    body.lineTo(3.5, 20);
    body.closeSubpath();
    p.setPen(QPen(QColor(0x26, 0x32, 0x38), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Vertical(5, 27, QColor(0x90, 0xA4, 0xAE), QColor(0x45, 0x5A, 0x64)));
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x1E, 0x6F, 0xD9), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The three waves share the middle height 16, and their angles are symmetrical about three
    // o'clock: -50 plus 100 ends at +50. Their right edges lie at 21, 26 and 30.
    p.drawArc(QRectF(13, 10, 8, 12), -50 * 16, 100 * 16);
    p.drawArc(QRectF(12, 5.5, 14, 21), -52 * 16, 104 * 16);
    p.drawArc(QRectF(11, 1.5, 19, 29), -54 * 16, 108 * 16);
}

// A claim confirmed.
void DrawCheck(QPainter &p)
{
    const QPointF c(16, 16);
    GlossyDisc(p, c, 14, QColor(0x2E, 0xA0, 0x43));
    QPainterPath tick;
    tick.moveTo(9, 16.5);
    tick.lineTo(14, 21.5);
    tick.lineTo(23, 11);
    // The disc leaves its green gradient as the brush, and drawPath fills even an open path as if
    // it were closed. Without this line the tick would be filled as a wedge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

// Information for the operator.
void DrawInfo(QPainter &p)
{
    const QPointF c(16, 16);
    GlossyDisc(p, c, 14, QColor(0x1E, 0x6F, 0xD9));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The letter is built from a dot and a bar, so it needs no font.
    p.drawEllipse(QPointF(16, 9), 2.3, 2.3);
    p.drawRoundedRect(QRectF(13.8, 13, 4.4, 11.5), 1.2, 1.2);
}

// The board of the 90 balls.
void DrawBoard(QPainter &p)
{
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    p.setBrush(QColor(0x23, 0x23, 0x23));
    p.drawRoundedRect(QRectF(2.5, 4.5, 27, 23), 2, 2);
    // A fixed sample of lit cells: twenty stand in for the whole board, and the pattern has
    // nothing to do with a game's state.
    const bool marked[4][5] = {{1, 0, 1, 0, 0}, {0, 1, 0, 0, 1}, {1, 0, 0, 1, 0}, {0, 0, 1, 0, 1}};
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            p.setBrush(marked[row][col] ? QColor(0xFF, 0x94, 0x28) : QColor(0x58, 0x58, 0x58));
            p.drawRoundedRect(QRectF(4.5 + col * 4.8, 6.5 + row * 5, 3.9, 4), 0.6, 0.6);
        }
}

// The ball button.
void DrawBall(QPainter &p)
{
    BingoBall(p, QPointF(16, 16), 14.5, QColor(0xE0, 0x3A, 0x2F), true);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.7, Qt::SolidLine, Qt::RoundCap));
    // Two strokes that read as a number without needing a font.
    p.drawLine(QPointF(13.3, 12.5), QPointF(13.3, 18.5));
    QPainterPath seven;
    seven.moveTo(15.8, 12.5);
    seven.lineTo(19.8, 12.5);
    seven.lineTo(17, 18.5);
    // Clears the brush left by the ball, which would otherwise fill the angle of the seven.
    p.setBrush(Qt::NoBrush);
    p.drawPath(seven);
}

// "Generar": cards coming out of the printer.
void DrawPrinter(QPainter &p)
{
    // The card being printed, with its grid of numbers.
    p.setPen(QPen(QColor(0x78, 0x86, 0x94), 1));
    // The parts are drawn from back to front. The card reaches down to 15.5 and the body starts at
    // 12.5, so the body hides its lower end and the card seems to come out of it. The last row of
    // squares ends at 12.2, just above the body.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 1.5, 15, 14));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            const bool filled = (row + col) % 2 == 0;
            p.setBrush(filled ? QColor(0x1E, 0x6F, 0xD9) : QColor(0xCF, 0xD8, 0xDC));
            p.drawRect(QRectF(10 + col * 3.2, 3.2 + row * 3.3, 2.4, 2.4));
        }
    // The body.
    p.setPen(QPen(QColor(0x26, 0x32, 0x38), 1));
    p.setBrush(Vertical(12, 25, QColor(0xB0, 0xBE, 0xC5), QColor(0x60, 0x7D, 0x8B)));
    p.drawRoundedRect(QRectF(2.5, 12.5, 27, 12), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4C, 0xAF, 0x50));
    p.drawEllipse(QPointF(25, 16.5), 1.3, 1.3);
    // The sheet that comes out at the front.
    p.setPen(QPen(QColor(0x78, 0x86, 0x94), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 20.5, 15, 9));
    p.setPen(Qt::NoPen);
    for (int col = 0; col < 4; ++col) {
        p.setBrush(col % 2 ? QColor(0xCF, 0xD8, 0xDC) : QColor(0xD3, 0x2F, 0x2F));
        p.drawRect(QRectF(10 + col * 3.2, 23.5, 2.4, 2.4));
    }
    p.setPen(QPen(QColor(0x26, 0x32, 0x38), 1.4));
    // The slot goes over the top edge of the front sheet, so it has to be drawn after it.
    p.drawLine(QPointF(6, 20.5), QPointF(26, 20.5));
}

// "Localizar": look up the stored games.
void DrawMagnifier(QPainter &p)
{
    // The handle is stroked dark and then lighter and narrower, which leaves a border. It comes
    // before the lens so that the ring covers its inner end.
    p.setPen(QPen(QColor(0x3E, 0x27, 0x23), 5.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(27.5, 27.5));
    p.setPen(QPen(QColor(0x79, 0x55, 0x48), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(21, 21), QPointF(27.3, 27.3));
    const QPointF c(12.5, 12.5);
    QRadialGradient glass(c, 9, c + QPointF(-3, -3));
    // The glass is slightly transparent, so a little of the background shows through it.
    glass.setColorAt(0, QColor(0xE3, 0xF2, 0xFD, 235));
    glass.setColorAt(1, QColor(0x90, 0xCA, 0xF9, 220));
    p.setPen(QPen(QColor(0x45, 0x5A, 0x64), 3));
    p.setBrush(glass);
    p.drawEllipse(c, 8.5, 8.5);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(7, 7, 11, 11), 100 * 16, 70 * 16);
}

// The card-generator page on the web.
void DrawGlobe(QPainter &p)
{
    const QPointF c(16, 16);
    GlossyDisc(p, c, 14, QColor(0x1E, 0x88, 0xE5));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 210), 1.2));
    // The lines stop 13.2 from the centre, inside the disc's radius of 14.
    p.drawEllipse(c, 6, 13.2);
    p.drawLine(QPointF(16, 2.8), QPointF(16, 29.2));
    p.drawLine(QPointF(2.8, 16), QPointF(29.2, 16));
    // Both parallels bend towards the equator: the upper one is the lower part of its ellipse,
    // lowest at 12, and the lower one the upper part of its own, highest at 20.
    p.drawArc(QRectF(4, 4, 24, 8), 200 * 16, 140 * 16);
    p.drawArc(QRectF(4, 20, 24, 8), 20 * 16, 140 * 16);
}

// No Icon value leads to this drawing; the window icon functions and DrawAhead name it directly.
void DrawWindowBall(QPainter &p)
{
    BingoBall(p, QPointF(16, 16), 15.5, QColor(0x1E, 0x6F, 0xD9), true);
    p.setPen(QPen(QColor(0xE0, 0x3A, 0x2F), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // A bold "Z" on the disc, the initial of the program.
    QPainterPath z;
    z.moveTo(12.3, 11.2);
    z.lineTo(19.7, 11.2);
    z.lineTo(12.3, 19.8);
    z.lineTo(19.7, 19.8);
    p.drawPath(z);
}

// Paints one drawing into a square image of the given side, which must be positive. It touches
// nothing but its own image and painter, so it can run on the drawing thread as well as on the
// main one.
QImage Render(Drawing draw, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this fill stray pixels would show around
    // the picture.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit grid onto the image: side 64 scales by 2, side 16 by 0.5. Pen widths scale
    // along with the shapes.
    p.scale(size / 32.0, size / 32.0);
    draw(p);
    p.end();
    return image;
}

// Pictures drawn ahead on a thread of their own (DrawAhead), by drawing and
// side. Only the main thread reads and writes this; the thread only draws.
using AheadKey = std::pair<Drawing, int>;
// One batch of pictures. The keys list what the batch will hold, so the main thread can tell
// whether a picture is coming without waiting for the result.
struct Ahead
{
    // Shared, because the result is read once for each picture taken from it, while a plain future
    // gives its result up at the first get.
    std::shared_future<std::map<AheadKey, QImage>> drawn;
    std::vector<AheadKey> keys;
};

std::vector<Ahead> &DrawnAhead()
{
    static std::vector<Ahead> ahead;
    return ahead;
}

// The pointer leads into the vector, so it holds only until a batch is added or the store is
// cleared; use it at once and do not keep it.
const Ahead *AheadWith(const AheadKey &key)
{
    for (const Ahead &ahead : DrawnAhead()) {
        if (std::find(ahead.keys.begin(), ahead.keys.end(), key) != ahead.keys.end())
            return &ahead;
    }
    return nullptr;
}

// The picture drawn ahead for draw at side, waiting for its thread if it is
// still drawing; null when none was asked for.
QImage PictureDrawnAhead(Drawing draw, int side)
{
    const Ahead *ahead = AheadWith({draw, side});
    // The lookup finds its picture because the thread renders exactly the batch's keys. The image
    // stays in the batch, so the greyed variant of the same side can start from it too.
    return ahead ? ahead->drawn.get().at({draw, side}) : QImage();
}

// A picture drawn at each size on its first request and kept; a greyed or
// highlighted one is the style's own variant of it, as for any icon.
class DrawnIconEngine : public QIconEngine
{
public:
    // The sizes are merely what the icon reports as available; pixmap draws other sides just as
    // well.
    DrawnIconEngine(Drawing draw, QList<QSize> sizes)
        : m_draw(draw)
        , m_sizes(std::move(sizes))
    {
    }

    // The copy takes along the pixmaps already made, so a detached icon does not draw them again.
    QIconEngine *clone() const override { return new DrawnIconEngine(*this); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return m_sizes; }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // The pictures are square, so the shorter side decides: a request for 40 x 24 gives 24 x
        // 24.
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        // An empty size leaves here, before it can add an entry to the cache.
        if (side <= 0)
            return QPixmap();
        // Creates a null entry on the first request for this side and mode, and the reference lets
        // the code below fill it in place. The on/off state plays no part, so both states share
        // one pixmap.
        QPixmap &made = m_made[{side, mode}];
        if (made.isNull()) {
            QImage drawn = PictureDrawnAhead(m_draw, side);
            made = QPixmap::fromImage(drawn.isNull() ? Render(m_draw, side) : std::move(drawn));
            // Only a QApplication has a widget style to derive the variant. Under a plain
            // QGuiApplication the normal picture serves for the other modes too.
            if (mode != QIcon::Normal && qobject_cast<QApplication *>(QCoreApplication::instance())) {
                QStyleOption option(0);
                option.palette = QGuiApplication::palette();
                made = QApplication::style()->generatedIconPixmap(mode, made, &option);
            }
        }
        return made;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The picture is made in device pixels: a side of 24 on a screen with ratio 1.5 asks for
        // 36. Setting the ratio on the result makes it count as 24 again when drawn, and the
        // cached pixmap is unchanged because this is a copy.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QSize side = QSize(std::min(rect.width(), rect.height()), std::min(rect.width(), rect.height()));
        QPixmap picture = pixmap((QSizeF(side) * ratio).toSize(), mode, state);
        picture.setDevicePixelRatio(ratio);
        // Centres the square in the rectangle: in one of 40 x 24 the picture starts 8 from the
        // left.
        const QRect at(rect.x() + (rect.width() - side.width()) / 2, rect.y() + (rect.height() - side.height()) / 2,
                       side.width(), side.height());
        painter->drawPixmap(at, picture);
    }

private:
    Drawing m_draw;
    QList<QSize> m_sizes;
    // Keyed by side in pixels and mode. Entries stay as long as the engine does.
    std::map<std::pair<int, QIcon::Mode>, QPixmap> m_made;
};

QIcon MakeIcon(Drawing draw, std::initializer_list<int> sizes)
{
    QList<QSize> listed;
    for (int size : sizes)
        listed.append(QSize(size, size));
    // QIcon takes ownership of the engine. Nothing is drawn yet; that waits for the first request
    // for a pixmap.
    return QIcon(new DrawnIconEngine(draw, listed));
}

Drawing DrawingOf(Icon icon)
{
    // With no default case, a compiler that checks enum switches can point out an Icon added
    // without a drawing. A value outside the list ends in null, which ButtonIcon and DrawAhead
    // both check for.
    switch (icon) {
    case Icon::Database: return DrawDatabase;
    case Icon::New: return DrawNew;
    case Icon::Save: return DrawSave;
    case Icon::Cash: return DrawCash;
    case Icon::Calendar: return DrawCalendar;
    case Icon::Close: return DrawClose;
    case Icon::Play: return DrawPlay;
    case Icon::Trophy: return DrawTrophy;
    case Icon::Line: return DrawLine;
    case Icon::Speaker: return DrawSpeaker;
    case Icon::Check: return DrawCheck;
    case Icon::Info: return DrawInfo;
    case Icon::Board: return DrawBoard;
    case Icon::Ball: return DrawBall;
    case Icon::Printer: return DrawPrinter;
    case Icon::Magnifier: return DrawMagnifier;
    case Icon::Globe: return DrawGlobe;
    }
    return nullptr;
}

// The sizes the window's icon is offered at.
constexpr std::initializer_list<int> WindowIconSides = {16, 32, 64};

// The icons hold pixmaps, which must not outlive the application object:
// the cache is emptied when the application goes away and filled again on
// the next request.
struct IconCache
{
    std::map<Icon, QIcon> buttons;
    // Also serves as the mark that the cache is set up: while it is null, Icons has still to
    // register the clean-up.
    QIcon window;
};

// Bare access, without the set-up that Icons does. The clean-up uses this one, since going through
// Icons could fill the cache again while the application is ending.
IconCache &Store()
{
    static IconCache cache;
    return cache;
}

IconCache &Icons()
{
    IconCache &cache = Store();
    // True on the first use and again after a clean-up, so a later application object in the same
    // process gets a fresh window icon and its own clean-up routine.
    if (cache.window.isNull()) {
        cache.window = MakeIcon(DrawWindowBall, WindowIconSides);
        // Qt runs the routine from the application object's destructor, while pixmaps may still be
        // released. Leaving them to the static's own destructor would be too late.
        qAddPostRoutine([] {
            Store().buttons.clear();
            Store().window = QIcon();
            // Waits for batches still being drawn, so that no drawing thread runs on after the
            // application has gone.
            for (const Ahead &ahead : DrawnAhead())
                ahead.drawn.wait();
            DrawnAhead().clear();
        });
    }
    return cache;
}

// Pixmaps need a running application; without one there is nothing to draw on.
bool CanDraw() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }

} // namespace

QIcon ButtonIcon(Icon icon)
{
    const Drawing draw = DrawingOf(icon);
    if (!CanDraw() || !draw)
        return QIcon();
    // A first request adds a null icon, which is filled just below. Copies of a QIcon share one
    // engine, so a pixmap made for one button serves the others that show the same icon.
    QIcon &made = Icons().buttons[icon];
    if (made.isNull())
        made = MakeIcon(draw, {32, 64});
    return made;
}

// Starts rendering the given buttons at one side, together with the window icon's sizes, and
// returns without waiting. The side is in device pixels and must equal the one later asked for,
// for example 48 for a 32-unit button at ratio 1.5; a picture at another side is drawn when
// requested.
void DrawAhead(const std::vector<Icon> &buttons, int side)
{
    if (!CanDraw())
        return;
    Icons(); // the store is emptied with the application, and what was drawn ahead with it
    std::vector<AheadKey> keys;
    // Leaves out icons without a drawing, pictures an earlier batch already covers and repeats
    // within this call. Asking for Play twice adds one key.
    const auto add = [&](Drawing draw, int size) {
        const AheadKey key(draw, size);
        if (draw && !AheadWith(key) && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    };
    for (Icon icon : buttons)
        add(DrawingOf(icon), side);
    for (int size : WindowIconSides)
        add(DrawWindowBall, size);
    // A repeated call with the same buttons and side ends here and starts no thread.
    if (keys.empty())
        return;
    // The drawings paint on images only, which any thread may do.
    std::shared_future<std::map<AheadKey, QImage>> drawn = std::async(std::launch::async, [keys] {
        std::map<AheadKey, QImage> images;
        for (const AheadKey &key : keys)
            images[key] = Render(key.first, key.second);
        return images;
    });
    // The thread works on its own copy of the keys, so these can be moved away while it runs.
    // Storing the batch right away lets a request made in the meantime find it and wait instead of
    // drawing the picture twice.
    DrawnAhead().push_back({std::move(drawn), std::move(keys)});
}

// Renders afresh on each call and uses neither the cache nor a pixmap, so unlike WindowIcon it
// does not depend on a running application.
QImage WindowIconImage(int size)
{
    return Render(DrawWindowBall, size);
}

QIcon WindowIcon()
{
    if (!CanDraw())
        return QIcon();
    // The first call here, or through the button icons, creates the window icon; later calls
    // return the same one.
    return Icons().window;
}

} // namespace zq
