// When the main window's activation runs.

#include "app/application.h"
#include "fakes.h"
#include "widgets/messagedialogs.h"
#include "app/tf_main.h"

#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace zq;
using namespace zq::testing;

class TestApplication : public QObject
{
    Q_OBJECT
private slots:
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
