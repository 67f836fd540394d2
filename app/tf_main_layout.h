#pragma once

#include <QString>

class QWidget;
namespace Ui { class Tf_main; }

namespace zq {

class ThemeRenderer;

// What the stored layout cannot say by itself: the window's border and icon,
// the button pictures, the fields' bound labels and kinds, the board's cells,
// colours and fonts, the colours beyond the layout's own from `theme`. Called
// once, right after the form is set up.
void SetUpMainLayout(Ui::Tf_main &ui, QWidget &window, const ThemeRenderer &theme);

// Reads the theme `themeFile` and draws the window's pictures (its buttons'
// and its icon) on another thread, to be ready by the first paint. Called
// before the form is set up.
void DrawMainPicturesAhead(const QString &themeFile);

} // namespace zq
