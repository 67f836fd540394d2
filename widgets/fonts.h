#pragma once

#include <thread>

namespace zq {

// Reads the font configuration (fontconfig's files and caches) on a thread of
// its own, while the application connects to the display and so mostly waits
// on the display server. Join it before anything measures or draws text: the
// first caption then finds the configuration read.
std::thread ReadFontConfigurationAhead();

// The layout names faces of another desktop (Segoe UI, Segoe UI Semibold,
// Tahoma, Franklin Gothic Medium). This maps each onto an installed free face,
// once, at start-up, so the layout keeps its names and its sizes.
void InstallFontSubstitutes();

} // namespace zq
