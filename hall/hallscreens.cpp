#include "hall/hallscreens.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zq {

HallScreens::HallScreens(QWidget &display, QWidget &operatorWindow, QObject *parent)
    : QObject(parent)
    , m_display(display)
    , m_operator(operatorWindow)
{
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &HallScreens::screenAdded);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &HallScreens::screenRemoved);
    m_display.installEventFilter(this);
}

bool HallScreens::eventFilter(QObject *watched, QEvent *event)
{
    // The display asks not to be activated; a window manager or platform that
    // activates it all the same gets the operator's window back at once.
    if (watched == &m_display && event->type() == QEvent::WindowActivate && m_operator.isVisible())
        m_operator.activateWindow();
    return QObject::eventFilter(watched, event);
}

QScreen *HallScreens::hallScreen(const QScreen *leaving) const
{
    const QScreen *own = m_operator.screen();
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != own && screen != leaving)
            return screen;
    return nullptr;
}

void HallScreens::start()
{
    m_started = true;
    if (QScreen *screen = hallScreen())
        openFullScreen(screen);
}

void HallScreens::toggle()
{
    if (m_display.isVisible()) {
        m_display.hide();
        return;
    }
    if (QScreen *screen = hallScreen())
        openFullScreen(screen);
    else
        openAsWindow(m_operator.screen());
}

void HallScreens::screenAdded()
{
    // A projector plugged in while the program runs gets the display, unless
    // the display already fills another hall screen.
    if (!m_started || (m_display.isVisible() && m_display.isFullScreen()))
        return;
    if (QScreen *screen = hallScreen())
        openFullScreen(screen);
}

void HallScreens::screenRemoved(QScreen *screen)
{
    // Qt would move a window of a vanished screen to the primary one, that is
    // in front of the operator: a full-screen display goes to another hall
    // screen or closes. A normal window stays where the operator put it.
    if (!m_display.isVisible() || !m_display.isFullScreen())
        return;
    if (m_display.screen() != screen && hallScreen(screen))
        return;
    if (QScreen *other = hallScreen(screen))
        openFullScreen(other);
    else
        m_display.hide();
}

void HallScreens::openFullScreen(QScreen *screen)
{
    if (m_display.screen() != screen)
        m_display.setScreen(screen);
    m_display.setGeometry(screen->geometry());
    // Not showFullScreen(): that also asks for the focus.
    m_display.setWindowState((m_display.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized))
                             | Qt::WindowFullScreen);
    m_display.show();
}

void HallScreens::openAsWindow(QScreen *screen)
{
    m_display.setScreen(screen);
    const QRect free = screen->availableGeometry();
    QSize size = free.size() / 2;
    size.setHeight(size.width() * 9 / 16);
    m_display.setWindowState(m_display.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    m_display.show();
    m_display.setGeometry(QRect(free.center() - QPoint(size.width() / 2, size.height() / 2), size));
}

} // namespace zq
