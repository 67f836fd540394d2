#pragma once

#include "common/storeerror.h"
#include "store/enginefailure.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace zq {

// What StoreConnection::connect found, in one answer.
struct ConnectResult
{
    enum Kind {
        Connected,  // open and up to date (or already open)
        NotOpened,  // no file named, or it could not be opened or created (its folder missing)
        Damaged,    // it failed the engine's quick check: closed again at once, never written to
        NotUpToDate // a store of an earlier version that could not be brought up to date: closed
    };
    Kind kind = NotOpened;
    // Damaged: the engine's words on the damage; NotUpToDate: why the
    // upgrade failed (the engine's message). Empty otherwise.
    QString message;

    explicit operator bool() const { return kind == Connected; }
};

// A date as the store keeps it: "YYYY-MM-DD"; empty for no date.
QString StoreDateText(const QDate &date);
// The same, refusing a date that is not valid (StoreError).
QString CheckedStoreDateText(const QDate &date);
// A moment as the store keeps it: "YYYY-MM-DD HH:MM:SS", local time; null
// for none.
QVariant StoreMoment(const QDateTime &moment);
// A moment read back; null (invalid) for a null or a text of another form.
QDateTime StoredMoment(const QVariant &value);
// A value written as null when it says nothing: a number 0, an empty text.
QVariant OrNull(int number);
QVariant OrNull(const QString &text);
// Steps a reading statement to its next row: true on a row; false when there
// is none left, the statement then finished (a reading statement left open
// would hold a read lock on the file); StoreError when the step failed.
bool NextRow(QSqlQuery &query);
// A value read back where the program needs a whole number; a null reads 0,
// anything else that is not a number is an error of the stored data.
int StoredWholeNumber(const QVariant &value, const char *column);

// The connection to the hall's SQLite file, on which the stores of each
// domain (the game in progress, the archive, the claims log, the series, the
// settings, the outbox) run their statements.
//
// It owns opening (with the engine's quick check and the upgrade of an older
// store), waiting for another program's lock (telling whoever shows the busy
// cursor, and ending that wait after every statement), putting back a file
// deleted or moved under the open connection, and transactions. Every failure
// is a StoreError carrying the engine's words.
class StoreConnection
{
public:
    explicit StoreConnection(const QString &connectionName);
    ~StoreConnection();
    StoreConnection(const StoreConnection &) = delete;
    StoreConnection &operator=(const StoreConnection &) = delete;

    // What connect does when the file is not there.
    enum class IfMissing { Create, Refuse };

    // Sets the file and connects when not connected yet, bringing a store of
    // an earlier version up to date; says what it found. Whatever failed,
    // the connection is left closed. A file that is missing and may not be
    // made (Refuse) is not opened. A connection lost later is opened again on
    // the same file (see ensureOpen), but a new file is made only here: a
    // store that went away is never replaced by an empty one behind the
    // operator's back.
    ConnectResult connect(const QString &databasePath, IfMissing ifMissing = IfMissing::Create);
    // Names the file without opening it; an open connection keeps the file
    // it has. The next statement opens the file if it is there.
    void setFile(const QString &databasePath);
    bool isConnected() const;
    const QString &path() const { return m_databasePath; }
    QSqlDatabase database() const;
    // Counts the times the file was opened: a store that keeps a connection
    // of its own to the file (the cash report's reader) opens it again when
    // this changes, since the file may have been put back meanwhile.
    int openings() const { return m_openings; }

    // Told once each time the file, deleted or moved while the program used
    // it, has been written back to its place from the open connection.
    void setNotice(std::function<void(const QString &)> notice) { m_notice = std::move(notice); }
    // Told true when a statement starts waiting for another program's lock,
    // false when that wait is over (done or given up).
    void setLockWait(std::function<void(bool waiting)> lockWait) { m_lockWait = std::move(lockWait); }
    const std::function<void(bool waiting)> &lockWait() const { return m_lockWait; }
    // How long a statement waits for another program's lock before it fails
    // with "locked"; 5 s unless told.
    void setLockPatience(int milliseconds) { m_lockPatience = milliseconds; }

    // Writes a consistent copy of the committed store into `path` with the
    // engine's own VACUUM INTO; `path` must not exist.
    void copyInto(const QString &path);

    // A query of its own for a store on this connection, kept as long as the
    // connection; it is finished with the others whenever a transaction is
    // abandoned or the file put back.
    QSqlQuery &addQuery();

    // Opens the file again when the connection was lost or never made.
    void ensureOpen();
    // Runs `sql` on `query` with its named values bound (the query closed
    // first); the lock wait is ended when it is done.
    void run(QSqlQuery &query, const QString &sql,
             std::initializer_list<std::pair<const char *, QVariant>> values = {});
    // The same with the values bound in order, for statements with "?".
    void statement(QSqlQuery &query, const QString &sql, const QVariantList &values = {});

    // A write: when it fails because the file was deleted or moved under the
    // open connection, the file is written back to its path, the operator
    // told, and the write done again. Inside a transaction the write is just
    // done: the transaction is what is done again.
    template <typename Step>
    auto writing(Step step) -> decltype(step());
    // `step` as one transaction through the write path: all or nothing.
    // Inside a transaction it is part of that one.
    void transaction(const std::function<void()> &step);
    bool inTransaction() const { return m_inTransaction; }

    // Ends the wait for another program's lock, telling lockWait.
    void endLockWait() noexcept;
    // The engine's lock handler for a connection to this file (`self` is the
    // StoreConnection): waits up to the patience, telling lockWait.
    static int waitForLock(void *self, int attempts);

    // The notice given when the file was put back in its place.
    static QString putBackNotice();

private:
    template <typename Bind>
    void execute(QSqlQuery &query, const QString &sql, Bind bind);
    ConnectResult openFile(QSqlDatabase &db, IfMissing ifMissing);
    void finishQueries();
    bool movedAway() const;
    void putBack(const StoreError &cause);
    void tellPutBack();

    QString m_connectionName;
    QString m_databasePath;
    std::function<void(const QString &)> m_notice;
    std::function<void(bool)> m_lockWait;
    int m_lockPatience = 5000;
    bool m_waitingForLock = false;
    bool m_inTransaction = false;
    int m_openings = 0;
    QElapsedTimer m_lockClock;
    std::vector<std::unique_ptr<QSqlQuery>> m_queries;
};

template <typename Step>
auto StoreConnection::writing(Step step) -> decltype(step())
{
    if (m_inTransaction)
        return step();
    try {
        return step();
    } catch (const StoreError &error) {
        if (!movedAway())
            throw;
        putBack(error);
    }
    tellPutBack();
    return step();
}

} // namespace zq
