/*
 * Checks that EventLoopPause keeps a window alive while it waits: paints and ordinary posted
 * events are handled during the wait, mouse and key input only after it. Window::pause queues a
 * callback that runs inside the wait, and the `pausing` flags tell what arrived during it from
 * what arrived later. Each input test then calls processEvents() to let the held input through.
 */
#include "announcer/soundoutput.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace zq;

namespace {

// Counts its paints and notes whether one came while a pause was running.
class Canvas : public QWidget
{
public:
    bool pausing = false;
    // Set from inside the pause, so that a paint not asked for there does not count.
    bool askedToPaint = false;
    bool paintedInPause = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (pausing && askedToPaint)
            paintedInPause = true;
    }
};

// Receives a posted event that is not input.
class Mailbox : public QObject
{
public:
    // Must point to a live flag before a User event arrives. It is read on delivery, not on
    // posting, so the counters tell when the event was handled.
    bool *pausing = nullptr;
    int inPause = 0;
    int after = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        (*pausing ? inPause : after)++;
        return true;
    }
};

// A main window in miniature: a button, a text field and a paint counter.
class Window : public QWidget
{
public:
    Window()
    {
        auto *layout = new QVBoxLayout(this);
        button = new QPushButton("Siguiente", this);
        edit = new QLineEdit(this);
        canvas = new Canvas;
        // A bare QWidget has no size hint; without a minimum the layout could leave it no area to
        // paint.
        canvas->setMinimumSize(50, 50);
        layout->addWidget(button);
        layout->addWidget(edit);
        // The layout gives the canvas its parent, so it is deleted with the window like the other
        // two.
        layout->addWidget(canvas);
        connect(button, &QPushButton::clicked, this, [this] { (pausing ? clicksInPause : clicksAfter)++; });
        // textEdited comes from typing, not from setText(); the |= keeps an edit seen once from
        // being forgotten.
        connect(edit, &QLineEdit::textEdited, this, [this] { editedInPause |= pausing; });
        resize(200, 200);
    }

    // Runs the pause with `during` called from inside it.
    void pause(int milliseconds, const std::function<void()> &during)
    {
        // A zero timer needs an event loop to fire, and none runs before wait(), so the flags
        // below are already set when `during` is called.
        QTimer::singleShot(0, this, during);
        pausing = canvas->pausing = true;
        EventLoopPause().wait(milliseconds);
        pausing = canvas->pausing = false;
    }

    QPushButton *button;
    QLineEdit *edit;
    Canvas *canvas;
    bool pausing = false;
    int clicksInPause = 0;
    int clicksAfter = 0;
    bool editedInPause = false;
};

void PostClick(QWidget *w)
{
    // The centre keeps press and release inside the button; a release outside it would not count
    // as a click.
    const QPointF at = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(at);
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    // The event queue owns and deletes what is posted, hence the `new`. A release reports the
    // buttons still down after it, so none here.
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                   Qt::NoButton, Qt::NoModifier));
}

void PostKey(QWidget *w, Qt::Key key, const QString &text)
{
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

} // namespace

class TestPause : public QObject
{
    Q_OBJECT
private slots:
    void windowKeepsPainting()
    {
        Window window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Mailbox mailbox;
        mailbox.pausing = &window.pausing;

        // Long enough that a busy machine still runs the timer well before the end.
        window.pause(1000, [&] {
            window.canvas->askedToPaint = true;
            // update() only schedules a paint, so the pause's own loop has to carry it out.
            window.canvas->update();
            QCoreApplication::postEvent(&mailbox, new QEvent(QEvent::User));
        });
        QVERIFY(window.canvas->paintedInPause);
        QCOMPARE(mailbox.inPause, 1);
        QCOMPARE(mailbox.after, 0);
    }

    void inputWaitsForTheEnd_data()
    {
        // Route 0 leaves the events in the queue; route 1 hands them to the widgets directly, past
        // the queue. The pause must hold back both.
        QTest::addColumn<int>("route");
        QTest::newRow("posted") << 0;
        QTest::newRow("sent at once") << 1;
    }
    void inputWaitsForTheEnd()
    {
        // A click on "Siguiente" and typing made while the announcement
        // pauses are handled after it, in order, and none is lost.
        QFETCH(int, route);
        Window window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.edit->setFocus();

        window.pause(300, [&] {
            if (route == 0) {
                PostClick(window.button);
                PostKey(window.edit, Qt::Key_4, "4");
                PostKey(window.edit, Qt::Key_2, "2");
            } else {
                QTest::mouseClick(window.button, Qt::LeftButton);
                QTest::keyClick(window.edit, Qt::Key_4);
                QTest::keyClick(window.edit, Qt::Key_2);
            }
        });
        // No event loop has run since the pause returned, so the held input must still be
        // untouched.
        QCOMPARE(window.clicksInPause, 0);
        QVERIFY(!window.editedInPause);
        QCOMPARE(window.edit->text(), QString());

        QCoreApplication::processEvents();
        QCOMPARE(window.clicksAfter, 1);
        // "42" and not "24": the keys kept their order.
        QCOMPARE(window.edit->text(), QStringLiteral("42"));
    }

    void inputForAClosedWidgetIsDropped()
    {
        Window window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPointer<QLineEdit> edit = window.edit;
        window.pause(300, [&] {
            PostKey(edit, Qt::Key_1, "1");
            // Deleted with its key events still undelivered. From here window.edit dangles, so
            // only the QPointer may be used.
            delete edit;
        });
        QVERIFY(edit.isNull());
        // Passes by getting through this: no held key may reach the deleted field.
        QCoreApplication::processEvents();
    }

    void noTimeNoLoop()
    {
        // A pause of no length returns without handling anything.
        Mailbox mailbox;
        // Set by hand, as there is no Window here to do it.
        bool pausing = true;
        mailbox.pausing = &pausing;
        QCoreApplication::postEvent(&mailbox, new QEvent(QEvent::User));
        EventLoopPause().wait(0);
        QCOMPARE(mailbox.inPause, 0);
        pausing = false;
        QCoreApplication::processEvents();
        QCOMPARE(mailbox.after, 1);
    }
};

QTEST_MAIN(TestPause)
#include "tst_pause.moc"
