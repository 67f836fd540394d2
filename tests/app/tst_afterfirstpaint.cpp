// What start-up puts off until the main window's first picture is up: it
// must neither run before that paint nor run twice.

#include "app/startuptrace.h"

#include <QPainter>
#include <QtTest>
#include <QWidget>

namespace {

class CountingWidget : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        ++paints;
    }
};

} // namespace

class tst_AfterFirstPaint : public QObject
{
    Q_OBJECT
private slots:
    void runsOnceAfterTheFirstPaint()
    {
        CountingWidget window;
        window.resize(200, 100);
        int runs = 0;
        int paintsSeen = -1;
        zq::AfterFirstPaint(window, [&] {
            ++runs;
            paintsSeen = window.paints;
        });
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0); // not shown, not painted

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(runs, 1);
        QCOMPARE(paintsSeen, 1);

        window.repaint();
        window.update();
        QCoreApplication::processEvents();
        QVERIFY(window.paints > 1);
        QCOMPARE(runs, 1);
    }

    void windowGoneBeforeItsPaint()
    {
        // Nothing runs for a window that never painted, and nothing is left
        // behind to run later.
        int runs = 0;
        {
            CountingWidget window;
            zq::AfterFirstPaint(window, [&] { ++runs; });
        }
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }
};

QTEST_MAIN(tst_AfterFirstPaint)
#include "tst_afterfirstpaint.moc"
