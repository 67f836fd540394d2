#pragma once

#include <QString>

class QSqlQuery;

namespace zq {

class StoreConnection;

// "Nombre de la sala": the hall's name on its cash report and its cards.
inline const QString HallNameKey = QStringLiteral("sala.nombre");
inline const QString DefaultHallName = QStringLiteral("Zovev Quelva");
// The longest hall's name the reports take on their first line ("Ajustes",
// and a hall's name at the central store).
inline constexpr int MaxHallName = 60;
// "Reclamos tardíos": "SI" when the hall pays a card whose prize was complete
// before the last ball; anything else, or none, when it does not.
inline const QString LateClaimsKey = QStringLiteral("reclamos.tardios");

// The evening: the operator named in each session's acta; "SI" when the
// hall's cards may be sold again in a later game; the bote's percentage of
// each game's takings (0 or none: no bote), the balls within which a bingo
// wins it, and the most it pays at once (0: no limit).
inline const QString OperatorKey = QStringLiteral("sesion.operador");
inline const QString ReusableCardsKey = QStringLiteral("cartones.reutilizables");
inline const QString BotePercentKey = QStringLiteral("bote.porcentaje");
inline const QString BoteBallsKey = QStringLiteral("bote.bolas");
inline const QString BoteCapKey = QStringLiteral("bote.tope");

// The hall's settings (`ajustes`), one value under each key.
class SettingsStore
{
public:
    explicit SettingsStore(StoreConnection &connection);

    // The value kept under `key`, or `fallback` when none is.
    QString value(const QString &key, const QString &fallback = QString());
    // Replaces the value in one statement.
    void setValue(const QString &key, const QString &value);

private:
    StoreConnection &m_db;
    QSqlQuery &m_qexe;
};

} // namespace zq
