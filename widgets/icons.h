#pragma once

#include <QIcon>
#include <QImage>

#include <vector>

namespace zq {

// The button pictures (32 x 32, with transparency), drawn by the program
// itself, in the order of the program's picture list.
enum class Icon {
    Database,  // the store of games
    New,       // "Nuevo": a fresh sheet with a plus
    Save,      // keep the game: a diskette
    Cash,      // "Ver Caja": a note behind two stacks of coins
    Calendar,  // the date of the game
    Close,     // close the program
    Play,      // "Jugar!"
    Trophy,    // "PREMIO": the prize cup
    Line,      // "LINEA!": a completed row of balls
    Speaker,   // the voice
    Check,     // a claim confirmed
    Info,      // information for the operator
    Board,     // the board of the 90 balls
    Ball,      // the ball button
    Printer,   // "Generar": cards coming out of the printer
    Magnifier, // "Localizar": look up the stored games
    Globe,     // the card-generator page on the web
};

QIcon ButtonIcon(Icon icon);
// The window's icon, 32 x 32.
QIcon WindowIcon();

// Starts drawing, on a thread of its own, the pictures of these buttons at
// side pixels and the window's icon at each of its sizes; each icon then takes
// its picture from there the first time it is shown, instead of drawing it
// then. For the main window, whose building keeps the main thread busy.
void DrawAhead(const std::vector<Icon> &buttons, int side);

// The window's picture drawn at any size, for the desktop's icon theme.
QImage WindowIconImage(int size);

} // namespace zq
