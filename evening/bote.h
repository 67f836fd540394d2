#pragma once

#include "evening/cents.h"
#include "evening/shares.h"
#include "game/prizesplit.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVector>

namespace zq::evening {

// The bote's settings in "Ajustes".
struct BoteSettings
{
    int porcentaje = 0; // bote.porcentaje: percent of each game's takings, taken from the house share (0 to 100)
    int bolas = 40;     // bote.bolas: a bingo confirmed within this many balls wins it (15 to 90)
    double tope = 0;    // bote.tope: the most paid at once, what is above stays; 0 is no limit
};

constexpr int MinBoteBalls = 15;
constexpr int MaxBoteBalls = 90;

// Checks the settings, the first wrong one named ("bote.bolas") in a Spanish
// sentence.
FieldError CheckBoteSettings(const BoteSettings &settings);

// "Jugar!"'s refusal of a bote percentage larger than the house's, naming
// both; empty when the bote fits in the house share.
QString BoteRefusal(int botePorcentaje, int pcaja);

// One game's money once the bote has taken its part, in whole cents:
// collected = line + bingo + house + bote, always.
struct GameMoney
{
    Cents collected = 0;
    Cents line = 0;  // the line prize, as the split made it
    Cents bingo = 0; // the bingo prize, as the split made it
    Cents house = 0; // the house share, less the bote's contribution
    Cents bote = 0;  // the contribution to the bote
};

// A game's contribution: `porcentaje` percent of the collected amount, rounded
// down to the whole cent, and never more than the house share has (the two
// prizes may have rounded up the cent the house would have given) nor below 0.
Cents BoteContribution(Cents collected, Cents house, int porcentaje);

// The game's money from the shares its set-up worked out (left exactly as
// they are) and, when the bote plays, its contribution out of the house share.
GameMoney GameMoneyOf(double trec, const PrizeShares &shares, int porcentaje, bool botePlays);

// The bote won by a bingo confirmed at ball `balls` with `winners` valid
// cards, from the ledger's `balance`: nothing when the bingo came after
// `settings.bolas` balls or the bote is empty; otherwise the balance up to the
// cap, shared among the winners in equal whole cents. The cents that do not
// divide stay in the bote: what is paid (the PAGO written) is `paid()`.
SharedPrize BotePayout(Cents balance, const BoteSettings &settings, int balls, int winners);

// A movement of the bote's ledger (`bote_movimientos`), never changed once
// written: the bote is the sum of `importe` over all of them.
struct BoteMovement
{
    enum class Tipo { Aporte, Pago, Ajuste };
    qint64 id = 0;      // the row, given by the store; 0 before it is written
    QDateTime momento;  // local time, to the second
    int id_ju = 0;      // the game; 0 for an adjustment outside a game
    Tipo tipo = Tipo::Aporte;
    Cents importe = 0;  // APORTE positive, PAGO negative, AJUSTE either
    QString motivo;     // an adjustment's reason; empty otherwise
};
using BoteLedger = QVector<BoteMovement>;

// "APORTE", "PAGO", "AJUSTE", as the ledger keeps them.
QString TipoWord(BoteMovement::Tipo tipo);
// The kind written as `word`; false for any other text.
bool TipoOfWord(const QString &word, BoteMovement::Tipo &tipo);

// What the ledger holds: the sum of its movements.
Cents BoteBalance(const BoteLedger &ledger);

// The bote on the hall's screen: "BOTE 1.234,50 — ZOVEV EN 40 BOLAS", the
// amount as the program shows money, in the given locale.
QString BoteScreenText(Cents balance, int bolas, const QLocale &locale = QLocale());

} // namespace zq::evening
