/*
 * Keeps an amount rounded to the cent and gives the base field two texts for it, a formatted one
 * at rest and a bare one for typing. Typed text is read by the rule and rounded before it becomes
 * the value. Keys go on to the base field, except a decimal separator, which is put in here.
 */
#include "widgets/amountedit.h"

#include "game/money.h"

#include <QKeyEvent>
#include <QLocale>

namespace zq {

AmountEdit::AmountEdit(QWidget *parent)
    : Field(parent)
    , m_rule(new AmountRule(this))
{
    setRule(m_rule);
    // Called here because a base constructor cannot reach this class's displayText().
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
    // With a decimal comma, "1234,50" becomes "1234,5" and "100,00" becomes "100"; the test keeps
    // a whole number's own zeros.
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
    // On false the old value stays, and Field::leave() takes the focus back.
    const std::optional<double> number = m_rule->read(text);
    if (!number)
        return false;
    m_value = RoundToCent(*number);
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
    // The separators are the key handler's own.
    return acceptsDigitsAnd(event, QStringLiteral("+-"));
}

void AmountEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const QString point = QLocale().decimalPoint();
    // Comma and point both stand for the locale's separator, whichever the keypad sends.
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

} // namespace zq
