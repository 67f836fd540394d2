#pragma once

#include <QString>

class QWidget;
namespace Ui { class Tf_main; }

namespace zq {

// What the stored layout cannot say by itself: the window's border and icon,
// the button pictures, the fields' bound labels and kinds, the board's cells,
// colours and fonts. Called once, right after the form is set up.
void SetUpMainLayout(Ui::Tf_main &ui, QWidget &window);

// Reads the theme `themeFile` and draws the window's pictures (its buttons'
// and its icon) on another thread, to be ready by the first paint. Called
// before the form is set up.
void DrawMainPicturesAhead(const QString &themeFile);

} // namespace zq
