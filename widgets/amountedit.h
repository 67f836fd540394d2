#pragma once

#include "widgets/field.h"
#include "widgets/numbervalidators.h"

namespace zq {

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

} // namespace zq
