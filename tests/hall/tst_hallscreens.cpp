// Where the hall's display goes on a computer with two screens: full screen
// on the one that is not the operator's from start-up on, away from a screen
// that goes, back when one comes, and the operator's key. Runs on the
// offscreen platform given two screens.

#include "fakes.h"
#include "hall/halldisplay.h"
#include "hall/hallscreens.h"
#include "app/tf_main.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryFile>
#include <QtTest>

using namespace zq;
using namespace zq::testing;

class tst_HallScreens : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensOnTheSecondScreenAtStartUp();
    void keyClosesAndReopensOnTheHallScreen();
    void followsScreensRemovedAndAdded();
    void aNormalWindowStaysWhenAScreenGoes();

private:
    std::unique_ptr<FakeWorld> world;
    std::unique_ptr<Tf_main> window;
    QScreen *operatorScreen = nullptr;
    QScreen *hallScreen = nullptr;
};

void tst_HallScreens::init()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    for (QScreen *screen : screens)
        (screen->name() == QLatin1String("hall") ? hallScreen : operatorScreen) = screen;
    QVERIFY(hallScreen && operatorScreen && hallScreen != operatorScreen);

    world = std::make_unique<FakeWorld>();
    QVERIFY(world->makeStore());
    window = std::make_unique<Tf_main>(world->seams());
    window->setScreen(operatorScreen);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->hallScreens().start();
}

void tst_HallScreens::cleanup()
{
    window.reset();
    world.reset();
}

void tst_HallScreens::opensOnTheSecondScreenAtStartUp()
{
    HallDisplay &display = window->hallDisplay();
    QVERIFY(display.isVisible());
    QVERIFY(display.isFullScreen());
    QCOMPARE(display.screen(), hallScreen);
    QCOMPARE(display.geometry(), hallScreen->geometry());
    QVERIFY(QTest::qWaitForWindowExposed(&display));
    // The operator keeps working in the main window.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(QApplication::activeWindow(), window.get());
}

void tst_HallScreens::keyClosesAndReopensOnTheHallScreen()
{
    HallDisplay &display = window->hallDisplay();
    window->hallKeyPress();
    QVERIFY(!display.isVisible());
    window->hallKeyPress();
    QVERIFY(display.isVisible());
    QVERIFY(display.isFullScreen());
    QCOMPARE(display.screen(), hallScreen);
}

void tst_HallScreens::followsScreensRemovedAndAdded()
{
    HallDisplay &display = window->hallDisplay();
    // The platform tells of a screen going while it still exists.
    emit qGuiApp->screenRemoved(operatorScreen);
    QVERIFY(display.isVisible());
    QCOMPARE(display.screen(), hallScreen);

    emit qGuiApp->screenRemoved(hallScreen);
    QVERIFY(!display.isVisible());
    QVERIFY(window->isVisible());

    emit qGuiApp->screenAdded(hallScreen);
    QVERIFY(display.isVisible());
    QVERIFY(display.isFullScreen());
    QCOMPARE(display.screen(), hallScreen);
}

void tst_HallScreens::aNormalWindowStaysWhenAScreenGoes()
{
    // Opened by hand as a window on the operator's screen (after the hall's
    // screen had gone), it stays open when screens change again.
    HallDisplay &display = window->hallDisplay();
    emit qGuiApp->screenRemoved(hallScreen);
    QVERIFY(!display.isVisible());
    display.setScreen(operatorScreen);
    display.setWindowState(Qt::WindowNoState);
    display.show();
    emit qGuiApp->screenRemoved(hallScreen);
    QVERIFY(display.isVisible());
    QVERIFY(!display.isFullScreen());
}

int main(int argc, char *argv[])
{
    // Two screens side by side: the operator's and the hall's projector.
    QTemporaryFile config;
    if (!config.open())
        return 1;
    config.write(R"({"screens": [
        {"name": "operator", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96},
        {"name": "hall", "x": 1600, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    tst_HallScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hallscreens.moc"
