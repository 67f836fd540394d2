#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QVector>

class QPainter;

namespace zq {

class GameCore;

// One ball as the hall sees it: its number and the colour of its picture.
struct HallBall
{
    int number = 0;
    QColor colour;
};

// Everything the hall's display shows at one moment, in words and numbers; the
// painter below turns it into a picture of any size.
struct HallView
{
    // Before "Jugar!" is accepted the display rests on a calm screen.
    bool idle = true;
    QString idleLine; // under the title on the calm screen; may be empty

    QString gameNumber; // "JUEGO 12"
    QString ballCount;  // "BOLAS 23"
    HallBall last;      // number 0: no ball yet
    QVector<HallBall> previous; // the five before the last, newest first
    QVector<bool> lit;          // index 1..90: drawn in this game
    QString linePrize;  // as the main window shows it: "50,00"
    QString bingoPrize;
    QString lineState;  // "CONFIRMADA CON 12 BOLAS" once confirmed
    QString bingoState;

    // The message across the middle: a claim being checked, its outcome.
    QString banner;
    QString bannerDetail;
};

// What the display shows for the game as it stands; `noPrize` is true while
// "NO HAY PREMIO" is shown after a rejected claim.
HallView ViewOf(const GameCore &game, bool noPrize);

// Draws the view filling a `size` area from (0, 0), nothing outside it.
void PaintHall(QPainter &p, const QSizeF &size, const HallView &view);

} // namespace zq
