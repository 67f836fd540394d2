/*
 * Moves what waits in the hall's store to the central store in rounds, and keeps the one-line
 * status the hall shows. sendPending() opens a round by reading the connection and the counts, and
 * sendNextBatch() hands a batch to the sender on its own thread. The sender's signals come back as
 * onConfirmed(), onRefused(), onRowsAnswered() and onFinished(), and the last of these asks for
 * the next batch or goes to endRound(), which sets the retry timer. The round's state (m_busy,
 * m_cursor, m_inBatch, m_state) is touched on this object's thread, so it has no lock.
 */
#include "central/centrallink.h"

#include "common/logging.h"

#include "store/outbox.h"
#include "central/sender.h"
#include "store/gamestore.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

#include <atomic>

namespace zq {

namespace {

// "1 juego", "2 sesiones", "1 ajuste del bote"…, the kinds that wait joined
// as Spanish joins them: "1 juego, 1 sesión y 2 ajustes del bote".
QString WaitingText(int games, int sessions, int adjustments)
{
    // The phrases stay apart until all are known, because the last one is joined with " y " and
    // the others with commas.
    QStringList parts;
    if (games > 0)
        parts << (games == 1 ? QStringLiteral("1 juego") : QStringLiteral("%1 juegos").arg(games));
    if (sessions > 0)
        parts << (sessions == 1 ? QStringLiteral("1 sesión") : QStringLiteral("%1 sesiones").arg(sessions));
    if (adjustments > 0)
        parts << (adjustments == 1 ? QStringLiteral("1 ajuste del bote")
                                   : QStringLiteral("%1 ajustes del bote").arg(adjustments));
    if (parts.isEmpty())
        return QString();
    // The sum decides the ending: one game alone is "pendiente", while one game and one session
    // make 2 and give "pendientes".
    const bool one = games + sessions + adjustments == 1;
    // With three kinds, two remain after this and are joined by a comma before " y "; with a
    // single kind nothing remains and it stands alone.
    const QString last = parts.takeLast();
    const QString all = parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" y ") + last;
    return all + (one ? QStringLiteral(" pendiente") : QStringLiteral(" pendientes"));
}

} // namespace

QString CentralState::text() const
{
    // The order of these tests is the order of precedence: an error in the hall's own store hides
    // a connection error, and a connection error hides a refusal.
    if (!configured)
        return QString();
    if (!localError.isEmpty())
        return QStringLiteral("Central: sin enviar (Base de Datos: %1)").arg(localError);
    const QString waiting = WaitingText(pending, sessions, adjustments);
    if (!connectionError.isEmpty()) {
        if (waiting.isEmpty())
            return QStringLiteral("Central: sin conexión (%1)").arg(connectionError);
        // Both texts go in through one arg() call, so a "%1" inside the error's words is not taken
        // for a place to fill.
        return QStringLiteral("Central: sin conexión, %1 (%2)").arg(waiting, connectionError);
    }
    if (waiting.isEmpty())
        return refusal.isEmpty() ? QStringLiteral("Central: al día")
                                 : QStringLiteral("Central: al día, con rechazos (%1)").arg(refusal);
    QString text = QStringLiteral("Central: ") + waiting;
    if (!refusal.isEmpty())
        text += QStringLiteral(" (%1)").arg(refusal);
    return text;
}

QString RemoveKeptSecret(GameStore &store)
{
    const QString kept = store.settings().value(QLatin1String(CentralSettingKey));
    bool removed = false;
    const QString clean = WithoutSecrets(kept, removed);
    // Nothing is written to the store unless a secret was found, so a second call finds the
    // setting already without it and returns empty.
    if (!removed)
        return QString();
    store.settings().setValue(QLatin1String(CentralSettingKey), clean);
    return QStringLiteral("La conexión a la central guardada llevaba una contraseña: se ha quitado del "
                          "almacén. Póngala en ~/.pgpass o en un archivo de servicio.");
}

CentralLink::CentralLink(GameStore &store, QObject *parent)
    : QObject(parent)
    , now([] { return QDateTime::currentDateTime(); })
    , m_store(store)
    , m_outbox(std::make_unique<Outbox>(store.connection()))
{
    // Counted across the process, so two links alive together give their senders different names.
    static std::atomic<int> links{0};
    m_sender = new CentralSender(QStringLiteral("zq_central_%1").arg(++links));
    // The sender has no parent, since Qt does not move an object with a parent to another thread;
    // the destructor deletes it. Its signals then arrive queued, and the slots connected below run
    // on this object's thread.
    m_sender->moveToThread(&m_thread);
    connect(m_sender, &CentralSender::confirmed, this, &CentralLink::onConfirmed);
    connect(m_sender, &CentralSender::refused, this, &CentralLink::onRefused);
    connect(m_sender, &CentralSender::rowsAnswered, this, &CentralLink::onRowsAnswered);
    connect(m_sender, &CentralSender::finished, this, &CentralLink::onFinished);
    m_thread.setObjectName(QStringLiteral("central"));
    m_thread.start();
    // Each wait is armed by endRound(), so the timer cannot fire repeatedly while a round is under
    // way.
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &CentralLink::sendPending);
}

