/*
 * Checks the games of a session's programme and turns one into a set-up and its prize shares.
 * CheckProgrammeGame stops at the first refusal, so the order of its tests decides which message
 * is returned. NextGame picks a game by how many were played, FillSetUp copies its price and
 * percentages, and once the takings are known ProgrammeShares and CheckFixedPrizes work from the
 * same game. Nothing is kept between calls.
 */
#include "evening/programme.h"

#include "game/money.h"

#include <cmath>

namespace zq::evening {

namespace {

const QString NameField = QStringLiteral("Nombre");
const QString PriceField = QStringLiteral("Valor Cartón");
const QString LineField = QStringLiteral("% Linea");
const QString BingoField = QStringLiteral("% Zovev");
const QString HouseField = QStringLiteral("% Caja");
const QString LineFixedField = QStringLiteral("Premio Linea");
const QString BingoFixedField = QStringLiteral("Premio Zovev");

FieldError Refuse(const QString &field, const QString &message)
{
    return FieldError{field, message};
}

// An amount between 0 and `maximum`, to the cent.
FieldError CheckAmount(const QString &field, double amount, double maximum)
{
    // Tested before the limits: NaN compares false with both and would be accepted.
    if (!std::isfinite(amount))
        return Refuse(field, QStringLiteral("«%1» no es un importe.").arg(field));
    // The limits apply to the rounded amount, so an excess that rounding removes is accepted.
    const double kept = RoundToCent(amount);
    if (kept < 0)
        return Refuse(field, QStringLiteral("«%1» no puede ser negativo (%2).").arg(field, FormatAmount(kept)));
    if (kept > maximum)
        return Refuse(field, QStringLiteral("«%1» no puede pasar de %2 (%3).")
                                 .arg(field, FormatAmount(maximum), FormatAmount(kept)));
    return {};
}

FieldError CheckPercentage(const QString &field, int percentage)
{
    if (percentage < 0 || percentage > 100)
        return Refuse(field, QStringLiteral("«%1» debe estar entre 0 y 100 (%2).").arg(field).arg(percentage));
    return {};
}

} // namespace

FieldError CheckProgrammeGame(const ProgrammeGame &game)
{
    // Trimmed only for the checks: outer spaces do not count towards the length, and the game
    // keeps its name as typed.
    const QString name = game.name.trimmed();
    if (name.isEmpty())
        return Refuse(NameField, QStringLiteral("El juego necesita un nombre para la pantalla de la sala."));
    if (name.size() > MaxGameNameLength)
        return Refuse(NameField, QStringLiteral("El nombre del juego no puede pasar de %1 letras (tiene %2).")
                                     .arg(MaxGameNameLength)
                                     .arg(name.size()));
    if (FieldError error = CheckAmount(PriceField, game.price, MaxCardPrice); !error.ok())
        return error;
    // Fixed prizes return from here, so the percentages of such a game are not checked.
    if (game.prizes == ProgrammeGame::Prizes::Fixed) {
        if (FieldError error = CheckAmount(LineFixedField, game.lineFixed, MaxCollected); !error.ok())
            return error;
        return CheckAmount(BingoFixedField, game.bingoFixed, MaxCollected);
    }
    for (const auto &[field, percentage] :
         {std::pair{LineField, game.plin}, std::pair{BingoField, game.pbin}, std::pair{HouseField, game.pcaja}})
        if (FieldError error = CheckPercentage(field, percentage); !error.ok())
            return error;
    // Each percentage is within 0 to 100 by now, so the sum is at most 300 and cannot overflow.
    const int sum = game.plin + game.pbin + game.pcaja;
    if (sum != 100)
        return Refuse(LineField, QStringLiteral("«% Linea», «% Zovev» y «% Caja» deben sumar 100 (suman %1).").arg(sum));
    return {};
}

const ProgrammeGame *NextGame(const Programme &programme, int played)
{
    // The count played serves as the index of the next game: in a programme of five, 4 gives the
    // fifth and 5 gives null.
    if (played < 0 || played >= programme.size())
        return nullptr;
    // Points into the caller's programme, so copy the game before that list changes or goes away,
    // as Evening::newGame does.
    return &programme[played];
}

void FillSetUp(GameSetUp &setUp, const ProgrammeGame &game)
{
    setUp.price = RoundToCent(game.price);
    const bool split = game.prizes == ProgrammeGame::Prizes::Split;
    setUp.plin = split ? game.plin : 0;
    setUp.pbin = split ? game.pbin : 0;
    setUp.pcaja = split ? game.pcaja : 0;
    setUp.li = 0;
    setUp.bi = 0;
    setUp.pc = 0;
}

PrizeShares ProgrammeShares(const ProgrammeGame &game, double trec)
{
    if (game.prizes == ProgrammeGame::Prizes::Split)
        return SplitPrizes(trec, game.plin, game.pbin);
    PrizeShares shares;
    shares.tlin = RoundToCent(game.lineFixed);
    shares.tbin = RoundToCent(game.bingoFixed);
    // The house share is the remainder in whole cents, so no cent is lost: 100.00 collected with
    // prizes of 30.00 and 80.00 leaves -10.00.
    shares.tcaja = ToAmount(ToCents(trec) - ToCents(shares.tlin) - ToCents(shares.tbin));
    return shares;
}

FixedPrizesCheck CheckFixedPrizes(const ProgrammeGame &game, double trec, const QLocale &locale)
{
    FixedPrizesCheck check;
    if (game.prizes != ProgrammeGame::Prizes::Fixed)
        return check;
    // Summed in cents because doubles could exceed by a trace: 0.10 and 0.20 make 30 cents, which
    // do not exceed 0.30 collected.
    const Cents prizes = ToCents(game.lineFixed) + ToCents(game.bingoFixed);
    const Cents collected = ToCents(trec);
    check.exceeds = prizes > collected;
    if (check.exceeds)
        check.question = QStringLiteral("Los premios fijos superan lo recaudado (premios %1, recaudado %2). ¿Jugar igual?")
                             .arg(FormatAmount(ToAmount(prizes), locale), FormatAmount(ToAmount(collected), locale));
    return check;
}

} // namespace zq::evening
