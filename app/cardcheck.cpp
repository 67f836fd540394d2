/*
 * Turns a typed card number into a CheckedCard for a line or bingo claim. The text is parsed, then
 * the series is looked up in the store, then the card in the series, then the code if one was
 * typed; each step needs the result of the one before. The first that fails returns an UnknownCard
 * with its reason in Spanish.
 */
#include "app/cardcheck.h"

#include "cards/series.h"
#include "cards/verdict.h"
#include "store/gamestore.h"

namespace zq {

namespace {

bool InSale(const CardSale &sale, int serie, int carton)
{
    // No sale entered: every card of the hall may play.
    if (sale.isEmpty())
        return true;
    // Both ends count: a range of 1 to 50 holds card 50 but not 51.
    for (const CardRange &range : sale)
        if (range.series == serie && carton >= range.first && carton <= range.last)
            return true;
    return false;
}

} // namespace

CheckedCard CheckTypedCard(GameStore &store, const QString &typed, bool bingo, const QVector<int> &balls,
                           const CardSale &sale)
{
    const cards::ClaimKind kind = bingo ? cards::ClaimKind::Bingo : cards::ClaimKind::Line;
    const std::optional<cards::CardId> id = cards::ParseCardId(typed);
    if (!id) {
        // Nothing could be read from the text, so series and card are given as 0.
        return cards::UnknownCard(typed.trimmed(), 0, 0,
                                  QStringLiteral("No es un número de cartón: se escribe como 7-001234-K3QF."), kind);
    }
    const std::optional<CardSeries> series = store.FindSeries(id->series);
    if (!series) {
        return cards::UnknownCard(typed.trimmed(), id->series, id->card,
                                  QStringLiteral("No existe la serie %1.").arg(id->series), kind);
    }
    if (!cards::HasCard(*series, id->card)) {
        return cards::UnknownCard(typed.trimmed(), id->series, id->card,
                                  QStringLiteral("La serie %1 no tiene el cartón %2.").arg(id->series).arg(id->card),
                                  kind);
    }
    // Without its code the number is taken as typed; with it, a mistyped
    // number or code is caught.
    if (!id->code.isEmpty() && !cards::CheckCodeMatches(*series, *id)) {
        return cards::UnknownCard(typed.trimmed(), id->series, id->card,
                                  QStringLiteral("El código no corresponde al cartón: revise el número."), kind);
    }
    const cards::Card card = cards::CardOf(*series, id->card);
    // A card outside the sale is not turned away here: the answer of InSale travels with the
    // result. The number is formatted anew, so it does not depend on how it was typed.
    return cards::CheckedCardOf(cards::FormatCardId(*series, id->card), id->series, id->card, card.cells, kind,
                                balls, InSale(sale, id->series, id->card));
}

} // namespace zq
