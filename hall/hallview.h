#pragma once

#include "core/checkedcard.h"
#include "evening/evening.h"

#include <QColor>
#include <QRegion>
#include <QSizeF>
#include <QString>
#include <QVector>

class QPainter;

namespace zq {

class GameCore;
class ThemeRenderer;

// One ball as the hall sees it: its number and its picture.
struct HallBall
{
    int number = 0;
    QString picture; // the game's name of it: "b_rojo_200.png", "b_azul_200.png"…
    // The body colour of the picture, which edges the ball's cell on the board.
    QColor colour(const ThemeRenderer &theme) const;
};

// A card checked at a claim, as the hall sees it.
struct HallCard
{
    QString identifier;   // "CARTÓN 7-001234-K3QF"; empty: no card
    QVector<int> cells;   // 27 numbers row by row, 0 for a blank; empty for an unknown card
    QVector<bool> marked; // beside `cells`: drawn
    QVector<int> completeRows;
    cards::ClaimKind kind = cards::ClaimKind::Line;
    cards::Verdict verdict = cards::Verdict::Unknown;
    bool valid = false;   // paid: a valid card, or a late one where the hall pays late claims
    QString amount;       // on the final board: what the card won, "93,75 + BOTE 25,00"
};

// Everything the hall's display shows at one moment, in words and numbers; the
// painter below turns it into a picture of any size.
struct HallView
{
    // Before "Jugar!" is accepted the display rests on a calm screen.
    bool idle = true;
    QString idleLine; // under the title on the calm screen; may be empty

    QString gameNumber; // "JUEGO 12", "JUEGO 12 · ESPECIAL" with the programme's name
    QString ballCount;  // "BOLAS 23"
    HallBall last;      // number 0: no ball yet
    QVector<HallBall> previous; // the five before the last, newest first
    QVector<bool> lit;          // index 1..90: drawn in this game
    QString linePrize;  // as the main window shows it: "50,00"
    QString bingoPrize;
    QString lineState;  // "CONFIRMADA CON 12 BOLAS" once confirmed
    QString bingoState;

    // The message in the band under the board: a claim being checked, its
    // outcome. It never covers the board or the last ball.
    QString banner;
    QString bannerDetail;
    // In that band while no message is up, when the bote plays in the game:
    // "BOTE 1.234,50 — ZOVEV EN 40 BOLAS".
    QString bote;

    // The card being checked, shown large beside the board, and how many
    // winning cards the claim has when more than one ("2 CARTONES GANADORES").
    HallCard card;
    QString winners;
    // After a confirmed bingo, once its message has been up: the final
    // board, with the winning cards in place of the balls.
    bool finalBoard = false;
    QVector<HallCard> winningCards;
};

// What the display shows for the game as it stands, with the evening's bote
// line while the bote plays in it; `noPrize` is true while "NO HAY PREMIO" is
// shown after a rejected claim, `finalBoard` once the message of a confirmed
// bingo has been up long enough.
HallView ViewOf(const GameCore &game, const evening::BoteLine &bote, bool noPrize, bool finalBoard = false);

// Draws the view filling a `size` area from (0, 0), nothing outside it, in
// the theme's colours. With a clip set, only the parts that reach the clip
// are drawn.
void PaintHall(QPainter &p, const QSizeF &size, const HallView &view, const ThemeRenderer &theme);

// Where the picture of `after` differs from that of `before` at `size`:
// painting `after` there over a picture of `before` gives the whole picture of
// `after`.
QRegion ChangedArea(const QSizeF &size, const HallView &before, const HallView &after);
// Paints the view only within `parts`: over a picture of `before`, with the
// parts ChangedArea gives, it makes the picture of `after`.
void PaintHallParts(QPainter &p, const QSizeF &size, const HallView &view, const QRegion &parts,
                    const ThemeRenderer &theme);

} // namespace zq
