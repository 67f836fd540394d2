// The application's default error report, and when the main window's
// activation runs.

#include "application.h"
#include "fakes.h"
#include "gamestore.h"
#include "messagedialogs.h"
#include "tf_main.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace zq;
using namespace zq::testing;

class TestApplication : public QObject
{
    Q_OBJECT
private slots:
    // An error escaping a handler ends that handler only: its message is
    // reported and the next event is handled as usual.
    void errorsEscapingAHandlerAreReported()
    {
        auto *app = static_cast<Application *>(QCoreApplication::instance());
        QStringList reported;
        app->setErrorReport([&](const QString &message) { reported << message; });

        QPushButton button;
        int stepsDone = 0;
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] {
            ++clicks;
            ++stepsDone;
            if (clicks == 1)
                throw StoreError(QStringLiteral("no such table: temp"));
            ++stepsDone;
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(reported, QStringList{"no such table: temp"});
        QCOMPARE(stepsDone, 1);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(stepsDone, 3);
        QCOMPARE(reported.size(), 1);
        app->setErrorReport({});
    }

    // A real message box over the main window takes the activation away and
    // gives it back when it closes: that must not open the store again. The
    // world has no store folder, so every activation would bring a notice.
    void closingAMessageBoxIsNoActivation()
    {
        FakeWorld world;
        Tf_main window(world.seams());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(world.dialogs.notices().size(), 1);

        MessageDialogs real(&window);
        QTimer::singleShot(0, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        real.notice(QStringLiteral("Por el momento se va abrir un enlace externo."));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(world.dialogs.notices().size(), 1);
    }
};

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_application.moc"
