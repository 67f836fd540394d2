#pragma once

#include "central/centralgame.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

namespace zq {

class SettingsStore;
class StoreConnection;

// The setting that holds the identity of the hall's store. The central store
// knows the hall by its login role; this identity tells the games of a store
// made anew from those of the store before, whose numbers start again at 1.
inline const QString HallIdKey = QStringLiteral("sala.id");

// The store's identity: made the first time it is asked for (a UUID) and kept
// in the store, so its copies carry it. Raises StoreError.
QString HallIdentity(SettingsStore &settings);

// The local side of sending: the finished games the central store has not
// confirmed, and the record of those it has (`enviados`). All of it runs on
// the hall's store connection, on its thread. Raises StoreError.
class Outbox
{
public:
    explicit Outbox(StoreConnection &connection);

    int PendingCount();
    // Up to `limit` games not confirmed, numbered above `after`, in order,
    // with their balls and attached rows.
    QVector<CentralGame> NextPending(int after, int limit);
    // Records the games the server confirmed, in one transaction.
    void RecordConfirmed(const QList<int> &ids, const QDateTime &when);

    // The hall's sessions and the adjustments of its bote not confirmed yet,
    // in order (a session still open is among them until confirmed closed).
    void PendingRows(SettingsStore &settings, QVector<CentralRow> &sessions, QVector<CentralRow> &adjustments);
    // Records how far the rows `sent` (sessions, or else adjustments) were
    // confirmed: those in `confirmed`, in order, up to the first that was not.
    void RecordRows(SettingsStore &settings, const QVector<CentralRow> &sent, const QSet<qint64> &confirmed,
                    bool sessions);

private:
    StoreConnection &m_store;
};

} // namespace zq
