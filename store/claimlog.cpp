// The claims log, `reclamos`: one row per card checked at a claim, written
// when it is checked, and answered with the claim.

#include "store/gamestore.h"

#include <QSqlError>
#include <QStringList>

namespace zq {

namespace {

const QString MomentFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QVariant OrNull(int number)
{
    return number == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(number);
}

QVariant OrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

QVariant YesNo(bool known, bool yes)
{
    if (!known)
        return QVariant(QMetaType(QMetaType::QString));
    return yes ? QStringLiteral("SI") : QStringLiteral("NO");
}

} // namespace

qint64 GameStore::insertClaim(int number, const ClaimRecord &claim)
{
    Run(*m_qexe,
        QStringLiteral("INSERT INTO reclamos(id_ju,tipo,bolas,momento,tecleado,serie,carton,veredicto,respuesta,pagado) "
                       "VALUES(:IJ,:TI,:BO,:MO,:TE,:SE,:CA,:VE,:RE,:PA)"),
        {{":IJ", OrNull(number)},
         {":TI", claim.tipo},
         {":BO", claim.bolas},
         {":MO", claim.momento.toString(MomentFormat)},
         {":TE", OrNull(claim.tecleado)},
         {":SE", OrNull(claim.serie)},
         {":CA", OrNull(claim.carton)},
         {":VE", OrNull(claim.veredicto)},
         {":RE", YesNo(claim.answered, claim.respuesta)},
         {":PA", YesNo(claim.answered, claim.pagado)}});
    const qint64 rowid = m_qexe->lastInsertId().toLongLong();
    m_qexe->finish();
    return rowid;
}

void GameStore::InsertClaims(int number, const ClaimRecords &claims)
{
    // The claims logged while the game was played went under the number it
    // was played as: they follow the game to the number its row received.
    if (!claims.isEmpty() && claims.first().game != 0 && claims.first().game != number) {
        Run(*m_qexe, QStringLiteral("UPDATE reclamos SET id_ju=:NEW WHERE id_ju=:OLD"),
            {{":NEW", number}, {":OLD", claims.first().game}});
    }
    for (const ClaimRecord &claim : claims) {
        // A card logged when it was checked gets its answer; a row without a
        // card is written with it.
        if (claim.rowid == 0) {
            insertClaim(number, claim);
            continue;
        }
        Run(*m_qexe, QStringLiteral("UPDATE reclamos SET respuesta=:RE, pagado=:PA WHERE rowid=:RI"),
            {{":RE", YesNo(claim.answered, claim.respuesta)},
             {":PA", YesNo(claim.answered, claim.pagado)},
             {":RI", claim.rowid}});
    }
    m_qexe->finish();
}

void GameStore::keepClaims(int gl, const ClaimRecords &claims)
{
    EnsureOpen();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    m_qexe->finish();
    // The answers of one claim are kept together or not at all.
    Begin(db);
    try {
        if (!claims.isEmpty())
            InsertClaims(claims.first().game, claims);
        // A line logged as confirmed is kept as confirmed, or neither.
        if (gl > 0)
            keepConfirmedLine(gl);
        Commit(db);
    } catch (...) {
        Abandon(db);
        throw;
    }
}

void GameStore::setAsideUnstoredClaims()
{
    Run(*m_qexe,
        QStringLiteral("UPDATE reclamos SET id_ju=NULL "
                       "WHERE id_ju IS NOT NULL AND id_ju NOT IN (SELECT id_ju FROM juegos)"),
        {});
}

ClaimRecords GameStore::ClaimsOfGames(const QVector<int> &games)
{
    ClaimRecords claims;
    // One game at a time: each number is bound, never written into the text.
    for (int game : games) {
        Run(*m_qexe,
            QStringLiteral("SELECT id_ju,tipo,bolas,momento,serie,carton,veredicto,respuesta,tecleado,pagado,rowid "
                           "FROM reclamos WHERE id_ju=:IJ ORDER BY rowid"),
            {{":IJ", game}});
        while (m_qexe->next()) {
            const QSqlQuery &row = *m_qexe;
            ClaimRecord claim;
            claim.game = row.value(0).toInt();
            claim.tipo = row.value(1).toString();
            claim.bolas = row.value(2).toInt();
            claim.momento = QDateTime::fromString(row.value(3).toString(), MomentFormat);
            claim.serie = row.value(4).toInt();
            claim.carton = row.value(5).toInt();
            claim.veredicto = row.value(6).toString();
            claim.answered = !row.value(7).isNull();
            claim.respuesta = row.value(7).toString() == QLatin1String("SI");
            claim.tecleado = row.value(8).toString();
            claim.pagadoKnown = !row.value(9).isNull();
            claim.pagado = row.value(9).toString() == QLatin1String("SI");
            claim.rowid = row.value(10).toLongLong();
            claims << claim;
        }
        if (m_qexe->lastError().isValid())
            throw EngineError(m_qexe->lastError());
        m_qexe->finish();
    }
    return claims;
}

} // namespace zq
