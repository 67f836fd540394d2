/*
 * Turns a stored game's amounts into whole cents; boteIn is copied over without conversion.
 */
#include "evening/storedmoney.h"

namespace zq::evening {

GameMoney StoredMoneyOf(const GameRecord &game)
{
    GameMoney money;
    money.collected = ToCents(game.tr);
    money.line = ToCents(game.li);
    money.bingo = ToCents(game.bi);
    money.house = ToCents(game.pc);
    money.bote = game.boteIn;
    return money;
}

} // namespace zq::evening
