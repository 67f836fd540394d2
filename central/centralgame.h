#pragma once

#include "store/outbox.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace zq {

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
