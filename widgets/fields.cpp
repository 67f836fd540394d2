#include "widgets/fields.h"

#include "common/dialogs.h"
#include "widgets/messagedialogs.h"
#include "game/money.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QLocale>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <cmath>
#include <utility>

namespace zq {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

// A window or a popup taking the focus for a while is no leaving: the operator
// comes back to the same field and goes on typing.
bool isPassingFocus(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

bool parseWhole(const QString &text, int *value)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    if (ok)
        *value = number;
    return ok;
}

// The operator's own form first ("1.234,50" where the comma marks decimals),
// then the plain form that other programs copy ("1234.50").
bool parseAmount(const QString &input, double *value)
{
    QString text = input.trimmed();
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    if (text.isEmpty())
        return false;
    bool ok = false;
    double number = QLocale().toDouble(text, &ok);
    if (!ok)
        number = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(number) || !std::isfinite(RoundToCent(number)))
        return false;
    *value = number;
    return true;
}

// A text as a notice quotes it: a pasted page of digits is cut short.
QString Quoted(const QString &text)
{
    constexpr int Longest = 24;
    const QString shown = text.size() > Longest ? text.left(Longest) + QStringLiteral("...") : text;
    return QStringLiteral("\"%1\"").arg(shown);
}

QString NotANumber(const QString &text)
{
    return QStringLiteral("%1 no es un número.").arg(Quoted(text));
}

QString NoNegatives(const QString &text)
{
    return QStringLiteral("%1: este campo no admite números negativos.").arg(Quoted(text));
}

QString AboveMaximum(const QString &text, const QString &maximum)
{
    return QStringLiteral("%1: el máximo de este campo es %2.").arg(Quoted(text), maximum);
}

QString BelowMinimum(const QString &text, const QString &minimum)
{
    return QStringLiteral("%1: el mínimo de este campo es %2.").arg(Quoted(text), minimum);
}

int CountDigits(const QString &text)
{
    int digits = 0;
    for (const QChar c : text)
        digits += isAsciiDigit(c) ? 1 : 0;
    return digits;
}

// Holds back the mouse press that is being delivered while a field keeps the
// focus: the button the operator clicked to leave the field does nothing. It
// goes with that one press, or when the event loop next runs without one.
class ClickHold : public QObject
{
public:
    explicit ClickHold(QWidget *target)
        : m_target(target)
    {
        qApp->installEventFilter(this);
        QMetaObject::invokeMethod(this, [this] { release(); }, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        auto *receiver = qobject_cast<QWidget *>(watched);
        const bool onTarget = receiver && m_target
            && (receiver == m_target || m_target->isAncestorOf(receiver));
        release();
        return onTarget;
    }

private:
    void release()
    {
        qApp->removeEventFilter(this);
        deleteLater();
    }
    QPointer<QWidget> m_target;
};

// The system's short date format made numeric with a four-digit year, so that
// what the field shows while editing reads back as the same date.
QString editDateFormat()
{
    static const QString fallback = QStringLiteral("dd/MM/yyyy");
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s")));
    format.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    while (!format.isEmpty() && QStringLiteral("-./").contains(format.back()))
        format.chop(1);

    QString order;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        int run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            if (order.contains(c) || (c != QLatin1Char('y') && run > 2))
                return fallback;
            order.append(c);
        } else if (!QStringLiteral("-./").contains(c) || run > 1) {
            return fallback;
        }
        i += run;
    }
    return order.size() == 3 ? format : fallback;
}

// The order in which day, month and year are typed: "dMy", "Mdy", "yMd"...
QString dateOrder()
{
    QString order;
    for (const QChar c : editDateFormat()) {
        if ((c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y'))
            && !order.contains(c))
            order.append(c);
    }
    return order;
}

// A two-digit year lies within fifty years of today's.
int expandYear(int shortYear, int currentYear)
{
    int year = currentYear / 100 * 100 + shortYear;
    if (year > currentYear + 50)
        year -= 100;
    else if (year <= currentYear - 50)
        year += 100;
    return year;
}

} // namespace

// ---------------------------------------------------------------------------
// Rules of the numeric fields

QValidator::State NumberRule::validate(QString &input, int &) const
{
    const QString why = refusal(input);
    if (!why.isEmpty()) {
        m_refused = why;
        return Invalid;
    }
    return complete(input) ? Acceptable : Intermediate;
}