CentralLink::~CentralLink()
{
    // A batch on its way ends after the game being sent; its confirmations
    // are lost with this object, and those games are sent again next time.
    m_sender->stop();
    // stop() is called directly, as a queued call would run only after the batch. close() is run
    // on the sender's own thread and waited for, which needs that thread's event loop still
    // running: hence before quit(). The sender is deleted once the thread has ended.
    CentralSender *sender = m_sender;
    QMetaObject::invokeMethod(m_sender, [sender] { sender->close(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_sender;
}

void CentralLink::setRetryInterval(std::chrono::milliseconds interval)
{
    // Zero, the initial value, means the schedule of retryDelay(). A new interval counts from the
    // next time endRound() arms the timer.
    m_fixedRetry = interval;
}

std::chrono::milliseconds CentralLink::retryDelay(int failures)
{
    // Soon after a failure, as a server restarting is back within seconds;
    // then no more often than a server down for long is worth asking.
    using namespace std::chrono;
    static const milliseconds delays[] = {seconds(5), seconds(15), seconds(60), minutes(3)};
    // One failure gives 5 s, two 15 s, three 60 s, four or more 3 min; zero is treated as one.
    return delays[std::clamp(failures, 1, 4) - 1];
}

// The hall's store raises StoreError; what it says is shown, and the games stay pending.
template <class F> bool CentralLink::guarded(F &&work)
{
    try {
        work();
        return true;
    } catch (const StoreError &error) {
        // Kept until the next sendPending() clears it, so endRound() still finds it and counts the
        // round as failed.
        m_state.localError = error.message();
        return false;
    }
}

void CentralLink::sendPending()
{
    // Several calls during a batch set the same flag and so lead to one further round, not one
    // each.
    if (m_busy) {
        m_again = true;
        return;
    }
    m_retry.stop();
    m_state.localError.clear();
    const bool read = guarded([this] {
        m_connection = ChooseCentralConnection(m_store.settings().value(QLatin1String(CentralSettingKey)));
        m_state.configured = m_connection.configured();
        if (m_state.configured)
            m_origen = HallIdentity(m_store.settings());
    });
    // When reading the setting fails, `configured` keeps the value of the last round, and
    // endRound() goes by that in deciding whether to retry.
    if (!read || !m_state.configured) {
        endRound();
        return;
    }
    if (!m_connection.error.isEmpty()) {
        m_state.connectionError = m_connection.error;
        endRound();
        return;
    }
    // What waits now (a game just stored, a session just closed) shows at
    // once, while it goes.
    guarded([this] { m_state.pending = m_outbox->pendingCount(); });
    countWaitingRows();
    publish();
    // Cleared after publish(), so the status just shown still carried the last round's refusal.
    m_state.refusal.clear();
    // From 0 again, so that games refused in earlier rounds are offered once more. The -1 means
    // that no batch has gone yet, which is not the same as 0, an empty first batch.
    m_cursor = 0;
    m_inBatch = -1;
    sendNextBatch();
}

void CentralLink::sendNextBatch()
{
    QVector<CentralGame> games;
    const bool first = m_inBatch < 0;
    if (!guarded([&] {
            games = m_outbox->nextPending(m_cursor, BatchSize);
            if (first)
                m_outbox->pendingRows(m_store.settings(), m_sessions, m_adjustments);
        })) {
        endRound();
        return;
    }
    // The first batch of a round goes even when empty: it shows whether the
    // server can be reached and enters the hall there.
    if (games.isEmpty() && m_inBatch >= 0) {
        endRound();
        return;
    }
    // The cursor passes the whole batch whatever the server answers. A refused game stays pending
    // but is not offered again in this round, which would otherwise not end.
    if (!games.isEmpty())
        m_cursor = games.last().id_ju;
    m_inBatch = int(games.size());
    // The connection's words (its password among them) stay out of the log.
    qCDebug(lcCentral) << "sending" << games.size() << "games to the central store";
    CentralBatch batch{m_connection.conninfo, m_origen, games, {}, {}};
    if (first) {
        batch.sessions = m_sessions;
        batch.adjustments = m_adjustments;
    }
    // Set before the call is queued. The batch is captured by value, so the sender's thread works
    // on its own copy while this object goes on.
    m_busy = true;
    CentralSender *sender = m_sender;
    QMetaObject::invokeMethod(m_sender, [sender, batch] { sender->send(batch); }, Qt::QueuedConnection);
}

void CentralLink::onConfirmed(const QList<int> &ids)
{
    qCDebug(lcCentral) << "the central store confirmed games" << ids;
    guarded([&] {
        m_outbox->recordConfirmed(ids, now());
        m_state.pending = m_outbox->pendingCount();
    });
    publish();
}

void CentralLink::onRefused(int id_ju, const QString &why)
{
    qCWarning(lcCentral) << "the central store refused game" << id_ju << why;
    // Nothing is recorded in the store, so the game stays pending. The server's words go in last,
    // where a "%1" among them is not replaced.
    m_state.refusal = QStringLiteral("juego %1: %2").arg(id_ju).arg(why);
}

void CentralLink::onRowsAnswered(const QSet<qint64> &sessions, const QSet<qint64> &adjustments,
                                 const QStringList &refusals)
{
    if (!refusals.isEmpty()) {
        qCWarning(lcCentral) << "the central store refused" << refusals;
        m_state.refusal = refusals.join(QStringLiteral("; "));
    }
    // Keeps whether the session was closed when it was sent. One sent open and closed in the
    // meantime has false here and true in the store, so countWaitingRows() counts it again.
    for (const CentralRow &row : m_sessions)
        if (sessions.contains(row.key))
            m_sessionsConfirmed.insert(row.key, row.closed);
    m_adjustmentsConfirmed.unite(adjustments);
    guarded([&] {
        m_outbox->recordRows(m_store.settings(), m_sessions, sessions, true);
        m_outbox->recordRows(m_store.settings(), m_adjustments, adjustments, false);
    });
    countWaitingRows();
    publish();
}

void CentralLink::onFinished(const QString &connectionError)
{
    // Released first, because endRound() may call sendPending(), which does nothing but set
    // m_again while busy.
    m_busy = false;
    m_state.connectionError = connectionError;
    if (!connectionError.isEmpty())
        qCDebug(lcCentral) << "the central store could not be reached:" << connectionError;
    // A first batch without games ends the round here. Otherwise the store is asked until it gives
    // none: 250 games go as 200 and 50, and the third read ends the round.
    if (!connectionError.isEmpty() || m_inBatch == 0) {
        endRound();
        return;
    }
    sendNextBatch();
}

void CentralLink::countWaitingRows()
{
    guarded([this] {
        // Read into locals, since m_sessions and m_adjustments must stay as sent for
        // onRowsAnswered() to match the answers.
        QVector<CentralRow> sessions, adjustments;
        m_outbox->pendingRows(m_store.settings(), sessions, adjustments);
        // A session confirmed while open waits again once it is closed.
        m_state.sessions = int(std::count_if(sessions.cbegin(), sessions.cend(), [this](const CentralRow &row) {
            const auto confirmed = m_sessionsConfirmed.constFind(row.key);
            return confirmed == m_sessionsConfirmed.cend() || *confirmed != row.closed;
        }));
        m_state.adjustments = int(std::count_if(adjustments.cbegin(), adjustments.cend(), [this](const CentralRow &row) {
            return !m_adjustmentsConfirmed.contains(row.key);
        }));
    });
}

void CentralLink::endRound()
{
    if (m_state.configured) {
        guarded([this] { m_state.pending = m_outbox->pendingCount(); });
        countWaitingRows();
    }
    publish();
    // The round asked for meanwhile starts at once, leaving m_failures as it was and without
    // roundEnded(), which comes when no further round is due.
    if (m_again) {
        m_again = false;
        sendPending();
        return;
    }
    // Failures in a row set the wait; a round that reached the server but
    // left something pending (refused) waits the longest.
    m_failures = m_state.connectionError.isEmpty() && m_state.localError.isEmpty() ? 0 : m_failures + 1;
    if (m_state.configured && (m_state.pending > 0 || m_state.sessions > 0 || m_state.adjustments > 0)) {
        // No failure with something still pending gives 4, thus 3 min; a first failure gives 5 s.
        m_retry.setInterval(m_fixedRetry.count() > 0 ? m_fixedRetry : retryDelay(m_failures == 0 ? 4 : m_failures));
        m_retry.start();
    }
    emit roundEnded();
}

void CentralLink::publish()
{
    const QString text = m_state.text();
    // Compared with the last text sent out, so the signal is emitted on a change of wording and
    // not at each step of a round.
    if (text == m_shown)
        return;
    m_shown = text;
    emit stateChanged(text);
}

} // namespace zq
