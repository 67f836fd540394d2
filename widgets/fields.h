#pragma once

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>
#include <climits>
#include <functional>

class QCalendarWidget;
class QToolButton;

namespace zq {

class Dialogs;

enum class LabelPlace { Above, Left, Right };

// The rule of a numeric field, one for typed, pasted and dropped text alike:
// a text that can never become a value the field takes (a letter, a minus
// where no negatives go, a number beyond the field's limit) is refused at
// once, and the field tells the operator why. A text that may still become
// one (empty, a sign alone) waits until the field is left.
class NumberRule : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
    // Why the text cannot stay in the field, in Spanish; empty when it can.
    virtual QString refusal(const QString &text) const = 0;
    // Whether the text is a value of the field.
    virtual bool complete(const QString &text) const = 0;
    // The reason of the last text refused while editing; asked once.
    QString takeRefusal();

private:
    mutable QString m_refused;
};

// Whole numbers within a range: a signed 32-bit value unless narrowed.
class WholeNumberRule : public NumberRule
{
    Q_OBJECT
public:
    using NumberRule::NumberRule;
    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // The number the text stands for; false when it is none of the range.
    bool read(const QString &text, int *value) const;
    QString refusal(const QString &text) const override;
    bool complete(const QString &text) const override;

private:
    int m_minimum = INT_MIN;
    int m_maximum = INT_MAX;
};

// Amounts up to a limit at which every cent is still held exactly.
class AmountRule : public NumberRule
{
    Q_OBJECT
public:
    using NumberRule::NumberRule;
    void setMaximum(double maximum) { m_maximum = maximum; }
    double maximum() const { return m_maximum; }
    void setAllowNegative(bool allow) { m_allowNegative = allow; }
    // The amount the text stands for (not yet rounded); false when it is none
    // the field takes.
    bool read(const QString &text, double *value) const;
    QString refusal(const QString &text) const override;
    bool complete(const QString &text) const override;

private:
    double m_maximum = 1e13; // 10^15 cents: still exact in a double
    bool m_allowNegative = true;
};

// A one-line edit box with a label bound to it: the label is placed from the
// field's geometry and is shown, hidden, enabled and disabled with the field.
// Signals: clicked() on a mouse click, entered() when the focus comes in,
// exited() when the focus leaves, before the field takes the typed text.
class Field : public QLineEdit
{
    Q_OBJECT
public:
    explicit Field(QWidget *parent = nullptr);

    void bindLabel(QLabel *label, LabelPlace place, int gap);
    QLabel *boundLabel() const { return m_label; }

    // Where the notice about invalid text goes; a message box when not set.
    void setDialogs(Dialogs *dialogs) { m_dialogs = dialogs; }

signals:
    void clicked();
    void entered();
    void exited();

protected:
    // Shows the value as the field shows it without the focus.
    virtual QString displayText() const = 0;
    // Shows the value as plain text for editing.
    virtual QString editText() const = 0;
    // Takes the typed text as the new value; false when it is not acceptable.
    virtual bool takeText(const QString &text) = 0;
    // The notice for a text that was refused ("%1 is not a valid number").
    virtual QString invalidTextNotice(const QString &text) const = 0;
    // Whether the key may be typed (the keystroke filter); read-only fields take none.
    virtual bool acceptsKey(QKeyEvent *event);

    void refresh(); // re-shows the value in the form that fits the focus
    void notify(const QString &text);

    // The numeric kinds give their rule; the field shows what it refuses.
    void setRule(NumberRule *rule);

    bool event(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Whether the field holds the focus as far as entering and leaving go:
    // a window or a popup taking the focus for a while does not count.
    bool isEntered() const { return m_entered; }
    // Keys every field lets through: moving, selecting, copying, Tab, Enter.
    static bool isControlKey(const QKeyEvent *event);

private:
    void placeLabel();
    void leave(Qt::FocusReason reason, QWidget *next);
    void showRefusal();
    NumberRule *m_rule = nullptr;
    QPointer<QLabel> m_label;
    LabelPlace m_place = LabelPlace::Above;
    int m_gap = 0;
    Dialogs *m_dialogs = nullptr;
    bool m_leaving = false;
    bool m_entered = false;
    bool m_returning = false; // the focus comes back to a refused text
    bool m_clickedIn = false;  // entered by a mouse press: select all on its release
};

// Whole number: a signed 32-bit value shown with the display format "0".
class IntegerEdit : public Field
{
    Q_OBJECT
public:
    explicit IntegerEdit(QWidget *parent = nullptr);
    int value() const { return m_value; }
    void setValue(int value);
    // The number in the text when the field's rule takes it, else the value.
    int currentValue() const;
    void setAllowNegative(bool allow);
    void setMaximum(int maximum);
    const WholeNumberRule &rule() const { return *m_rule; }

protected:
    QString displayText() const override;
    QString editText() const override;
    bool takeText(const QString &text) override;
    QString invalidTextNotice(const QString &text) const override;
    bool acceptsKey(QKeyEvent *event) override;

private:
    int m_value = 0;
    WholeNumberRule *m_rule;
};

// Amount: a double kept to the cent, shown "#,0.00" with the locale's separators.
class AmountEdit : public Field
{
    Q_OBJECT
public:
    explicit AmountEdit(QWidget *parent = nullptr);
    double value() const { return m_value; }
    void setValue(double value); // rounds to the cent, halves to even
    void setAllowNegative(bool allow) { m_rule->setAllowNegative(allow); }
    void setMaximum(double maximum) { m_rule->setMaximum(maximum); }
    const AmountRule &rule() const { return *m_rule; }

protected:
    QString displayText() const override;
    QString editText() const override;
    bool takeText(const QString &text) override;
    QString invalidTextNotice(const QString &text) const override;
    bool acceptsKey(QKeyEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    double m_value = 0;
    AmountRule *m_rule;
};

// Date: a date or no date (shown empty), with a calendar button at its right.
class DateEdit : public Field
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);
    QDate date() const { return m_date; } // null: no date
    void setDate(const QDate &date);
    void setDisplayFormat(const QString &format); // "d/M/yyyy", "dd/MM/yyyy"
    void setButtonWidth(int width);
    // Today's date, for completing partial dates; the system's by default.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }
    QToolButton *calendarButton() const { return m_button; }
    // The open calendar popup, or null while it is closed.
    QCalendarWidget *calendar() const;
    // The date a text stands for, completed from the field's date or today;
    // null when the text is not a date (an empty text is no date, see takeText).
    QDate parseDate(const QString &text) const;

public slots:
    void openCalendar();

protected:
    QString displayText() const override;
    QString editText() const override;
    bool takeText(const QString &text) override;
    QString invalidTextNotice(const QString &text) const override;
    bool acceptsKey(QKeyEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QDate m_date;
    QString m_format = QStringLiteral("d/M/yyyy");
    void placeButton();
    QDate today() const;
    QToolButton *m_button = nullptr;
    QPointer<QCalendarWidget> m_calendar;
    int m_buttonWidth = 33;
    std::function<QDate()> m_today;
};

// Text line: plain text with a bound label.
class TextLine : public Field
{
    Q_OBJECT
public:
    explicit TextLine(QWidget *parent = nullptr);
    QString value() const { return text(); }
    void setValue(const QString &value) { setText(value); }

protected:
    QString displayText() const override { return text(); }
    QString editText() const override { return text(); }
    bool takeText(const QString &) override { return true; }
    QString invalidTextNotice(const QString &) const override { return QString(); }
};

} // namespace zq
