#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

namespace zq {

// One claim, and one card checked at it, as the claims log `reclamos` keeps
// it: a claim at which no card was typed is one row without a card.
struct ClaimRecord
{
    int game = 0;          // id_ju: the game's number; 0 (null) for a game that was never stored
    QString tipo;          // "LINEA" or "ZOVEV"
    int bolas = 0;         // balls drawn at the claim
    QDateTime momento;     // the computer's local date and time, kept to the second
    int serie = 0;         // 0 (null) when no card was typed
    int carton = 0;
    QString veredicto;     // empty (null) when no card was typed
    bool respuesta = false; // the operator's answer: "SI" or "NO"
};
using ClaimRecords = QVector<ClaimRecord>;

} // namespace zq
