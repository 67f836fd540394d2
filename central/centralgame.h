#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <vector>

namespace zq {

// The columns of a stored game (`juegos`) that travel beside its number, in
// the order of CentralGame::values, named alike in both stores.
const QStringList &GameColumns();

// A table of the local store whose rows belong to one game (`id_ju`) and
// travel with it, in the order the hall wrote them. The central table has
// the same name and columns, after the hall, the game and `nro` (the row's
// place in its game), and the central store's guardar_juego reads them under
// the table's name. A table the local store does not have yet is passed over.
struct AttachedTable
{
    QString table;
    QStringList columns;
};
const std::vector<AttachedTable> &AttachedTables();

// One finished game as it is sent: its row, its balls and its attached rows,
// as the local store holds them.
struct CentralGame
{
    int id_ju = 0;
    QVariantList values;      // GameColumns(), in order
    QVariantList nros, bolas; // draw-order numbers and balls, in draw order
    QVector<QVector<QVariantList>> attached; // per AttachedTables() entry, its rows' columns
};

// The game as the central store's guardar_juego takes it: a JSON object with
// `origen` (the hall's store), `id_ju`, the game's columns, and the arrays
// `sorteos` and one per attached table of objects numbered by `nro`. Whole
// numbers and decimals go as JSON numbers, anything else as text, so a value
// that does not fit its column is refused by the server with its words.
QByteArray CentralGameJson(const QString &origen, const CentralGame &game);

// What the hall sends in one go. The hall itself is not named: the central
// store knows it by the role it logs in with.
struct CentralBatch
{
    QString conninfo;
    QString origen; // the hall's store's identity (a UUID)
    QVector<CentralGame> games;
};

} // namespace zq
