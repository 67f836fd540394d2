#include "widgets/field.h"

#include "common/dialogs.h"
#include "widgets/clickhold.h"
#include "widgets/messagedialogs.h"
#include "widgets/numberrules.h"
#include "widgets/numbervalidators.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <utility>

namespace zq {

namespace {

// A window or a popup taking the focus for a while is no leaving: the operator
// comes back to the same field and goes on typing.
bool IsPassingFocus(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace


Field::Field(QWidget *parent)
    : QLineEdit(parent)
{
    // The field's own visibility changes reach its label through this filter.
    installEventFilter(this);
}

void Field::bindLabel(QLabel *label, LabelPlace place, int gap)
{
    if (m_label)
        m_label->removeEventFilter(this);
    m_label = label;
    m_place = place;
    m_gap = gap;
    if (!m_label)
        return;
    if (parentWidget() && m_label->parentWidget() != parentWidget())
        m_label->setParent(parentWidget());
    if (!m_label->testAttribute(Qt::WA_Resized))
        m_label->adjustSize();
    m_label->setBuddy(this);
    m_label->installEventFilter(this);
    m_label->setEnabled(isEnabled());
    m_label->setHidden(isHidden());
    placeLabel();
}

void Field::placeLabel()
{
    if (!m_label)
        return;
    QPoint origin = pos();
    QWidget *labelParent = m_label->parentWidget();
    if (labelParent && labelParent != parentWidget())
        origin = labelParent->mapFromGlobal(mapToGlobal(QPoint(0, 0)));

    const QSize size = m_label->size();
    QPoint at;
    switch (m_place) {
    case LabelPlace::Above:
        at = QPoint(origin.x(), origin.y() - m_gap - size.height());
        break;
    case LabelPlace::Left:
        at = QPoint(origin.x() - m_gap - size.width(),
                    origin.y() + (height() - size.height()) / 2);
        break;
    case LabelPlace::Right:
        at = QPoint(origin.x() + width() + m_gap,
                    origin.y() + (height() - size.height()) / 2);
        break;
    }
    m_label->move(at);
}

bool Field::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && m_label) {
        if (event->type() == QEvent::ShowToParent)
            m_label->setHidden(false);
        else if (event->type() == QEvent::HideToParent)
            m_label->setHidden(true);
    } else if (watched == m_label && event->type() == QEvent::Resize) {
        // A caption that grows keeps its near edge at the gap from the field.
        placeLabel();
    }
    return QLineEdit::eventFilter(watched, event);
}

void Field::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && m_label)
        m_label->setEnabled(isEnabled());
}

void Field::moveEvent(QMoveEvent *event)
{
    QLineEdit::moveEvent(event);
    placeLabel();
}

void Field::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeLabel();
}

void Field::refresh()
{
    const QString shown = (m_entered && !isReadOnly()) ? editText() : displayText();
    if (text() != shown)
        setText(shown);
}

void Field::notify(const QString &text)
{
    if (m_dialogs) {
        m_dialogs->notice(text);
    } else {
        MessageDialogs boxes(window());
        boxes.notice(text);
    }
}

bool Field::isControlKey(const QKeyEvent *event)
{
    // Shortcuts (copy, paste, select all, undo) and whatever the window binds
    // to Alt or Ctrl pass; typing with them does not reach the text.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    return event->text().isEmpty();
}

bool Field::acceptsDigitsAnd(const QKeyEvent *event, const QString &others) const
{
    if (isControlKey(event))
        return true;
    if (isReadOnly())
        return false;
    for (const QChar c : event->text()) {
        if (!IsAsciiDigit(c) && !others.contains(c))
            return false;
    }
    return true;
}

bool Field::acceptsKey(QKeyEvent *event)
{
    return isControlKey(event) || !isReadOnly();
}

void Field::keyPressEvent(QKeyEvent *event)
{
    if (acceptsKey(event))
        QLineEdit::keyPressEvent(event);
    else
        event->accept(); // refused: the key changes nothing and goes nowhere else
}

void Field::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A click into the field selects its whole text, as entering it with Tab
    // does, so what is typed replaces the value; the press itself has put the
    // caret under the mouse. A text dragged over keeps its own selection, and
    // a click into a field already entered only moves the caret.
    if (std::exchange(m_clickedIn, false) && !hasSelectedText() && !isReadOnly())
        selectAll();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void Field::setRule(NumberRule *rule)
{
    m_rule = rule;
    setValidator(rule);
}

bool Field::event(QEvent *event)
{
    // Every way text gets in by hand: keys (and the paste keys), the input
    // method, a drop, the middle button's paste on release.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return QLineEdit::event(event);
    }
    if (m_rule)
        m_rule->takeRefusal();
    QPointer<Field> self(this);
    const bool handled = QLineEdit::event(event);
    if (self)
        showRefusal();
    return handled;
}

void Field::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu's Paste runs after this handler: its refusal is shown then.
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &QMenu::triggered, this, &Field::showRefusal);
    if (m_rule)
        m_rule->takeRefusal();
    menu->popup(event->globalPos());
}

void Field::showRefusal()
{
    if (!m_rule)
        return;
    const QString why = m_rule->takeRefusal();
    if (!why.isEmpty())
        notify(why);
}

void Field::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (m_entered && IsPassingFocus(event->reason()))
        return; // back from a message box or the calendar: still editing
    m_entered = true;
    m_clickedIn = event->reason() == Qt::MouseFocusReason;
    if (m_returning) {
        // The text was refused: the operator corrects what was typed.
        m_returning = false;
        selectAll();
        return;
    }
    if (!isReadOnly()) {
        refresh();
        selectAll();
    }
    emit entered();
}

void Field::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (IsPassingFocus(event->reason()))
        return;
    // A field that never entered was only passed through: the focus went on
    // elsewhere (or came back to a field that refused its text) before it
    // arrived here.
    if (!m_entered)
        return;
    m_entered = false;
    // The control that takes the focus now: what the operator clicked or tabbed to.
    leave(event->reason(), QApplication::focusWidget());
}

void Field::leave(Qt::FocusReason reason, QWidget *next)
{
    // A button clicked to leave a field that keeps the focus does nothing:
    // no game starts and no ball comes on a value other than the one shown.
    const auto holdTheClick = [reason, next] {
        if (reason == Qt::MouseFocusReason && qobject_cast<QAbstractButton *>(next))
            new ClickHold(next);
    };
    if (m_leaving)
        return;
    QPointer<Field> self(this);
    m_leaving = true;
    // Should the handler put the focus back here, the typed text stays.
    m_returning = true;
    emit exited(); // the window's own handler sees the value before the text is taken
    if (!self)
        return;
    m_leaving = false;
    m_returning = false;
    if (m_entered) {
        holdTheClick();
        return; // back in the field: its text is taken when it is left again
    }

    if (isReadOnly()) {
        refresh();
        return;
    }
    const QString typed = text();
    if (takeText(typed)) {
        refresh();
        return;
    }

    // Refused: the value stays and the focus goes back before the notice, so
    // that the field that was about to receive it never enters.
    if (isEnabled() && isVisible()) {
        m_returning = true;
        setFocus(Qt::OtherFocusReason);
        m_returning = false;
    }
    if (!m_entered)
        refresh(); // the focus could not come back: show the value kept
    notify(invalidTextNotice(typed));
    if (self && m_entered)
        holdTheClick();
}

} // namespace zq
