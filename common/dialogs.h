#pragma once

#include <QString>
#include <QVector>
#include <functional>

namespace zq {

// One card checked at a claim question: what the question and the hall's
// screen show of it, and what the claims log keeps.
struct CheckedCard
{
    QString identifier;   // as printed, "7-001234-K3QF"; as typed when no card has it
    int serie = 0;        // 0 when the text names no card
    int carton = 0;
    QVector<int> cells;   // 27 numbers row by row, 0 for a blank; empty when no card was found
    QVector<bool> marked; // beside `cells`: the numbers drawn
    QVector<int> completeRows; // rows 0..2 whose five numbers are all drawn
    QString verdict;      // as the log keeps it: "VALIDO", "TARDIO", "NO VALIDO", "NO VENDIDO", "DESCONOCIDO"
    QString detail;       // what the operator reads under it
    QString hallWords;    // the verdict for the hall: "LÍNEA VÁLIDA", "NO HAY LÍNEA"…
    bool valid = false;   // only a valid card makes Yes the answer to a reflex Enter
    bool late = false;    // the prize is on the card but was complete before the last ball
    // The hall has this card: its cells are known.
    bool known() const { return !cells.isEmpty(); }
};

// Checks the card whose identifier the operator typed.
using CardCheck = std::function<CheckedCard(const QString &typed)>;

// The operator's answer to a claim and the cards checked before it, in order.
struct ClaimAnswer
{
    bool yes = false;
    QVector<CheckedCard> cards;
};

// What Enter answers at a claim question: Yes while no card has been checked,
// as the plain question has it; once cards are checked, Yes only when one of
// them is valid (a late card counts as valid where the hall pays late claims).
inline bool DefaultClaimAnswer(const QVector<CheckedCard> &cards)
{
    if (cards.isEmpty())
        return true;
    for (const CheckedCard &card : cards)
        if (card.valid)
            return true;
    return false;
}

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
