#pragma once

#include "cards/strip.h"
#include "core/records.h"

#include <QString>
#include <optional>

namespace zq::cards {

// A series of the hall's cards: its number, when it was made, its name, its
// count of strips and its key (the store's row).
using Series = CardSeries;

// The longest series: card numbers are written with six digits.
inline constexpr int MostStrips = 999999 / CardsPerStrip;

// The longest name a series takes, in the "Cartones" window and from zovev-cartones.
inline constexpr int MaxSeriesName = 60;

// A new series' secret: 32 bytes from the operating system's entropy.
QByteArray NewSeriesKey();

// The strip that holds card `card` (from 1), and the card's place in it (from 0).
int StripOfCard(int card);
int PlaceInStrip(int card);

// True when the series has a card numbered `card`.
bool HasCard(const Series &series, int card);

// Card `card` of the series, made again from its key. Raises
// std::out_of_range for a number the series does not have.
Card CardOf(const Series &series, int card);

// A card's identifier "<serie>-<cartón>-<código>", as printed "7-001234-K3QF".
struct CardId
{
    int series = 0;
    int card = 0;
    QString code; // upper case; empty when it was not given
    bool operator==(const CardId &other) const
    {
        return series == other.series && card == other.card && code == other.code;
    }
};

// The letters a code is written with: no 0 or O, 1, I or L, U or V.
inline constexpr char CodeAlphabet[] = "23456789ABCDEFGHJKMNPQRSTWXYZ";

// The four characters of the keyed check of a series and card number.
QString CheckCode(const QByteArray &key, int series, int card);

// "7-001234-K3QF".
QString FormatCardId(int series, int card, const QString &code);
QString FormatCardId(const Series &series, int card);

// Reads an identifier as an operator or a barcode reader types it: in any
// case, with or without the zeros, with or without its code ("7-1234").
// Spaces around it are ignored. Nothing for anything else.
std::optional<CardId> ParseCardId(const QString &text);

// True when the identifier carries the code of its card in `series` (the
// series with the identifier's number): a mistyped number fails it.
bool CheckCodeMatches(const Series &series, const CardId &id);

} // namespace zq::cards
