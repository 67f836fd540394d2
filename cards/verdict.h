#pragma once

#include "core/checkedcard.h"

#include <QString>
#include <QVector>
#include <array>

namespace zq::cards {

// A card's cells as printed: 3 rows of 9 columns, 0 for a blank.
using CardCells = std::array<std::array<int, 9>, 3>;

// The word kept in the claims log: "VALIDO", "TARDIO", "NO VALIDO",
// "NO VENDIDO", "DESCONOCIDO".
QString VerdictWord(Verdict verdict);

struct ClaimVerdict
{
    Verdict verdict = Verdict::Unknown;
    // Rows (0 to 2, top to bottom) whose five numbers have all been drawn.
    QVector<int> completeRows;
    // Valid and Late: the ball that completed the prize and its count in the
    // draw (1 for the first ball). For a Late line, the row completed first.
    int completedBy = 0;
    int completedAt = 0;
    // NotValid: the numbers not yet drawn, in ascending order, of the row
    // nearest to a line (the top one among equals) or of the whole card.
    QVector<int> missing;
    int nearestRow = -1; // NotValid line: the row `missing` belongs to

    // Only a valid claim is paid by a reflex Enter.
    bool defaultYes() const { return verdict == Verdict::Valid; }
};

// Checks a claim on `cells` against `balls` in draw order. `inSale` is false
// only when a sale was entered for the game and the card is outside it.
ClaimVerdict CheckClaim(const CardCells &cells, ClaimKind kind, const QVector<int> &balls, bool inSale);

// What the operator reads under the card: "completa con la bola 27, la 14.ª",
// "faltan 12, 45 y 78 en la fila 2"… Empty for an unknown card, whose reason
// the lookup gives.
QString VerdictDetail(const ClaimVerdict &verdict);

// The verdict in words for the hall: "LÍNEA VÁLIDA", "NO HAY LÍNEA"…
QString HallVerdict(Verdict verdict, ClaimKind kind);

// A card checked at a claim question, as the question, the hall and the log
// see it: `identifier` as printed, the verdict on `cells` and the drawn
// numbers marked.
CheckedCard CheckedCardOf(const QString &identifier, int serie, int carton, const CardCells &cells, ClaimKind kind,
                          const QVector<int> &balls, bool inSale);
// A typed text that names no card of the hall (`serie` and `carton` are 0
// when it does not even read as an identifier); `reason` says why.
CheckedCard UnknownCard(const QString &typed, int serie, int carton, const QString &reason, ClaimKind kind);

} // namespace zq::cards
