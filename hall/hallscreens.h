#pragma once

#include <QObject>

class QScreen;
class QWidget;

namespace zq {

// Where the hall's display appears. With a second screen it fills that screen
// from start-up on; it moves or closes when screens come and go; with one
// screen it stays closed until the operator asks for it. Nothing of this is
// stored.
class HallScreens : public QObject
{
    Q_OBJECT
public:
    // `operatorWindow` is the main window: its screen is the operator's, any
    // other is the hall's.
    HallScreens(QWidget &display, QWidget &operatorWindow, QObject *parent = nullptr);

    // At start-up: opens the display full screen on a second screen, if the
    // computer has one, and from then on follows screens added and removed.
    void start();
    // The operator's key: closes the display when it is open; otherwise opens
    // it full screen on a second screen, or as a normal window beside the
    // operator's when there is none.
    void toggle();

    // The first screen that is not the operator's, ignoring `leaving`; null
    // when there is none.
    QScreen *hallScreen(const QScreen *leaving = nullptr) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void screenAdded();
    void screenRemoved(QScreen *screen);
    void openFullScreen(QScreen *screen);
    void openAsWindow(QScreen *screen);

    QWidget &m_display;
    QWidget &m_operator;
    bool m_started = false;
};

} // namespace zq
