#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>
#include <optional>

class QSqlQuery;

namespace zq {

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
    explicit SessionStore(StoreConnection &connection);

    // The session still open, if any (the last one opened when, against the
    // rule, more are).
    std::optional<SessionRecord> openSession();
    // Opens a new session for `operatorName` at `moment` and returns its
    // number (one more than the largest, 1 for the first). Refused
    // (StoreError, nothing written) while another one is open, or without a
    // valid moment.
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

    StoreConnection &m_db;
    QSqlQuery &m_qexe;
};

} // namespace zq
