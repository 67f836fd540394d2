#pragma once

#include "evening/bote.h"
#include "evening/cents.h"

#include <QDateTime>
#include <QString>

class QSqlQuery;

namespace zq {

class StoreConnection;

// What the ledger's check found: its sum, or why it cannot be read.
struct BoteCheck
{
    evening::Cents balance = 0; // the sum of every movement, in whole cents; 0 when unreadable
    qint64 movements = 0;       // rows of the ledger
    // Why the sum cannot be read, in Spanish, naming the first movement that
    // stands in the way and how many do; empty when it can.
    QString problem;
    bool ok() const { return problem.isEmpty(); }
};

// The bote's ledger, `bote_movimientos`: rows written once and never changed
// or removed (the store's triggers refuse both); the bote is their sum.
// The longest reason and the largest amount (either way) of an adjustment:
// what the central store takes of one.
inline constexpr int MaxAdjustmentReason = 200;
inline constexpr evening::Cents MaxAdjustment = 9999999999;

class BoteStore
{
public:
    explicit BoteStore(StoreConnection &connection);

    // Reads the ledger's sum, and says (never mends) what keeps it from being
    // read: a kind that is not APORTE, PAGO or AJUSTE, an amount that is not
    // a number or not to the cent, an APORTE that is not positive, a PAGO
    // that is not negative. For the start-up's notice.
    BoteCheck check();
    // The ledger's sum in whole cents; StoreError with the check's sentence
    // when it cannot be read.
    evening::Cents balance();
    // A correction: an AJUSTE of `amount` (either sign) with its reason, at
    // `moment`, for game `game` (0 for none). Refused (StoreError, nothing
    // written) without a reason or with one longer than MaxAdjustmentReason,
    // for 0 or beyond MaxAdjustment, on a ledger that cannot be read, or
    // when it would leave the bote below 0. Returns the movement's row.
    qint64 adjust(evening::Cents amount, const QString &motivo, const QDateTime &moment, int game = 0);
    // The movements of a game, in the order they were written.
    evening::BoteLedger movementsOfGame(int game);
    // The movements of a session: those of its games, and the adjustments
    // outside a game made while it was open; in the order they were written.
    evening::BoteLedger movementsOfSession(int session);

    // Part of a transaction of the caller's (a game being stored): one
    // movement written as given. Returns its row.
    qint64 write(const QDateTime &moment, int game, evening::BoteMovement::Tipo tipo, evening::Cents importe,
                 const QString &motivo = QString());

private:
    evening::BoteLedger read();

    StoreConnection &m_db;
    QSqlQuery &m_qexe;
};

} // namespace zq
