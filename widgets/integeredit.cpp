/*
 * Ties a whole-number field to its rule: one range decides both what may be typed and which text
 * becomes m_value, which changes only through setValue or a text that takeText accepts.
 */
#include "widgets/integeredit.h"

#include <QKeyEvent>

namespace zq {

IntegerEdit::IntegerEdit(QWidget *parent)
    : Field(parent)
    , m_rule(new WholeNumberRule(this))
{
    setRule(m_rule);
    refresh();
}

void IntegerEdit::setAllowNegative(bool allow)
{
    // The other bound is kept, so the two setters work in either order; a value already held is
    // not checked again.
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
    // A text still unfinished, such as a lone minus, gives the last value taken.
    return m_rule->read(text()).value_or(m_value);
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
    const std::optional<int> number = m_rule->read(text);
    if (!number)
        return false;
    m_value = *number;
    return true;
}

QString IntegerEdit::invalidTextNotice(const QString &text) const
{
    return QStringLiteral("%1 is not a valid number").arg(text);
}

bool IntegerEdit::acceptsKey(QKeyEvent *event)
{
    // Only the characters of a number; whether the sign may stay is the rule's.
    return acceptsDigitsAnd(event, QStringLiteral("-"));
}

} // namespace zq
