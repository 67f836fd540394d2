// The floor of bench_startup: a bare Qt window, an empty QWidget of the main
// window's size, timed the way the program is.

#include "app/startuptrace.h"

#include <QApplication>
#include <QWidget>

using zq::startuptrace::Mark;

int main(int argc, char *argv[])
{
    Mark("main");
    QApplication app(argc, argv);
    Mark("application");
    QWidget window;
    window.resize(1024, 700);
    zq::AfterFirstPaint(window, [] {
        zq::startuptrace::FinishWhenSettled();
    });
    window.show();
    window.activateWindow();
    return app.exec();
}
