/*
 * Works out the bote, a jackpot fed from the house share of each game and paid to an early bingo.
 * Settings are checked first; then GameMoneyOf takes a game's contribution out of its house share,
 * and BotePayout finds what the winners get from a balance such as BoteBalance gives. Nothing is
 * kept or written here: each result depends on the arguments, and storing the movements is left to
 * the caller.
 */
#include "evening/bote.h"

#include "game/money.h"

#include <algorithm>
#include <cmath>

namespace zq::evening {

namespace {

const QString PorcentajeField = QStringLiteral("bote.porcentaje");
const QString BolasField = QStringLiteral("bote.bolas");
const QString TopeField = QStringLiteral("bote.tope");

} // namespace

FieldError CheckBoteSettings(const BoteSettings &settings)
{
    // Both ends are allowed. The checks stop at the first wrong field, and an empty FieldError
    // means that none was found.
    if (settings.porcentaje < 0 || settings.porcentaje > 100)
        return {PorcentajeField, QStringLiteral("El porcentaje del bote (%1) debe estar entre 0 y 100 (%2).")
                                     .arg(PorcentajeField)
                                     .arg(settings.porcentaje)};
    if (settings.bolas < MinBoteBalls || settings.bolas > MaxBoteBalls)
        return {BolasField, QStringLiteral("Las bolas del bote (%1) deben estar entre %2 y %3 (%4).")
                                .arg(BolasField)
                                .arg(MinBoteBalls)
                                .arg(MaxBoteBalls)
                                .arg(settings.bolas)};
    // Must come before the comparisons: NaN is neither below 0 nor above the maximum and would
    // pass both.
    if (!std::isfinite(settings.tope))
        return {TopeField, QStringLiteral("El tope del bote (%1) no es un importe.").arg(TopeField)};
    const double tope = RoundToCent(settings.tope);
    if (tope < 0)
        return {TopeField,
                QStringLiteral("El tope del bote (%1) no puede ser negativo (%2).").arg(TopeField, FormatAmount(tope))};
    if (tope > MaxCollected)
        return {TopeField, QStringLiteral("El tope del bote (%1) no puede pasar de %2 (%3).")
                               .arg(TopeField, FormatAmount(MaxCollected), FormatAmount(tope))};
    return {};
}

QString BoteRefusal(int botePorcentaje, int pcaja)
{
    // Equal percentages are accepted: the bote may take the whole house share.
    if (botePorcentaje <= pcaja)
        return {};
    return QStringLiteral("El porcentaje del bote (%1) es mayor que el de la caja (%2),\r"
                          "Revise los datos e Intente nuevamente!")
        .arg(botePorcentaje)
        .arg(pcaja);
}

Cents BoteContribution(Cents collected, Cents house, int porcentaje)
{
    if (collected <= 0 || porcentaje <= 0 || house <= 0)
        return 0;
    // Multiplied before dividing, or the fraction would be lost: 5 percent of 1999 cents is 9995 /
    // 100 = 99.
    const Cents share = collected * porcentaje / 100; // whole cents, rounded down
    return std::min(share, house);
}

// With 100.00 collected and prizes of 20.00 and 50.00, the house has 3000 cents; at 5 percent the
// bote takes 500 and leaves it 2500.
GameMoney GameMoneyOf(double trec, const PrizeShares &shares, int porcentaje, bool botePlays)
{
    GameMoney money;
    money.collected = ToCents(trec);
    money.line = ToCents(shares.tlin);
    money.bingo = ToCents(shares.tbin);
    // The house share as the split left it, in cents: what the two prizes
    // leave of the collected amount (SplitPrizes makes it so to the cent).
    const Cents house = money.collected - money.line - money.bingo;
    money.bote = botePlays ? BoteContribution(money.collected, house, porcentaje) : 0;
    money.house = house - money.bote;
    return money;
}

SharedPrize BotePayout(Cents balance, const BoteSettings &settings, int balls, int winners)
{
    if (balls < 1 || balls > settings.bolas || balance <= 0 || winners < 1)
        return {};
    const Cents tope = ToCents(settings.tope);
    // A cap of 0 means no limit. With 150000 in the bote, a cap of 100000 and three winners, each
    // gets 33333 and 50001 stays.
    const Cents won = tope > 0 ? std::min(balance, tope) : balance;
    return ShareEqually(won, winners);
}

// TipoOfWord reads kinds back through these words, so changing one would leave stored rows
// unrecognised.
QString TipoWord(BoteMovement::Tipo tipo)
{
    switch (tipo) {
    case BoteMovement::Tipo::Aporte:
        return QStringLiteral("APORTE");
    case BoteMovement::Tipo::Pago:
        return QStringLiteral("PAGO");
    case BoteMovement::Tipo::Ajuste:
        break;
    }
    return QStringLiteral("AJUSTE");
}

// Tries each kind's word, matching case exactly; `tipo` is left untouched on failure. A new kind
// must join this list too.
bool TipoOfWord(const QString &word, BoteMovement::Tipo &tipo)
{
    for (BoteMovement::Tipo each : {BoteMovement::Tipo::Aporte, BoteMovement::Tipo::Pago, BoteMovement::Tipo::Ajuste})
        if (TipoWord(each) == word) {
            tipo = each;
            return true;
        }
    return false;
}

// Payments are stored negative, so a plain sum is enough: 500 + 500 - 800 = 200.
Cents BoteBalance(const BoteLedger &ledger)
{
    Cents sum = 0;
    for (const BoteMovement &movement : ledger)
        sum += movement.importe;
    return sum;
}

// Shows the balance as given, without applying the cap.
QString BoteScreenText(Cents balance, int bolas, const QLocale &locale)
{
    return QStringLiteral("BOTE %1 — ZOVEV EN %2 BOLAS").arg(FormatAmount(ToAmount(balance), locale)).arg(bolas);
}

} // namespace zq::evening
