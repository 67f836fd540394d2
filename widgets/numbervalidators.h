#pragma once

#include "widgets/numberrules.h"

#include <QValidator>

namespace zq {

// A numeric field's rule as the line edit applies it to every change of its
// text: a text the rule refuses never gets in, and the field tells the
// operator why (see numberrules.h). A text that may still become a value
// waits until the field is left.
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

class WholeNumberRule : public NumberRule
{
    Q_OBJECT
public:
    using NumberRule::NumberRule;
    void setRange(int minimum, int maximum) { m_range = {minimum, maximum}; }
    int minimum() const { return m_range.minimum; }
    int maximum() const { return m_range.maximum; }
    // The number the text stands for; none when it is none of the range.
    std::optional<int> read(const QString &text) const { return ReadWhole(text, m_range); }
    QString refusal(const QString &text) const override { return WholeRefusal(text, m_range); }
    bool complete(const QString &text) const override { return read(text).has_value(); }

private:
    WholeRange m_range;
};

// Amounts in the system's locale.
class AmountRule : public NumberRule
{
    Q_OBJECT
public:
    using NumberRule::NumberRule;
    void setMaximum(double maximum) { m_limits.maximum = maximum; }
    double maximum() const { return m_limits.maximum; }
    void setAllowNegative(bool allow) { m_limits.allowNegative = allow; }
    // The amount the text stands for (not yet rounded); none when the field
    // does not take it.
    std::optional<double> read(const QString &text) const { return ReadAmount(text, m_limits, QLocale()); }
    QString refusal(const QString &text) const override { return AmountRefusal(text, m_limits, QLocale()); }
    bool complete(const QString &text) const override { return read(text).has_value(); }

private:
    AmountLimits m_limits;
};

} // namespace zq
