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
// the same name and columns, after `sala`, `id_ju` and `nro` (the row's
// place in its game). A table the local store does not have yet is passed over.
struct AttachedTable
{
    QString table;
    QStringList columns;
    QStringList types; // each column's type in the central store
};
const std::vector<AttachedTable> &AttachedTables();

// Values as a PostgreSQL array literal, "{1,NULL,\"a b\"}": whole numbers
// as they are, anything else quoted, a null as NULL.
QString PgArray(const QVariantList &values);

// One finished game as it is sent: its row, its balls and its attached rows,
// as the local store holds them.
struct CentralGame
{
    int id_ju = 0;
    QVariantList values;  // GameColumns(), in order
    QString nros, bolas;  // draw-order numbers and balls as PostgreSQL arrays, "{1,2,3}"
    int ballCount = 0;
    QVector<QVector<QVariantList>> attached; // per AttachedTables() entry, its rows' columns
};

// What the hall sends in one go.
struct CentralBatch
{
    QString conninfo;
    QString sala;   // the hall's identity (a UUID)
    QString nombre; // the hall's name
    QVector<CentralGame> games;
};

} // namespace zq
