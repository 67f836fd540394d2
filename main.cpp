#include "app/application.h"
#include "hall/hallscreens.h"
#include "widgets/fonts.h"
#include "widgets/icons.h"
#include "app/realseams.h"
#include "report/tf_caja.h"
#include "app/tf_main.h"

int main(int argc, char *argv[])
{
    // The layouts are in pixels at 96 dots per inch; scale them by the screen's
    // own ratio, 1.25 at 120 dots per inch, not rounded to a whole factor.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    zq::Application app(argc, argv);
    zq::InstallFontSubstitutes();
    app.setWindowIcon(zq::WindowIcon());

    zq::RealSeams real;
    zq::Tf_main f_main(real.seams());
    real.dialogs().setParent(&f_main);
    // Built hidden at start-up and never shown: "Ver Caja" opens a window of its own.
    zq::Tf_caja f_caja(f_main.store(), *real.seams().dialogs);
    f_main.show();
    // Ask for the focus too: a desktop without a window manager (a kiosk screen)
    // would otherwise never activate the window, and the store would stay closed.
    f_main.activateWindow();
    // The hall's display on a second screen, when the computer has one.
    f_main.hallScreens().start();
    app.exec();
    return 0;
}
