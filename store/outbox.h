#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <vector>

namespace zq {

// The columns of a stored game (`juegos`) that travel beside its number, in
// the order of CentralGame::values, named alike in both stores.
const QStringList &GameColumns();
// The columns of the game's evening (its session, the programme's name for
// it, its start and end), sent only when the game has them: a game played
// before the hall kept sessions travels exactly as it always did.
const QStringList &EveningColumns();

// A table of the local store whose rows belong to one game (`id_ju`) and
// travel with it, in the order the hall wrote them. The central table has
// the same name and columns, after the hall, the game and `nro` (the row's
// place in its game), and the central store's guardar_juego reads them under
// the table's name. A table the local store does not have yet is passed over.
// The optional columns go only where the row has a value (a row kept before
// the column was goes as it always did).
struct AttachedTable
{
    QString table;
    QStringList columns;
    QStringList optional = {};
};
const std::vector<AttachedTable> &AttachedTables();

// One finished game as it is sent: its row, its balls and its attached rows,
// as the local store holds them.
struct CentralGame
{
    int id_ju = 0;
    QVariantList values;      // GameColumns(), in order
    QVariantList nros, bolas; // draw-order numbers and balls, in draw order
    QVector<QVector<QVariantList>> attached; // per AttachedTables() entry, its rows' columns and optional ones
    QVariantList evening;                    // EveningColumns(), in order
    // The game's contribution to the bote and its payout, as the hall's
    // ledger holds them: BoteColumns(), in the ledger's order.
    QVector<QVariantList> bote;
};

// The columns of a game's bote rows: the ledger's number of the row (`id`),
// then what the row says.
const QStringList &BoteColumns();

// A row that belongs to no one game and is sent on its own: a session of
// the hall (`sesiones`, keyed by its number) or an adjustment of its bote
// (`bote_movimientos`, keyed by the ledger's number), its columns by name.
struct CentralRow
{
    qint64 key = 0;
    bool closed = true; // a session sent while open is sent again once closed
    QVariantMap values;
};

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

    int pendingCount();
    // Up to `limit` games not confirmed, numbered above `after`, in order,
    // with their balls and attached rows.
    QVector<CentralGame> nextPending(int after, int limit);
    // Records the games the server confirmed, in one transaction.
    void recordConfirmed(const QList<int> &ids, const QDateTime &when);

    // The hall's sessions and the adjustments of its bote not confirmed yet,
    // in order (a session still open is among them until confirmed closed).
    void pendingRows(SettingsStore &settings, QVector<CentralRow> &sessions, QVector<CentralRow> &adjustments);
    // Records how far the rows `sent` (sessions, or else adjustments) were
    // confirmed: those in `confirmed`, in order, up to the first that was not.
    void recordRows(SettingsStore &settings, const QVector<CentralRow> &sent, const QSet<qint64> &confirmed,
                    bool sessions);

private:
    StoreConnection &m_store;
};

} // namespace zq
