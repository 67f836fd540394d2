#pragma once

#include <QByteArray>

#include "evening/acta.h"
#include "core/claimrecord.h"

namespace zq {

class GameStore;

// The acta of session `session` as the store keeps it: the hall's name
// ("Nombre de la sala"), the session's hours and operator (`sesiones`); each
// of its games (`juegos`, `ventas`) with its winners and their shares
// (`reclamos`: the paid cards' `importe`; for rows without one, the stored
// prize shared equally among them), the bote's contribution and payout
// (`bote_movimientos`: the bote paid with a bingo is shared equally among its
// winning cards) and the house share that makes collected = line + bingo +
// contribution + house; and, in the order they happened, the claims rejected
// with their verdicts, the prizes confirmed and paid to no card (with the
// session's operator, who confirmed them), the cards of another verdict than
// VALIDO in a confirmed claim, paid or not, the bote's adjustments and the
// incidents of `incidencias` (the settings changed among them). StoreError when there is no such session or a row cannot be
// read.
evening::Acta SessionActa(GameStore &store, int session);

// The card of a claims log's row as the acta names it: "7-001234" for a card
// of the hall's, the text as typed otherwise.
QString ActaCardText(const ClaimRecord &claim);

// The acta on paper as a PDF file's bytes, made in memory so that a file that
// cannot be written is never left half made; empty when it could not be drawn.
QByteArray ActaPdf(const evening::Acta &acta, const QString &creator);

} // namespace zq
