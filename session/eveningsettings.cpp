/*
 * Turns the bote's settings into text values in the store and back, and reads the reusable cards
 * flag. Reading is all or nothing: one bad number, or a combination CheckBoteSettings refuses,
 * gives back the default settings.
 */
#include "session/eveningsettings.h"

#include "store/settingsstore.h"

namespace zq {

evening::BoteSettings ReadBoteSettings(SettingsStore &settings)
{
    evening::BoteSettings bote;
    bool ok = false;
    const int porcentaje = settings.value(BotePercentKey).toInt(&ok);
    if (!ok)
        return bote;
    const QString bolas = settings.value(BoteBallsKey);
    const QString tope = settings.value(BoteCapKey);
    bote.porcentaje = porcentaje;
    // An empty ball count or cap keeps its default and leaves ok true; text such as "x" clears ok,
    // which skips the cap and ends in the defaults below.
    if (!bolas.isEmpty())
        bote.bolas = bolas.toInt(&ok);
    if (ok && !tope.isEmpty())
        bote.tope = tope.toDouble(&ok);
    if (!ok || !evening::CheckBoteSettings(bote).ok())
        return {};
    return bote;
}

QVector<QPair<QString, QString>> BoteSettingValues(const evening::BoteSettings &bote)
{
    return {{BotePercentKey, QString::number(bote.porcentaje)},
            {BoteBallsKey, QString::number(bote.bolas)},
            {BoteCapKey, QString::number(bote.tope, 'f', 2)}};
}

void WriteBoteSettings(SettingsStore &settings, const evening::BoteSettings &bote)
{
    for (const auto &[key, value] : BoteSettingValues(bote))
        settings.setValue(key, value);
}

bool ReusableCards(SettingsStore &settings)
{
    // Exact match: "si" or an empty value reads as false.
    return settings.value(ReusableCardsKey) == QLatin1String("SI");
}

} // namespace zq
