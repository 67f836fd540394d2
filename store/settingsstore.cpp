/*
 * Reads and writes text settings by key through one shared query. A key with no row and a row
 * holding NULL both give the caller's fallback, while an engine error is thrown and never mistaken
 * for a missing setting.
 */
#include "store/settingsstore.h"

#include "store/connection.h"

#include <QSqlError>

namespace zq {

SettingsStore::SettingsStore(StoreConnection &connection)
    : m_db(connection)
    , m_qexe(connection.addQuery())
{
}

QString SettingsStore::value(const QString &key, const QString &fallback)
{
    m_db.run(m_qexe, QStringLiteral("SELECT valor FROM ajustes WHERE clave=:K"), {{":K", key}});
    QString value = fallback;
    if (m_qexe.next()) {
        const QVariant kept = m_qexe.value(0);
        if (!kept.isNull())
            value = kept.toString();
    } else if (m_qexe.lastError().isValid()) {
        // next() is false both for no row and for a failed read; the last error tells them apart.
        throw EngineError(m_qexe.lastError());
    }
    // A reading statement left open would hold a read lock on the file.
    m_qexe.finish();
    return value;
}

void SettingsStore::setValue(const QString &key, const QString &value)
{
    m_db.writing([&] {
        m_db.run(m_qexe, QStringLiteral("INSERT OR REPLACE INTO ajustes(clave,valor) VALUES(:K,:V)"),
                 {{":K", key}, {":V", value}});
    });
}

} // namespace zq