QString NumberRule::takeRefusal()
{
    QString why;
    std::swap(why, m_refused);
    return why;
}

void WholeNumberRule::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

bool WholeNumberRule::read(const QString &text, int *value) const
{
    int number = 0;
    if (!parseWhole(text, &number) || number < m_minimum || number > m_maximum)
        return false;
    *value = number;
    return true;
}

bool WholeNumberRule::complete(const QString &text) const
{
    int number = 0;
    return read(text, &number);
}

QString WholeNumberRule::refusal(const QString &input) const
{
    const QString text = input.trimmed();
    for (const QChar c : text) {
        if (!isAsciiDigit(c) && c != QLatin1Char('-'))
            return NotANumber(text);
    }
    if (m_minimum >= 0 && text.contains(QLatin1Char('-')))
        return NoNegatives(text);
    // Only a number with its sign in front has a size; "1-2" waits for the
    // field to be left and is refused there.
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString digits = negative ? text.mid(1) : text;
    if (!allDigits(digits))
        return QString();
    const qlonglong magnitude = digits.size() > 12 ? qlonglong(1e12) : digits.toLongLong();
    const qlonglong number = negative ? -magnitude : magnitude;
    if (number > m_maximum)
        return AboveMaximum(text, QString::number(m_maximum));
    if (number < m_minimum)
        return BelowMinimum(text, QString::number(m_minimum));
    return QString();
}

bool AmountRule::read(const QString &text, double *value) const
{
    double number = 0;
    if (!parseAmount(text, &number) || std::abs(number) > m_maximum
        || (number < 0 && !m_allowNegative))
        return false;
    *value = number;
    return true;
}

bool AmountRule::complete(const QString &text) const
{
    double number = 0;
    return read(text, &number);
}

QString AmountRule::refusal(const QString &input) const
{
    const QString text = input.trimmed();
    const QLocale locale;
    for (const QChar c : text) {
        if (!isAsciiDigit(c) && !QStringLiteral("+-.,").contains(c)
            && !locale.decimalPoint().contains(c) && !locale.groupSeparator().contains(c))
            return NotANumber(text);
    }
    if (!m_allowNegative && text.contains(QLatin1Char('-')))
        return NoNegatives(text);
    double number = 0;
    const bool isNumber = parseAmount(text, &number);
    // Beyond the limit, or too many digits for a double to hold its cents.
    if ((isNumber && std::abs(number) > m_maximum) || (!isNumber && CountDigits(text) > 15))
        return AboveMaximum(text, FormatAmount(m_maximum));
    return QString();
}

// ---------------------------------------------------------------------------
// Field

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
    if (m_entered && isPassingFocus(event->reason()))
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
    if (isPassingFocus(event->reason()))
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

// ---------------------------------------------------------------------------
// IntegerEdit

IntegerEdit::IntegerEdit(QWidget *parent)
    : Field(parent)
    , m_rule(new WholeNumberRule(this))
{
    setRule(m_rule);
    refresh();
}

void IntegerEdit::setAllowNegative(bool allow)
{
    m_rule->setRange(allow ? INT_MIN : 0, m_rule->maximum());
}

void IntegerEdit::setMaximum(int maximum)
{
    m_rule->setRange(m_rule->minimum(), maximum);
}

void IntegerEdit::setValue(int value)
{
    m_value = value;
    refresh();
}

int IntegerEdit::currentValue() const
{
    int number = 0;
    if (m_rule->read(text(), &number))
        return number;
    return m_value;
}

QString IntegerEdit::displayText() const
{
    return QString::number(m_value);
}

QString IntegerEdit::editText() const
{
    return QString::number(m_value);
}

bool IntegerEdit::takeText(const QString &text)
{
    int number = 0;
    if (!m_rule->read(text, &number))
        return false;
    m_value = number;
    return true;
}

QString IntegerEdit::invalidTextNotice(const QString &text) const
{
    return QStringLiteral("%1 is not a valid number").arg(text);
}

