#pragma once

#include "evening/bote.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace zq {

class SettingsStore;

// The bote's settings as "Ajustes" keeps them. A value that cannot be read
// (a store edited by hand) reads as no bote: the bote never pays on a guess.
evening::BoteSettings ReadBoteSettings(SettingsStore &settings);
// The bote's settings as the store keeps them, key by key: whole numbers,
// the cap in the store's plain form ("1500.00").
QVector<QPair<QString, QString>> BoteSettingValues(const evening::BoteSettings &bote);
// The settings as "Ajustes" writes them: those values.
void WriteBoteSettings(SettingsStore &settings, const evening::BoteSettings &bote);

// Whether the hall's cards may be sold again in a later game.
bool ReusableCards(SettingsStore &settings);

} // namespace zq
