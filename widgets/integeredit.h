#pragma once

#include "widgets/field.h"
#include "widgets/numbervalidators.h"

namespace zq {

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

} // namespace zq
