#pragma once

#include "core/claimrecord.h"

#include <QVector>

class QSqlQuery;

namespace zq {

class StoreConnection;

// The claims log, `reclamos`: one row per card checked at a claim, written
// when it is checked, and answered with the claim.
class ClaimsLog
{
public:
    explicit ClaimsLog(StoreConnection &connection);

    // Writes a card checked at a claim at once, without an answer; returns
    // its row, which the claim's answer later completes.
    qint64 logCheckedCard(const ClaimRecord &card);
    // The answer of one claim, all or none: rows already logged (with their
    // `rowid`) get their answer, the others are written whole.
    void recordClaims(const ClaimRecords &claims);
    // "Nuevo": the claims of a game that was never stored keep no game
    // number, which the next game takes again.
    void setAsideUnstoredClaims();
    // The claims of these games, by game and in the order they were made.
    ClaimRecords claimsOfGames(const QVector<int> &games);

    // Part of a transaction of the caller's (a confirmed line, a game being
    // stored): the claim's rows filed under game `number`; the claims logged
    // while the game was played follow it there when it was played as
    // another number.
    void fileClaims(int number, const ClaimRecords &claims);

private:
    qint64 insertClaim(int number, const ClaimRecord &claim);

    StoreConnection &m_db;
    QSqlQuery &m_qexe;
};

} // namespace zq
