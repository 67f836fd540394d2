#pragma once

#include <QIcon>
#include <QImage>

namespace zq {

// The 17 button pictures (indices 0..16, 32 x 32, with transparency), drawn by
// the program itself, and the window's 32 x 32 icon.
QIcon IconAt(int index);
QIcon WindowIcon();

// The window's picture drawn at any size, for the desktop's icon theme.
QImage WindowIconImage(int size);

} // namespace zq
