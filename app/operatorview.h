#pragma once

#include "game/gamecore.h"

#include <QString>
#include <QVector>
#include <optional>

namespace zq {

// The last ball as the main window shows it: its number on its picture.
struct ShownBall
{
    int number = 0;
    QString picture; // the game's name of it: "b_rojo_200.png", "b_azul_200.png"…
    bool operator==(const ShownBall &other) const { return number == other.number && picture == other.picture; }
    bool operator!=(const ShownBall &other) const { return !(*this == other); }
};

// Everything the main window shows that comes from the game, at one moment.
// The window paints it from this one value, repainting only what changed; the
// set-up the operator types is the operator's, not part of it.
struct OperatorView
{
    // The commands open now: the buttons and their keys, "Ver Caja", the
    // house switch and the collected amount.
    GameCommands commands;
    // "Jugar!", "Generar" and the set-up fields: opened by "Nuevo", closed
    // once the set-up is accepted.
    bool setUpOpen = false;
    QString ballCaption; // "1ra Bola!" until the run's first ball, then "Siguiente"

    int gameNumber = 0; // snro
    // The game's money as it will be stored (GameCore::money): the prizes as
    // their winners are paid, in tlin and tbin.
    double linePrize = 0;
    double bingoPrize = 0;
    // tcaja: the house's share, after the bote's contribution, once the
    // set-up is accepted; none until then, and the field keeps the last game's.
    std::optional<double> houseShare;
    // Beside it while the bote plays in the game: its contribution.
    std::optional<double> boteContribution;

    bool prizeStatusShown = false;
    QString lineStatus;  // "[Jugando]", "[Confirmado]"
    QString bingoStatus; // "[Jugando]", "[Confirmado]", "[Sin guardar]"

    int ballCount = 0; // cb
    // None before this game's first ball: the last game's stays on show.
    std::optional<ShownBall> lastBall;
    QString order;      // the order of exit: "(07) (81) "
    QVector<int> board; // the balls on the board, in the order they came out
};

// What the main window shows of the game as it stands.
OperatorView OperatorViewOf(const GameCore &game);

} // namespace zq
