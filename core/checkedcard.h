#pragma once

#include <QString>
#include <QVector>

namespace zq::cards {

// What a player claims with a card.
enum class ClaimKind { Line, Bingo };

// The outcome of checking a claimed card against the balls drawn. Its words
// (the log's, the hall's) are made from it in cards/verdict.cpp only.
enum class Verdict {
    Valid,    // the prize is on the card and the last ball is one of its numbers
    Late,     // the prize is on the card but was complete before the last ball
    NotValid, // the prize is not on the card
    NotSold,  // the card is outside the sale entered for the game
    Unknown,  // no such series or card, or its check code does not match
};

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
    ClaimKind kind = ClaimKind::Line;
    Verdict verdict = Verdict::Unknown;
    QString detail;       // what the operator reads under it
    // The hall pays late claims: a late card is paid as a valid one.
    bool latePaid = false;

    // The hall has this card: its cells are known.
    bool known() const { return !cells.isEmpty(); }
    // The prize is on the card but was complete before the last ball.
    bool late() const { return verdict == Verdict::Late; }
    // The card is paid, and Yes answers a reflex Enter.
    bool valid() const { return verdict == Verdict::Valid || (late() && latePaid); }
};

// What Enter answers at a claim question: Yes while no card has been checked,
// as the plain question has it; once cards are checked, Yes only when one of
// them is valid (a late card counts as valid where the hall pays late claims).
inline bool DefaultClaimAnswer(const QVector<CheckedCard> &cards)
{
    if (cards.isEmpty())
        return true;
    for (const CheckedCard &card : cards)
        if (card.valid())
            return true;
    return false;
}

} // namespace zq::cards