bool IntegerEdit::acceptsKey(QKeyEvent *event)
{
    if (isControlKey(event))
        return true;
    if (isReadOnly())
        return false;
    // Only the characters of a number; whether the sign may stay is the rule's.
    for (const QChar c : event->text()) {
        if (!isAsciiDigit(c) && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// AmountEdit

AmountEdit::AmountEdit(QWidget *parent)
    : Field(parent)
    , m_rule(new AmountRule(this))
{
    setRule(m_rule);
    refresh();
}

void AmountEdit::setValue(double value)
{
    m_value = RoundToCent(value);
    if (m_value == 0)
        m_value = 0; // no "-0.00"
    refresh();
}

QString AmountEdit::displayText() const
{
    return FormatAmount(m_value);
}

QString AmountEdit::editText() const
{
    // The plain value: the locale's decimal separator, no grouping and no
    // trailing zeros, ready to be overtyped.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString plain = locale.toString(m_value, 'f', 2);
    const QString point = locale.decimalPoint();
    if (plain.contains(point)) {
        while (plain.endsWith(QLatin1Char('0')))
            plain.chop(1);
        if (plain.endsWith(point))
            plain.chop(point.size());
    }
    return plain;
}

bool AmountEdit::takeText(const QString &text)
{
    double number = 0;
    if (!m_rule->read(text, &number))
        return false;
    m_value = RoundToCent(number);
    if (m_value == 0)
        m_value = 0;
    return true;
}

QString AmountEdit::invalidTextNotice(const QString &text) const
{
    return QStringLiteral("%1 is not a valid number").arg(text);
}

bool AmountEdit::acceptsKey(QKeyEvent *event)
{
    if (isControlKey(event))
        return true;
    if (isReadOnly())
        return false;
    for (const QChar c : event->text()) {
        if (!isAsciiDigit(c) && c != QLatin1Char('+') && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

void AmountEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const QString point = QLocale().decimalPoint();
    const bool separator = typed == QLatin1String(",") || typed == QLatin1String(".")
        || typed == point;
    if (!separator || isControlKey(event) || isReadOnly()) {
        Field::keyPressEvent(event);
        return;
    }
    event->accept();
    // One decimal separator only; one under the selection is about to go.
    QString remaining = text();
    if (hasSelectedText())
        remaining.remove(selectionStart(), selectedText().size());
    if (!remaining.contains(point))
        insert(point);
}

// ---------------------------------------------------------------------------
// DateEdit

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
    return m_today ? m_today() : QDate::currentDate();
}

void DateEdit::setDate(const QDate &date)
{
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
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        event->accept();
        openCalendar();
        return;
    }
    Field::keyPressEvent(event);
}

void DateEdit::openCalendar()
{
    if (isReadOnly() || !isEnabled() || m_calendar)
        return;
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
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - calendar->width())));
    }
    calendar->move(at);
    m_calendar = calendar;
    calendar->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

QDate DateEdit::parseDate(const QString &input) const
{
    static const QRegularExpression separators(QStringLiteral("[-./]"));
    QStringList parts = input.trimmed().split(separators);
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast(); // "5/3/" is as good as "5/3"
    if (parts.isEmpty() || parts.size() > 3)
        return {};
    for (const QString &part : parts) {
        if (!allDigits(part) || part.size() > 4)
            return {};
    }

    // The parts given replace those of the field's date, or today's.
    const QDate base = m_date.isValid() ? m_date : today();
    int day = base.day();
    int month = base.month();
    int year = base.year();

    QString order = dateOrder();
    if (parts.size() == 1)
        order = QStringLiteral("d");
    else if (parts.size() == 2)
        order.remove(QLatin1Char('y'));
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        const int number = part.toInt();
        switch (order.at(i).unicode()) {
        case 'd':
            if (part.size() > 2)
                return {};
            day = number;
            break;
        case 'M':
            if (part.size() > 2)
                return {};
            month = number;
            break;
        default:
            year = part.size() <= 2 ? expandYear(number, today().year()) : number;
            break;
        }
    }
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

QString DateEdit::displayText() const
{
    return m_date.isValid() ? m_date.toString(m_format) : QString();
}

QString DateEdit::editText() const
{
    return m_date.isValid() ? m_date.toString(editDateFormat()) : QString();
}

bool DateEdit::takeText(const QString &text)
{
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
    if (isControlKey(event))
        return true;
    if (isReadOnly())
        return false;
    for (const QChar c : event->text()) {
        if (!isAsciiDigit(c) && !QStringLiteral("-./").contains(c))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// TextLine

TextLine::TextLine(QWidget *parent)
    : Field(parent)
{
}

} // namespace zq
