#pragma once

class QWidget;

namespace zq {

// The main window's keys, each shown in the hint of the control it presses:
// Intro on the ball button, R on the last ball, F5 on "LINEA!", F6 on
// "PREMIO". A control that already has a hint keeps it, with the key added.
void ShowKeysInHints(QWidget &window);

} // namespace zq
