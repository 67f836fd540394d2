#pragma once

#include "evening/bote.h"

#include <QString>

namespace zq {

class SettingsStore;

// The bote's settings as "Ajustes" keeps them. A value that cannot be read
// (a store edited by hand) reads as no bote: the bote never pays on a guess.
evening::BoteSettings ReadBoteSettings(SettingsStore &settings);
// The settings as "Ajustes" writes them: whole numbers, the cap in the
// store's plain form ("1500.00").
void WriteBoteSettings(SettingsStore &settings, const evening::BoteSettings &bote);

// Whether the hall's cards may be sold again in a later game.
bool ReusableCards(SettingsStore &settings);

} // namespace zq
