// The second floor of bench_startup: the main window's form alone, as the
// program shows it at start-up (the generated form, its faces, sizes,
// captions, colours and pictures, the window's icon), with none of the
// program's logic, store or voice behind it, timed the way the program is.
// It reads the theme the program reads: img/zovev.svg in the program folder
// (ZQ_PROGRAM_DIR, else the build's).

#include "app/startuptrace.h"
#include "common/programfolder.h"
#include "app/tf_main_layout.h"
#include "ui_tf_main.h"
#include "widgets/fonts.h"
#include "widgets/theme.h"
#include "widgets/themerenderer.h"

#include <QApplication>
#include <QWidget>

using zq::startuptrace::Mark;

int main(int argc, char *argv[])
{
    Mark("main");
    std::thread fontConfiguration = zq::ReadFontConfigurationAhead();
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    Mark("application");
    fontConfiguration.join();
    zq::InstallFontSubstitutes();
    app.setWindowIcon(zq::theme::WindowIcon());
    Mark("fonts and icon");

    QWidget window;
    Ui::Tf_main form;
    QString programDir = qEnvironmentVariable("ZQ_PROGRAM_DIR", QStringLiteral(ZQ_PROGRAM_DIR_DEFAULT));
    if (!programDir.endsWith(QLatin1Char('/')))
        programDir += QLatin1Char('/');
    const QString themeFile = zq::InFolder(programDir, QLatin1String(zq::place::Theme));
    const zq::ThemeRenderer theme(themeFile);
    zq::DrawMainPicturesAhead(themeFile);
    form.setupUi(&window);
    zq::SetUpMainLayout(form, window, theme);
    Mark("main window");
    zq::AfterFirstPaint(window, [] { zq::startuptrace::FinishWhenSettled(); });
    window.show();
    window.activateWindow();
    return app.exec();
}
