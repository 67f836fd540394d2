#pragma once

#include <QIcon>

namespace zq {

// The 17 button pictures (indices 0..16, 32 x 32, with transparency), drawn by
// the program itself, and the window's 32 x 32 icon.
QIcon IconAt(int index);
QIcon WindowIcon();

} // namespace zq
