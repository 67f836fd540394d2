/*
 * Holds a date or none, shown in the display format at rest and in the locale's numeric form while
 * it is edited. Typed text must pass through ParseDate() before it replaces the date, while a day
 * picked in the calendar goes straight to setDate(). The button's place is worked out again
 * whenever its width or the field's size changes, and the text margin with it.
 */
#include "widgets/dateedit.h"

#include "widgets/dateparsing.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace zq {

DateEdit::DateEdit(QWidget *parent)
    : Field(parent)
    , m_button(new QToolButton(this))
{
    // The button must not take the focus: pressing it is no leaving the field.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setArrowType(Qt::DownArrow);
    connect(m_button, &QToolButton::clicked, this, &DateEdit::openCalendar);
    placeButton();
    refresh();
}

QCalendarWidget *DateEdit::calendar() const
{
    return m_calendar;
}

QDate DateEdit::today() const
{
    // Without a function set, the system's date is asked for at each call, so it is right after
    // midnight too.
    return m_today ? m_today() : QDate::currentDate();
}

void DateEdit::setDate(const QDate &date)
{
    // Any invalid date is kept as the null one.
    m_date = date.isValid() ? date : QDate();
    refresh();
}

void DateEdit::setDisplayFormat(const QString &format)
{
    m_format = format;
    refresh();
}

void DateEdit::setButtonWidth(int width)
{
    m_buttonWidth = qMax(0, width);
    placeButton();
}

void DateEdit::placeButton()
{
    int frame = 0;
    if (hasFrame()) {
        QStyleOptionFrame option;
        initStyleOption(&option);
        frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    }
    // With a frame of 2, a field 100 wide keeps the 33 pixel button at x = 65; one only 20 wide
    // cuts it to 16 at x = 2.
    const int buttonWidth = qBound(0, m_buttonWidth, qMax(0, width() - 2 * frame));
    m_button->setGeometry(width() - frame - buttonWidth, frame, buttonWidth,
                          qMax(0, height() - 2 * frame));
    // The text stops where the button starts.
    setTextMargins(0, 0, buttonWidth, 0);
}

void DateEdit::resizeEvent(QResizeEvent *event)
{
    Field::resizeEvent(event);
    placeButton();
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    // Caught before Field, which would let it through as a control key without opening anything.
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        event->accept();
        openCalendar();
        return;
    }
    Field::keyPressEvent(event);
}

void DateEdit::openCalendar()
{
    // m_calendar goes null by itself when the closed popup is deleted, which lets the next one
    // open.
    if (isReadOnly() || !isEnabled() || m_calendar)
        return;
    // The button takes no focus, so it is asked for here; the field being left then takes or
    // refuses its text first.
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
        // Another field that refused its text keeps the focus: no calendar.
        if (QApplication::focusWidget() && QApplication::focusWidget() != this)
            return;
    }

    auto *calendar = new QCalendarWidget(this);
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setSelectedDate(m_date.isValid() ? m_date : today());
    auto pick = [this, calendar](QDate date) {
        setDate(date);
        calendar->close();
    };
    connect(calendar, &QCalendarWidget::clicked, this, pick);
    connect(calendar, &QCalendarWidget::activated, this, pick);

    calendar->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.y() + calendar->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - calendar->height());
        // On a screen from 0 to 1919, a calendar 300 wide asked for at 1800 moves to 1619. The
        // inner qMax keeps the upper bound from falling below the lower when the calendar is wider
        // than the screen.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - calendar->width())));
    }
    calendar->move(at);
    m_calendar = calendar;
    calendar->show();
    // Field treats this reason as a passing loss of focus: it stays entered, and a picked date
    // appears in its editing form.
    calendar->setFocus(Qt::PopupFocusReason);
}

QDate DateEdit::parseDate(const QString &text) const
{
    return ParseDate(text, m_date, today(), QLocale());
}

QString DateEdit::displayText() const
{
    return m_date.isValid() ? m_date.toString(m_format) : QString();
}

QString DateEdit::editText() const
{
    return m_date.isValid() ? m_date.toString(EditDateFormat(QLocale())) : QString();
}

bool DateEdit::takeText(const QString &text)
{
    // Empty text is settled here, since ParseDate() gives a null date for it just as for a
    // mistake.
    if (text.trimmed().isEmpty()) {
        m_date = QDate();
        return true;
    }
    const QDate date = parseDate(text);
    if (!date.isValid())
        return false;
    m_date = date;
    return true;
}

QString DateEdit::invalidTextNotice(const QString &text) const
{
    return QStringLiteral("%1 is not a valid date").arg(text);
}

bool DateEdit::acceptsKey(QKeyEvent *event)
{
    return acceptsDigitsAnd(event, QStringLiteral("-./"));
}

} // namespace zq
