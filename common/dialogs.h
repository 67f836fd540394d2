#pragma once

#include <QString>

namespace zq {

// The two kinds of modal box the operator answers. The real ones are message
// boxes; tests record what was asked and answer at once.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // A plain notice with one OK button, captioned with the application title.
    virtual void notice(const QString &text) = 0;
    // A question with Yes and No; true only for Yes.
    virtual bool confirm(const QString &title, const QString &text) = 0;
};

// Texts of the system use "\r" as a line break.
inline QString LineBreaks(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace zq
