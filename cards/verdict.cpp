/*
 * Judges a claimed card against the balls drawn and words the result for the operator, the hall
 * and the log. The core step finds, for each row, the count at which its last number came out, and
 * compares that with the count of the last ball. A prize completed by the last ball is valid, and
 * one completed earlier is late. The checked card then carries the verdict, its Spanish detail and
 * the marked cells together, so those who show it need not work anything out again.
 */
#include "cards/verdict.h"
#include "common/logging.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace zq::cards {

namespace {

QString Ordinal(int count)
{
    return QStringLiteral("la %1.ª").arg(count);
}

QString ListOfNumbers(const QVector<int> &numbers)
{
    QStringList words;
    for (int number : numbers)
        words << QString::number(number);
    if (words.size() < 2)
        return words.join(QString());
    const QString last = words.takeLast();
    return words.join(QStringLiteral(", ")) + QStringLiteral(" y ") + last;
}

} // namespace

QString VerdictWord(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Valid:
        return QStringLiteral("VALIDO");
    case Verdict::Late:
        return QStringLiteral("TARDIO");
    case Verdict::NotValid:
        return QStringLiteral("NO VALIDO");
    case Verdict::NotSold:
        return QStringLiteral("NO VENDIDO");
    case Verdict::Unknown:
        break;
    }
    return QStringLiteral("DESCONOCIDO");
}

ClaimVerdict CheckClaim(const CardCells &cells, ClaimKind kind, const QVector<int> &balls, bool inSale)
{
    // The count at which each ball came out; 0 for one not drawn.
    QHash<int, int> drawnAt;
    // Counts start at 1 so that 0 can mean not drawn. A number listed twice keeps its later count.
    for (int i = 0; i < balls.size(); ++i)
        drawnAt.insert(balls[i], i + 1);
    const int lastCount = int(balls.size());

    ClaimVerdict result;
    // Per row: the count at which its last number came out (0 while one is
    // missing), and the numbers still missing.
    const int rows = int(cells.size());
    QVector<int> rowDoneAt(rows, 0);
    QVector<QVector<int>> rowMissing(rows);
    QVector<int> cardMissing;
    int cardDoneAt = 0;
    for (int row = 0; row < rows; ++row) {
        int numbers = 0;
        int latest = 0;
        for (int number : cells[std::size_t(row)]) {
            if (number <= 0)
                continue;
            ++numbers;
            const int at = drawnAt.value(number, 0);
            if (at == 0)
                rowMissing[row] << number;
            // A row is done when its latest number comes out: numbers drawn 3rd, 8th, 2nd, 11th
            // and 5th complete it at 11. A missing number adds 0 and changes nothing here.
            latest = std::max(latest, at);
        }
        std::sort(rowMissing[row].begin(), rowMissing[row].end());
        cardMissing += rowMissing[row];
        // A row with no numbers has nothing missing either, so the count keeps it from passing as
        // complete.
        if (numbers > 0 && rowMissing[row].isEmpty()) {
            rowDoneAt[row] = latest;
            result.completeRows << row;
        }
        // This also takes in incomplete rows, so it means something only once cardMissing is known
        // to be empty.
        cardDoneAt = std::max(cardDoneAt, latest);
    }
    std::sort(cardMissing.begin(), cardMissing.end());

    // When the prize was first on the card, 0 when it is not.
    int doneAt = 0;
    bool doneByLast = false;
    if (kind == ClaimKind::Bingo) {
        // The second test keeps out a card that is blank throughout, which has nothing missing but
        // no complete row.
        if (cardMissing.isEmpty() && !result.completeRows.isEmpty()) {
            doneAt = cardDoneAt;
            doneByLast = doneAt == lastCount;
        }
    } else {
        for (int row : result.completeRows) {
            // The earliest complete row is kept here, for a late line. Zero stands for no row yet,
            // so it must not enter the minimum.
            doneAt = doneAt == 0 ? rowDoneAt[row] : std::min(doneAt, rowDoneAt[row]);
            // A row the last ball completed wins, whatever came before.
            doneByLast = doneByLast || rowDoneAt[row] == lastCount;
        }
    }

    // With 14 balls and rows done at 10 and 14, the minimum is 10 but the claim is valid by the
    // 14th ball. Without this step the detail would name the 10th ball as the last.
    if (doneByLast)
        doneAt = lastCount;
    if (doneAt > 0) {
        result.completedAt = doneAt;
        result.completedBy = balls[doneAt - 1];
    } else if (kind == ClaimKind::Bingo) {
        result.missing = cardMissing;
    } else {
        result.nearestRow = 0;
        // The strict comparison keeps the upper row on a tie: with 3, 2 and 2 numbers missing, the
        // middle row is named.
        for (int row = 1; row < rows; ++row)
            if (rowMissing[row].size() < rowMissing[result.nearestRow].size())
                result.nearestRow = row;
        result.missing = rowMissing[result.nearestRow];
    }

    // The sale outranks the numbers, but only after they are worked out, so an unsold card still
    // reports its complete rows.
    if (!inSale)
        result.verdict = Verdict::NotSold;
    else if (doneAt == 0)
        result.verdict = Verdict::NotValid;
    else
        result.verdict = doneByLast ? Verdict::Valid : Verdict::Late;
    return result;
}

