#pragma once

#include "central/centralgame.h"

#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;
class QVariant;

namespace zq {

// The version of the central store this program writes to.
inline constexpr int CentralStoreVersion = 4;

// Sends games to the central store through a PostgreSQL connection of its
// own, on the thread it lives on (a Qt SQL connection belongs to the thread
// that opened it). Each game is one call of the store's guardar_juego, one
// transaction, so a game sent again (its confirmation lost to a crash)
// changes nothing. A connection that broke (the server restarted) is made
// again at once, and the game it broke on tried once more.
class CentralSender : public QObject
{
    Q_OBJECT
public:
    explicit CentralSender(const QString &connectionName);
    ~CentralSender() override;

    // Sends the batch's sessions and adjustments (rowsAnswered), then its
    // games in order, and then emits Finished. Runs on the sender's thread.
    // Stops between games once stop() is called.
    void send(const CentralBatch &batch);
    // Closes the connection; called on the sender's thread before it ends.
    void close();
    // Safe from any thread.
    void stop() { m_stop = true; }

signals:
    // Games the server has committed, a few at a time.
    void confirmed(const QList<int> &ids);
    // A game the server refused for what it holds (its data, or another game
    // already there under its number); the others go on.
    void refused(int id_ju, const QString &why);
    // The sessions and the adjustments of the batch the server has stored or
    // had already, by key; and why each other one was refused ("sesión 4: …").
    void rowsAnswered(const QSet<qint64> &sessions, const QSet<qint64> &adjustments, const QStringList &refusals);
    // The end of a batch: empty when every game was answered, else why the
    // server could not be reached or was lost.
    void finished(const QString &connectionError);

private:
    enum class Outcome { Sent, Refused, Lost };
    // A connection that answers, the hall registered: empty, else why not.
    QString ready(const CentralBatch &batch);
    QString open(const CentralBatch &batch);
    Outcome call(QSqlDatabase &db, const QVariant &game, int &answer, QString &why);
    // guardar_juego, or another of the store's functions of (version, jsonb).
    Outcome call(QSqlDatabase &db, QSqlQuery &query, const QVariant &value, int &answer, QString &why);
    // False when the connection was lost on the way.
    bool sendRows(const CentralBatch &batch, QString &lost);
    Outcome sendGame(const QString &origen, const CentralGame &game, QString &why);
    static bool answers(QSqlDatabase &db);
    // Why the store's function just answered that a row breaks one of its
    // rules, as it left it in the connection's session.
    static QString brokenRule(QSqlDatabase &db);
    static QString explained(const QSqlError &error);
    void flushConfirmed(bool now);
    void drop();

    struct Statements;
    std::unique_ptr<Statements> m_statements;
    QString m_name;
    QString m_conninfo; // of the open connection
    QList<int> m_confirmed;
    QElapsedTimer m_sinceFlush;
    std::atomic<bool> m_stop{false};
};

} // namespace zq
