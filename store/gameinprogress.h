#pragma once

#include "core/claimrecord.h"
#include "core/records.h"

#include <QVector>
#include <optional>
#include <utility>

class QSqlQuery;

namespace zq {

class ClaimsLog;
class StoreConnection;

// The sale a statement has just selected, as rows of (serie, primero, ultimo);
// the statement is closed when they are read.
CardSale ReadSaleRows(QSqlQuery &query);

// The game in progress (`temp`, `partida`, `partida_ventas`), kept so that it
// outlives the program: its balls as they are drawn, and its set-up, replaced
// at "Jugar!", given the line's ball count when the line is confirmed and
// removed when the game closes.
class GameInProgressStore
{
public:
    GameInProgressStore(StoreConnection &connection, ClaimsLog &claims);

    bool ballDrawn(int ball);
    // The ball `ball` drawn as the `nro`th of the game.
    void recordBall(int nro, int ball);
    void clearDraw();
    // One transaction: the old row goes with the new one coming, or stays.
    void keep(const GameSetUp &setUp);
    // The game's first ball was drawn at `moment`: kept once, the first time.
    void markStarted(const QDateTime &moment);
    void forget();
    // The confirmed line's ball count and its claim's rows, in one transaction.
    void keepConfirmedLine(int gl, const ClaimRecords &claims = {});
    // The game in progress when it has a set-up and at least one ball.
    std::optional<InterruptedGame> findInterruptedGame();

    // Part of a transaction of the caller's (the game being stored): the
    // balls drawn, as (nro, bola) in the order the engine gives them.
    QVector<std::pair<int, int>> draws();

private:
    StoreConnection &m_db;
    ClaimsLog &m_claims;
    QSqlQuery &m_qexe;
    QSqlQuery &m_qsorteo; // walks `temp` while a game is filed
};

} // namespace zq
