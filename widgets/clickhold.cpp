/*
 * Watches the whole application's events until the first mouse press or the next turn of the event
 * loop, and swallows that press when it lands on the target or a widget inside it.
 */
#include "widgets/clickhold.h"

#include <QApplication>
#include <QEvent>

namespace zq {

ClickHold::ClickHold(QWidget *target)
    : m_target(target)
{
    qApp->installEventFilter(this);
    // Queued, so the press now being delivered comes first.
    QMetaObject::invokeMethod(this, [this] { release(); }, Qt::QueuedConnection);
}

bool ClickHold::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto *receiver = qobject_cast<QWidget *>(watched);
    const bool onTarget = receiver && m_target && (receiver == m_target || m_target->isAncestorOf(receiver));
    release();
    return onTarget;
}

void ClickHold::release()
{
    qApp->removeEventFilter(this);
    deleteLater();
}

} // namespace zq
