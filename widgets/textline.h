/*
 * A field whose text is itself the value: no copy is held, the shown and edited forms are the
 * same, and as every text is taken the notice stays empty.
 */
#pragma once

#include "widgets/field.h"

namespace zq {

// Text line: plain text with a bound label.
class TextLine : public Field
{
    Q_OBJECT
public:
    explicit TextLine(QWidget *parent = nullptr)
        : Field(parent)
    {
    }
    QString value() const { return text(); }
    void setValue(const QString &value) { setText(value); }

protected:
    QString displayText() const override { return text(); }
    QString editText() const override { return text(); }
    bool takeText(const QString &) override { return true; }
    QString invalidTextNotice(const QString &) const override { return QString(); }
};

} // namespace zq
