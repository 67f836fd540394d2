#pragma once

#include "core/checkedcard.h"

#include <QString>
#include <QVector>
#include <functional>

namespace zq {

// Checks the card whose identifier the operator typed.
using CardCheck = std::function<cards::CheckedCard(const QString &typed)>;

// The operator's answer to a claim and the cards checked before it, in order.
struct ClaimAnswer
{
    bool yes = false;
    QVector<cards::CheckedCard> cards;
};

// The kinds of modal box the operator answers. The real ones are message
// boxes; tests record what was asked and answer at once.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // A plain notice with one OK button, captioned with the application title.
    virtual void notice(const QString &text) = 0;
    // A question with Yes and No; true only for Yes.
    virtual bool confirm(const QString &title, const QString &text) = 0;
    // The same question where Enter answers No: for a step that makes or
    // removes something that cannot be taken back.
    virtual bool confirmNoByDefault(const QString &title, const QString &text) { return confirm(title, text); }
    // A claim put to the operator: a question with Yes and No and a field for
    // the card's number, where each card typed is checked with `check` and
    // shown. Without a field of its own it is the plain question.
    virtual ClaimAnswer askClaim(const QString &title, const QString &text, const CardCheck &check)
    {
        Q_UNUSED(check)
        return ClaimAnswer{confirm(title, text), {}};
    }
};

// Texts of the system use "\r" as a line break.
inline QString LineBreaks(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace zq
