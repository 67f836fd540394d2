#pragma once

namespace zq {

// The layout names faces of another desktop (Segoe UI, Segoe UI Semibold,
// Tahoma, Franklin Gothic Medium). This maps each onto an installed free face,
// once, at start-up, so the layout keeps its names and its sizes.
void InstallFontSubstitutes();

} // namespace zq