QString VerdictDetail(const ClaimVerdict &verdict)
{
    switch (verdict.verdict) {
    case Verdict::Valid:
        return QStringLiteral("completa con la bola %1, %2, la última").arg(verdict.completedBy).arg(Ordinal(verdict.completedAt));
    case Verdict::Late:
        return QStringLiteral("completa con la bola %1, %2, antes de la última: decide la sala")
            .arg(verdict.completedBy)
            .arg(Ordinal(verdict.completedAt));
    case Verdict::NotValid: {
        QString text = (verdict.missing.size() == 1 ? QStringLiteral("falta ") : QStringLiteral("faltan "))
            + ListOfNumbers(verdict.missing);
        // The row stays at -1 for a full-card claim, so only a line names one. It is counted from
        // 0 inside and from 1 in the text.
        if (verdict.nearestRow >= 0)
            text += QStringLiteral(" en la fila %1").arg(verdict.nearestRow + 1);
        return text;
    }
    case Verdict::NotSold:
        return QStringLiteral("el cartón no está en la venta de este juego");
    case Verdict::Unknown:
        break;
    }
    return QString();
}

QString HallVerdict(Verdict verdict, ClaimKind kind)
{
    const bool line = kind == ClaimKind::Line;
    switch (verdict) {
    case Verdict::Valid:
        return line ? QStringLiteral("LÍNEA VÁLIDA") : QStringLiteral("ZOVEV VÁLIDO");
    case Verdict::Late:
        return line ? QStringLiteral("LÍNEA TARDÍA") : QStringLiteral("ZOVEV TARDÍO");
    case Verdict::NotValid:
        return line ? QStringLiteral("NO HAY LÍNEA") : QStringLiteral("NO HAY ZOVEV");
    case Verdict::NotSold:
        return QStringLiteral("CARTÓN NO VENDIDO");
    case Verdict::Unknown:
        break;
    }
    return QStringLiteral("CARTÓN DESCONOCIDO");
}

CheckedCard CheckedCardOf(const QString &identifier, int serie, int carton, const CardCells &cells, ClaimKind kind,
                          const QVector<int> &balls, bool inSale)
{
    const ClaimVerdict verdict = CheckClaim(cells, kind, balls, inSale);
    const QSet<int> drawn(balls.begin(), balls.end());
    CheckedCard card;
    card.identifier = identifier;
    card.serie = serie;
    card.carton = carton;
    for (const auto &row : cells) {
        for (int number : row) {
            // Cells and marks grow together, row by row, so one index serves both: row 1, column 2
            // lands at 1 * 9 + 2 = 11. Blanks take a place too, never marked.
            card.cells << number;
            card.marked << (number > 0 && drawn.contains(number));
        }
    }
    card.completeRows = verdict.completeRows;
    card.kind = kind;
    card.verdict = verdict.verdict;
    card.detail = VerdictDetail(verdict);
    qCDebug(lcCards).noquote() << "card" << identifier << "checked with" << balls.size() << "balls:" << VerdictWord(card.verdict)
                               << card.detail;
    return card;
}

CheckedCard UnknownCard(const QString &typed, int serie, int carton, const QString &reason, ClaimKind kind)
{
    CheckedCard card;
    card.identifier = typed;
    card.serie = serie;
    card.carton = carton;
    card.kind = kind;
    card.verdict = Verdict::Unknown;
    card.detail = reason;
    qCDebug(lcCards).noquote() << "card" << typed << "not found:" << reason;
    return card;
}

} // namespace zq::cards
