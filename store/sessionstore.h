#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>
#include <optional>

class QSqlQuery;

namespace zq {

class GameArchive;
class IncidentLog;
class StoreConnection;

// A session of the hall (`sesiones`): from the first "Nuevo" after the last
// one closed until "Cerrar sesión".
struct SessionRecord
{
    int number = 0;          // given by the store
    QDateTime opened;        // local time, to the second
    QDateTime closed;        // null while it is open
    QString operatorName;
    bool isOpen() const { return !closed.isValid(); }
};

// The sessions, and which games were played in each.
class SessionStore
{
public:
    // A session opened lists the games stored in no session from `archive`
    // as incidents in `incidents`.
    SessionStore(StoreConnection &connection, GameArchive &archive, IncidentLog &incidents);

    // The session still open, if any (the last one opened when, against the
    // rule, more are).
    std::optional<SessionRecord> openSession();
    // Opens a new session for `operatorName` at `moment` and returns its
    // number (one more than the largest, 1 for the first). Each game stored
    // in no session since sessions were kept, and not listed by an earlier
    // session, becomes an incident of the new one (SIN_SESION, at `moment`)
    // that tells its date, hours and money, so that its acta accounts for
    // it: in the same transaction. Refused (StoreError, nothing written)
    // while another one is open, or without a valid moment.
    int open(const QString &operatorName, const QDateTime &moment);
    // Closes session `number` at `moment`. Refused (StoreError, nothing
    // written) for a session that does not exist, is already closed, or
    // would close before it opened.
    void close(int number, const QDateTime &moment);
    std::optional<SessionRecord> find(int number);
    // The session closed last (the largest number among the closed ones), if any.
    std::optional<SessionRecord> lastClosed();
    // The sessions opened on `date`, in the order they were opened.
    QList<SessionRecord> sessionsOn(const QDate &date);
    // The numbers of the games stored in session `number`, in the order
    // they were stored.
    QVector<int> gamesOf(int number);

private:
    QList<SessionRecord> read();
    void listGamesInNoSession(int session, const QDateTime &moment);

    StoreConnection &m_db;
    GameArchive &m_archive;
    IncidentLog &m_incidents;
    QSqlQuery &m_qexe;
};

} // namespace zq
