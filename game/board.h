#pragma once

#include <QString>

namespace zq {

inline constexpr int BallCount = 90;
inline constexpr int BoardColumns = 10;
inline constexpr int BoardRows = 9;

// "07" for 7, "90" for 90: what the board and the order of exit show.
QString TwoDigitText(int ball);
// The order-of-exit entry of a ball: "(07) ".
QString OrderEntry(int ball);
// Row 0 holds 1..10, row 8 holds 81..90.
int BoardRow(int ball);
// Column from the last decimal digit: "1" is column 0, ..., "0" is column 9.
int BoardColumn(const QString &lastDigit);
QString LastDigit(int ball);

// The ball pictures, in the order the balls of a game take them.
inline const char *const RedBall = "b_rojo_200.png";
inline const char *const BlueBall = "b_azul_200.png";
inline const char *const GreenBall = "b_verde_200.png";
// red -> blue -> green -> red
QString NextBallPicture(const QString &current);
// The picture of the game's ball at draw-order `position` (1 for the first):
// red, blue, green, red, ...
QString BallPictureAt(int position);

} // namespace zq
