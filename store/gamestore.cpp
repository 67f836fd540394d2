/*
 * Builds the hall's stores over one shared connection, in the order the header declares them, so
 * that m_inProgress, m_archive and m_sessions receive references to stores already built.
 */
#include "store/gamestore.h"

namespace zq {

GameStore::GameStore(const QString &connectionName)
    : m_connection(connectionName)
    , m_claims(m_connection)
    , m_bote(m_connection)
    , m_inProgress(m_connection, m_claims)
    , m_archive(m_connection, m_inProgress, m_claims, m_bote)
    , m_series(m_connection)
    , m_settings(m_connection)
    , m_programme(m_connection)
    , m_incidents(m_connection)
    , m_sessions(m_connection, m_archive, m_incidents)
{
}

GameStore::~GameStore() = default;

QString HallName(GameStore &store)
{
    return store.settings().value(HallNameKey, DefaultHallName);
}

} // namespace zq
