#include "store/gamestore.h"

namespace zq {

GameStore::GameStore(const QString &connectionName)
    : m_connection(connectionName)
    , m_claims(m_connection)
    , m_inProgress(m_connection, m_claims)
    , m_archive(m_connection, m_inProgress, m_claims)
    , m_series(m_connection)
    , m_settings(m_connection)
{
}

GameStore::~GameStore() = default;

} // namespace zq
