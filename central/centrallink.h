#pragma once

#include "central/centralgame.h"
#include "central/connection.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <functional>

namespace zq {

class CentralSender;
class GameStore;
class Outbox;

// Removes from the store's setting a secret kept by an older program (a
// password or sslpassword in the connection): the notice to show once, or
// empty when there was none. Raises StoreError.
QString RemoveKeptSecret(GameStore &store);

// What the hall shows of its link to the central store.
struct CentralState
{
    bool configured = false;
    int pending = 0;         // finished games not confirmed yet
    // The sessions and the bote's adjustments waiting for the server: not
    // confirmed yet, or a session confirmed open that has closed since.
    int sessions = 0, adjustments = 0;
    QString connectionError; // why the last attempt could not reach the server
    QString refusal;         // why the server refused the last game it refused
    QString localError;      // the hall's own store could not be read or written
    // "Central: al día" (nothing of any kind waits), "Central: N juegos
    // pendientes" (or "1 juego y 1 sesión pendientes", naming each kind that
    // waits) or "Central: sin conexión, N juegos pendientes (…)"; empty while
    // no central store is configured.
    QString text() const;
};

// Sends the hall's finished games to the central store, and with the first
// batch of each round the hall's sessions and bote adjustments not confirmed
// yet: at start-up, after each stored game, when the window asks (a session
// closed) and, while anything is pending (a game, a session or an
// adjustment), again after 5 s, 15 s and 60 s of failures in a row, then
// every three minutes. The
// games are read from the hall's store and their confirmations recorded in
// it here, on the store's thread, a batch at a time; the server is spoken to
// by a sender on a thread of its own, so the operator is never held. A
// failure only leaves the games pending.
class CentralLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int BatchSize = 200;

    explicit CentralLink(GameStore &store, QObject *parent = nullptr);
    ~CentralLink() override;

    // Sends every game not sent yet, reading the connection afresh (the
    // environment's ZQ_CENTRAL, else the setting). While a batch is on its
    // way, the next round starts when it ends.
    void sendPending();
    const CentralState &state() const { return m_state; }
    bool isSending() const { return m_busy; }
    // How long to wait before trying again while games are pending, instead
    // of the schedule (tests).
    void setRetryInterval(std::chrono::milliseconds interval);
    // The wait after `failures` failed rounds in a row (5 s, 15 s, 60 s, then
    // 3 min), and the wait now set.
    static std::chrono::milliseconds retryDelay(int failures);
    std::chrono::milliseconds retryInterval() const { return m_retry.intervalAsDuration(); }
    bool retryPending() const { return m_retry.isActive(); }
    // The clock of the confirmations recorded (tests choose it).
    std::function<QDateTime()> now;

signals:
    void stateChanged(const QString &text);
    // The end of a round: every pending game was offered once (or the server
    // could not be reached).
    void roundEnded();

private:
    void sendNextBatch();
    void onConfirmed(const QList<int> &ids);
    void onRefused(int id_ju, const QString &why);
    void onRowsAnswered(const QSet<qint64> &sessions, const QSet<qint64> &adjustments, const QStringList &refusals);
    void onFinished(const QString &connectionError);
    void endRound();
    // The sessions and adjustments of the hall's store the server has not
    // confirmed as they now stand.
    void countWaitingRows();
    void publish();
    template <class F> bool guarded(F &&work);

    GameStore &m_store;
    std::unique_ptr<Outbox> m_outbox;
    QThread m_thread;
    CentralSender *m_sender = nullptr;
    QTimer m_retry;
    CentralConnection m_connection;
    QString m_origen;
    std::chrono::milliseconds m_fixedRetry{0};
    int m_failures = 0;
    CentralState m_state;
    QString m_shown;
    bool m_busy = false;
    bool m_again = false;
    int m_cursor = 0;
    int m_inBatch = 0;
    // The sessions and adjustments of the round's first batch, as sent.
    QVector<CentralRow> m_sessions, m_adjustments;
    // What the server confirmed while this link ran: each session with
    // whether it was closed then, and the adjustments.
    QHash<qint64, bool> m_sessionsConfirmed;
    QSet<qint64> m_adjustmentsConfirmed;
};

} // namespace zq
