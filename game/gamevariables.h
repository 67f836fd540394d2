#pragma once

#include <QString>
#include <cstdint>

namespace zq {

// The variables of the game in progress, zero or empty when the program starts.
struct GameVariables
{
    QString ruta;          // the program folder, with its trailing separator
    QString img_bola;      // the picture of the next ball
    std::uint8_t nbola = 0; // the ball just drawn
    std::uint8_t nsal = 0;  // the draw-order number of the next ball
    std::uint8_t col = 0;   // board column of the last ball
    std::uint8_t fil = 0;   // board row of the last ball
    QString digito;        // last decimal digit of the last ball
    QString wav;           // catalogue name of the last number announced
    std::int32_t lgana = 0; // balls drawn when the line was confirmed
    std::int32_t bgana = 0; // balls drawn when the bingo was confirmed
};

} // namespace zq
