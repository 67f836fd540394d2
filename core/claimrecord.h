#pragma once

#include "core/cents.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace zq {

// One row of the claims log `reclamos`: a card checked at a claim, written
// when it is checked, or the row of a claim without a card (no card typed,
// or paid by the operator with no payable card among those checked).
struct ClaimRecord
{
    int game = 0;          // id_ju: the game's number; 0 (null) for a game that was never stored
    QString tipo;          // "LINEA" or "ZOVEV"
    int bolas = 0;         // balls drawn at the claim
    QDateTime momento;     // the computer's local date and time, kept to the second
    QString tecleado;      // the text exactly as typed; empty (null) on the row without a card
    int serie = 0;         // the card, when the hall has it; 0 (null) otherwise
    int carton = 0;
    QString veredicto;     // empty (null) when no card was typed
    bool answered = false; // false (null) until the claim is answered: "sin respuesta"
    bool respuesta = false; // the operator's answer: "SI" or "NO"
    bool pagado = false;   // this row was paid: "SI" or "NO" (null before it was kept)
    bool pagadoKnown = false; // false for rows kept before the log said what was paid
    qint64 rowid = 0;      // the row in the store once written; 0 before
    // A paid card's share of the prize (the line's or the bingo's, without the
    // bote's); unknown (null) for a row not paid and for rows kept before
    // shares were.
    Cents importe = 0;
    bool importeKnown = false;
    // Paid by the operator's word alone: a confirmed claim without a card
    // that the verdicts would pay.
    bool override() const { return pagadoKnown && pagado && serie == 0 && veredicto.isEmpty(); }
};
using ClaimRecords = QVector<ClaimRecord>;

} // namespace zq
