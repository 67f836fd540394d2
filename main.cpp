#include "app/application.h"
#include "app/commandline.h"
#include "hall/hallscreens.h"
#include "widgets/fonts.h"
#include "widgets/theme.h"
#include "app/realseams.h"
#include "app/singlecopy.h"
#include "app/startuptrace.h"
#include "report/tf_caja.h"
#include "store/storelock.h"
#include "app/tf_main.h"

#include <memory>

using zq::startuptrace::Mark;

int main(int argc, char *argv[])
{
    Mark("main");
    if (zq::AnswerCommandLine(argc, argv))
        return 0;
    std::thread fontConfiguration = zq::ReadFontConfigurationAhead();
    // The layouts are in pixels at 96 dots per inch; scale them by the screen's
    // own ratio, 1.25 at 120 dots per inch, not rounded to a whole factor.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    zq::Application app(argc, argv);
    Mark("application");
    fontConfiguration.join();
    zq::InstallFontSubstitutes();
    app.setWindowIcon(zq::theme::WindowIcon());
    Mark("fonts and icon");

    zq::RealSeams real;
    // One copy of the program per store: a second start on it says so and
    // ends before it touches the store.
    zq::StoreLock storeLock(zq::StorePathOf(real.seams()));
    if (!zq::TakeStoreForThisCopy(storeLock, real.dialogs()))
        return 1;
    zq::Tf_main f_main(real.seams());
    real.dialogs().setParent(&f_main);
    real.dialogs().setTheme(f_main.theme());
    Mark("main window");
    std::unique_ptr<zq::Tf_caja> f_caja;
    zq::AfterFirstPaint(f_main, [&] {
        // Built hidden and never shown: "Ver Caja" opens a window of its own.
        f_caja = std::make_unique<zq::Tf_caja>(f_main.store(), *real.seams().dialogs, nullptr, zq::RealFileSeams(),
                                               f_main.theme());
        Mark("cash report");
        // The hall's display on a second screen, when the computer has one.
        f_main.hallScreens().start();
        Mark("hall screens");
        zq::startuptrace::FinishWhenSettled();
    });
    f_main.show();
    // Ask for the focus too: a desktop without a window manager (a kiosk screen)
    // would otherwise never activate the window, and the store would stay closed.
    f_main.activateWindow();
    app.exec();
    return 0;
}
