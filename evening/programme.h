#pragma once

#include "evening/cents.h"
#include "game/prizesplit.h"
#include "core/records.h"

#include <QLocale>
#include <QString>
#include <QVector>

namespace zq::evening {

// One game of the programme of the session ("Programa de la sesión"): what
// "Nuevo" puts into the set-up when this game comes next.
struct ProgrammeGame
{
    QString name;        // shown on the hall's screen: "Especial"
    double price = 0;    // price of a card
    // The prizes: a split of what is collected, as the set-up has it, or
    // amounts fixed beforehand whatever the takings.
    enum class Prizes { Split, Fixed };
    Prizes prizes = Prizes::Split;
    int plin = 20;       // Split: line, bingo and house percentages, adding to 100
    int pbin = 75;
    int pcaja = 5;
    double lineFixed = 0;  // Fixed: the line prize
    double bingoFixed = 0; // Fixed: the bingo prize
    bool bote = false;   // the bote plays in this game
};
using Programme = QVector<ProgrammeGame>;

// The longest name the hall's screen shows whole.
constexpr int MaxGameNameLength = 30;

// Checks a programme game, the first wrong field named in a Spanish sentence:
// an empty or too long name; a price that is negative, above what the set-up
// takes or not a number; percentages outside 0 to 100 or not adding up to
// exactly 100; a fixed prize that is negative or above what a game can
// collect. Amounts are judged as the set-up keeps them, to the cent.
FieldError CheckProgrammeGame(const ProgrammeGame &game);

// The programme's game that comes after `played` games of the session, or
// null when the session has played the whole programme (the set-up is then
// left as the operator had it, as without a programme).
const ProgrammeGame *NextGame(const Programme &programme, int played);

// Puts what the programme decides into the set-up that "Nuevo" opens: the
// card price, and the split's percentages (a game of fixed prizes sets them to
// 0, which "Jugar!" accepts). The prizes and the house share are set to 0:
// "Jugar!" works them out. The game's number, date, cards, sale and the tick
// of "Desactivar Recaudación Caja" are left as they are.
void FillSetUp(GameSetUp &setUp, const ProgrammeGame &game);

// The shares "Jugar!" works out for the game from the amount collected: a
// split exactly as the set-up splits today (SplitPrizes), or the fixed prizes
// with the house taking what they leave, which is negative when they take
// more than was collected. The three always add up to `trec`.
PrizeShares ProgrammeShares(const ProgrammeGame &game, double trec);

// Whether the fixed prizes of the game take more than `trec`, and the
// question "Jugar!" then asks with the amounts in it.
struct FixedPrizesCheck
{
    bool exceeds = false;
    QString question; // "Los premios fijos superan lo recaudado (…). ¿Jugar igual?"; empty when they do not
};
FixedPrizesCheck CheckFixedPrizes(const ProgrammeGame &game, double trec, const QLocale &locale = QLocale());

} // namespace zq::evening
