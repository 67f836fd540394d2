/*
 * Takes a typed identifier through a chain of tests, each relying on the one before: it must
 * parse, its series must exist, the series must hold the card, and a code, if given, must match.
 * The first failure returns an unknown card with the reason for the operator.
 */
#include "cards/cardcheck.h"

#include "cards/sale.h"
#include "cards/series.h"
#include "cards/verdict.h"

namespace zq::cards {

CheckedCard CheckTypedCard(const QString &typed, ClaimKind kind, const QVector<int> &balls,
                           const SeriesLookup &findSeries, const CardSale &sale)
{
    // Text that does not parse is reported with 0 for both series and card.
    const std::optional<CardId> id = ParseCardId(typed);
    if (!id)
        return UnknownCard(typed.trimmed(), 0, 0,
                           QStringLiteral("No es un número de cartón: se escribe como 7-001234-K3QF."), kind);
    const std::optional<CardSeries> series = findSeries(id->series);
    if (!series)
        return UnknownCard(typed.trimmed(), id->series, id->card,
                           QStringLiteral("No existe la serie %1.").arg(id->series), kind);
    if (!HasCard(*series, id->card))
        return UnknownCard(typed.trimmed(), id->series, id->card,
                           QStringLiteral("La serie %1 no tiene el cartón %2.").arg(id->series).arg(id->card), kind);
    // Without its code the number is taken as typed; with it, a mistyped
    // number or code is caught.
    if (!id->code.isEmpty() && !CheckCodeMatches(*series, *id))
        return UnknownCard(typed.trimmed(), id->series, id->card,
                           QStringLiteral("El código no corresponde al cartón: revise el número."), kind);
    // The identifier is written anew from the series and card number, not copied from what was
    // typed.
    const Card card = CardOf(*series, id->card);
    return CheckedCardOf(FormatCardId(*series, id->card), id->series, id->card, card.cells, kind, balls,
                         InSale(sale, id->series, id->card));
}

} // namespace zq::cards
