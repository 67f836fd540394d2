#pragma once

// Games of a session's programme, as the tests write them.

#include "evening/programme.h"

namespace zq::evening {

// A game whose prizes are a split of the takings.
inline ProgrammeGame SplitGame(const QString &name, double price, int plin, int pbin, int pcaja, bool bote = false)
{
    ProgrammeGame game;
    game.name = name;
    game.price = price;
    game.plin = plin;
    game.pbin = pbin;
    game.pcaja = pcaja;
    game.bote = bote;
    return game;
}

} // namespace zq::evening
