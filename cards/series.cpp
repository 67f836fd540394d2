/*
 * Makes a series' cards again from its key and writes, reads and checks their printed identifiers.
 * No card is looked up in a table: its number gives the strip and the place in it, and the key
 * gives the contents. The same key signs series and card number into a short code, which a typed
 * identifier must repeat.
 */
#include "cards/series.h"
#include "common/logging.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>

#include <cstdint>
#include <stdexcept>

namespace zq::cards {

QByteArray NewSeriesKey()
{
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char *>(words.data()), int(sizeof(words)));
}

int StripOfCard(int card)
{
    // Cards 1 to 6 give strip 1, and card 7 gives (7 - 1) / 6 + 1 = 2, place 0.
    return (card - 1) / CardsPerStrip + 1;
}

int PlaceInStrip(int card)
{
    return (card - 1) % CardsPerStrip;
}

bool HasCard(const Series &series, int card)
{
    return card >= 1 && card <= series.cards();
}

Card CardOf(const Series &series, int card)
{
    // This must come before the indexing: card 0 would give place -1, which turns into a huge
    // index once unsigned.
    if (!HasCard(series, card))
        throw std::out_of_range("la serie no tiene ese cartón");
    return MakeStrip(series.key, StripOfCard(card))[std::size_t(PlaceInStrip(card))];
}

QString CheckCode(const QByteArray &key, int series, int card)
{
    QByteArray message("zovev-codigo");
    char numbers[8];
    // Fixed width and byte order keep the code the same on every machine and keep different number
    // pairs from running together.
    qToBigEndian<std::uint32_t>(std::uint32_t(series), numbers);
    qToBigEndian<std::uint32_t>(std::uint32_t(card), numbers + 4);
    message.append(numbers, 8);
    const QByteArray digest = QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
    constexpr std::uint32_t letters = sizeof(CodeAlphabet) - 1;
    QString code;
    for (int i = 0; i < 4; ++i) {
        // 32 bits for each character: the remainder's unevenness is below one in 10^8.
        const std::uint32_t word = qFromBigEndian<std::uint32_t>(digest.constData() + 4 * i);
        code += QLatin1Char(CodeAlphabet[word % letters]);
    }
    return code;
}

QString FormatCardId(int series, int card, const QString &code)
{
    return QStringLiteral("%1-%2-%3").arg(series).arg(card, 6, 10, QLatin1Char('0')).arg(code);
}

QString FormatCardId(const Series &series, int card)
{
    return FormatCardId(series.number, card, CheckCode(series.key, series.number, card));
}

std::optional<CardId> ParseCardId(const QString &text)
{
    // Nine digits still fit an int, so toInt cannot overflow.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,9})-([0-9]{1,6})(?:-([A-Z0-9]{4}))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed().toUpper());
    if (!match.hasMatch())
        return std::nullopt;
    CardId id;
    id.series = match.captured(1).toInt();
    id.card = match.captured(2).toInt();
    id.code = match.captured(3);
    if (id.series < 1 || id.card < 1)
        return std::nullopt;
    return id;
}

bool CheckCodeMatches(const Series &series, const CardId &id)
{
    // An identifier typed without its code fails here, because a computed code has four
    // characters.
    const bool matches = id.series == series.number && HasCard(series, id.card) && !series.key.isEmpty()
                         && id.code == CheckCode(series.key, series.number, id.card);
    // The series' key stays out of the log: it makes every card's code.
    if (!matches)
        qCDebug(lcCards) << "the check code of card" << id.card << "of series" << id.series << "does not match";
    return matches;
}

} // namespace zq::cards
