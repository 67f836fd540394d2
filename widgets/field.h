#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace zq {

class Dialogs;
class NumberRule;

enum class LabelPlace { Above, Left, Right };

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
    // The keystroke filter of the numeric kinds: control keys, and in an
    // editable field digits and the given other characters.
    bool acceptsDigitsAnd(const QKeyEvent *event, const QString &others) const;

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

} // namespace zq
