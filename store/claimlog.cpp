/*
 * Keeps the claims log in `reclamos`: a card goes in as a row without an answer, and the row's
 * `rowid` later leads the answer back to it. One query serves every statement here, so each must
 * be done with before the next runs. Writes go through the connection's write path or a
 * transaction, while `fileClaims` opens neither and relies on its caller for that. What is not
 * known is stored as null, and reading turns those nulls back into flags.
 */
#include "store/claimlog.h"

#include "evening/cents.h"
#include "store/connection.h"

#include <QSqlError>

namespace zq {

namespace {

QVariant AmountOrNull(bool known, Cents amount)
{
    return known ? QVariant(evening::ToAmount(amount)) : QVariant(QMetaType(QMetaType::Double));
}

// Three states in one column: null while unanswered, then "SI" or "NO". `claimsOfGames` tells an
// unanswered claim from a refused one by that null.
QVariant YesNo(bool known, bool yes)
{
    if (!known)
        return QVariant(QMetaType(QMetaType::QString));
    return yes ? QStringLiteral("SI") : QStringLiteral("NO");
}

} // namespace

ClaimsLog::ClaimsLog(StoreConnection &connection)
    : m_db(connection)
    , m_qexe(connection.addQuery())
{
}

// The row is filed under `number`, not `claim.game`; the two differ when a game is stored under
// another number than it was played as.
qint64 ClaimsLog::insertClaim(int number, const ClaimRecord &claim)
{
    m_db.run(m_qexe,
             QStringLiteral("INSERT INTO reclamos(id_ju,tipo,bolas,momento,tecleado,serie,carton,veredicto,respuesta,pagado,"
                            "importe) VALUES(:IJ,:TI,:BO,:MO,:TE,:SE,:CA,:VE,:RE,:PA,:IM)"),
             {{":IJ", OrNull(number)},
              {":TI", claim.tipo},
              {":BO", claim.bolas},
              {":MO", claim.momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
              {":TE", OrNull(claim.tecleado)},
              {":SE", OrNull(claim.serie)},
              {":CA", OrNull(claim.carton)},
              {":VE", OrNull(claim.veredicto)},
              {":RE", YesNo(claim.answered, claim.respuesta)},
              {":PA", YesNo(claim.answered, claim.pagado)},
              {":IM", AmountOrNull(claim.importeKnown, claim.importe)}});
    // Read before `finish()`: a query no longer active gives no insert id.
    const qint64 rowid = m_qexe.lastInsertId().toLongLong();
    m_qexe.finish();
    return rowid;
}

qint64 ClaimsLog::logCheckedCard(const ClaimRecord &card)
{
    return m_db.writing([&] { return insertClaim(card.game, card); });
}

void ClaimsLog::recordClaims(const ClaimRecords &claims)
{
    if (claims.isEmpty())
        return;
    // Passing the first claim's own game means `fileClaims` renumbers nothing here.
    m_db.transaction([&] { fileClaims(claims.first().game, claims); });
}

void ClaimsLog::fileClaims(int number, const ClaimRecords &claims)
{
    // Only the first claim is looked at, so all of them must belong to one game. Played as 12 and
    // stored as 15, every row logged under 12 moves to 15; a first claim with game 0 moves none.
    if (!claims.isEmpty() && claims.first().game != 0 && claims.first().game != number) {
        m_db.run(m_qexe, QStringLiteral("UPDATE reclamos SET id_ju=:NEW WHERE id_ju=:OLD"),
                 {{":NEW", number}, {":OLD", claims.first().game}});
    }
    for (const ClaimRecord &claim : claims) {
        // A card logged when it was checked gets its answer; a row without a
        // card is written with it.
        if (claim.rowid == 0) {
            insertClaim(number, claim);
            continue;
        }
        // Only the answer's columns change: the card, verdict and moment stay as logged.
        m_db.run(m_qexe, QStringLiteral("UPDATE reclamos SET respuesta=:RE, pagado=:PA, importe=:IM WHERE rowid=:RI"),
                 {{":RE", YesNo(claim.answered, claim.respuesta)},
                  {":PA", YesNo(claim.answered, claim.pagado)},
                  {":IM", AmountOrNull(claim.importeKnown, claim.importe)},
                  {":RI", claim.rowid}});
    }
    m_qexe.finish();
}

void ClaimsLog::setAsideUnstoredClaims()
{
    m_db.writing([&] {
        m_db.run(m_qexe, QStringLiteral("UPDATE reclamos SET id_ju=NULL "
                                        "WHERE id_ju IS NOT NULL AND id_ju NOT IN (SELECT id_ju FROM juegos)"));
    });
}

ClaimRecords ClaimsLog::claimsOfGames(const QVector<int> &games)
{
    ClaimRecords claims;
    // One game at a time: each number is bound, never written into the text.
    for (int game : games) {
        // A game listed twice gives its claims twice. `NextRow` finishes the statement after the
        // last row, which frees the query for the next game.
        m_db.run(m_qexe,
                 QStringLiteral("SELECT id_ju,tipo,bolas,momento,serie,carton,veredicto,respuesta,tecleado,pagado,rowid,importe "
                                "FROM reclamos WHERE id_ju=:IJ ORDER BY rowid"),
                 {{":IJ", game}});
        while (NextRow(m_qexe)) {
            const QSqlQuery &row = m_qexe;
            ClaimRecord claim;
            claim.game = row.value(0).toInt();
            claim.tipo = row.value(1).toString();
            claim.bolas = row.value(2).toInt();
            claim.momento = StoredMoment(row.value(3));
            claim.serie = row.value(4).toInt();
            claim.carton = row.value(5).toInt();
            claim.veredicto = row.value(6).toString();
            claim.answered = !row.value(7).isNull();
            claim.respuesta = row.value(7).toString() == QLatin1String("SI");
            claim.tecleado = row.value(8).toString();
            claim.pagadoKnown = !row.value(9).isNull();
            claim.pagado = row.value(9).toString() == QLatin1String("SI");
            claim.rowid = row.value(10).toLongLong();
            // A null amount reads as 0, so `importeKnown` must be consulted before `importe`.
            claim.importeKnown = !row.value(11).isNull();
            claim.importe = evening::ToCents(row.value(11).toDouble());
            claims << claim;
        }
    }
    return claims;
}

} // namespace zq
