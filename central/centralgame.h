#pragma once

#include <QList>
#include <QVariantMap>
#include <QString>
#include <QVariant>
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

// The game as the central store's guardar_juego takes it: a JSON object with
// `origen` (the hall's store), `id_ju`, the game's columns, and the arrays
// `sorteos` and one per attached table of objects numbered by `nro`, and
// `bote` of the game's ledger rows when it has any. Whole
// numbers and decimals go as JSON numbers, anything else as text, so a value
// that does not fit its column is refused by the server with its words.
QByteArray CentralGameJson(const QString &origen, const CentralGame &game);
// A session or an adjustment as guardar_sesion and guardar_bote take it:
// `origen` and the row's columns, alike.
QByteArray CentralRowJson(const QString &origen, const CentralRow &row);

// What the hall sends in one go. The hall itself is not named: the central
// store knows it by the role it logs in with.
struct CentralBatch
{
    QString conninfo;
    QString origen; // the hall's store's identity (a UUID)
    QVector<CentralGame> games;
    // Sent before the games, with the first batch of a round.
    QVector<CentralRow> sessions = {}, adjustments = {};
};

} // namespace zq
