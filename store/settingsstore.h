#pragma once

#include <QString>

class QSqlQuery;

namespace zq {

class StoreConnection;

// "Nombre de la sala": the hall's name on its cash report and its cards.
inline const QString HallNameKey = QStringLiteral("sala.nombre");
inline const QString DefaultHallName = QStringLiteral("Zovev Quelva");
// "Reclamos tardíos": "SI" when the hall pays a card whose prize was complete
// before the last ball; anything else, or none, when it does not.
inline const QString LateClaimsKey = QStringLiteral("reclamos.tardios");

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
