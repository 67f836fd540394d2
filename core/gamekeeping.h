#pragma once

#include "core/claimrecord.h"
#include "core/records.h"

namespace zq {

// What the game asks of the store, one small interface per domain. Every
// write is all or nothing and raises StoreError on failure.

// The game in progress (`temp`, `partida`, `partida_ventas`): its balls as
// they are drawn and its set-up, kept so that they outlive the program.
class GameInProgressKeeping
{
public:
    virtual ~GameInProgressKeeping() = default;
    virtual bool ballDrawn(int ball) = 0;
    // The ball `ball` drawn as the `nro`th of the game.
    virtual void recordBall(int nro, int ball) = 0;
    virtual void clearDraw() = 0;
    // Replaced at "Jugar!", removed when the game closes.
    virtual void keepGameInProgress(const GameSetUp &setUp) = 0;
    virtual void forgetGameInProgress() = 0;
    // The game's first ball was drawn at `moment`: kept once, the first time.
    virtual void markStarted(const QDateTime &moment) = 0;
    // The confirmed line's ball count and its claim's rows, together.
    virtual void keepConfirmedLine(int gl, const ClaimRecords &claims = {}) = 0;
};

// The archive of finished games (`juegos`, `sorteos`, `ventas`).
class GameArchiving
{
public:
    virtual ~GameArchiving() = default;
    // The number the next stored game would receive.
    virtual int nextGameNumber() = 0;
    // Stores the finished game with the balls of the game in progress and
    // the confirmed bingo's claims, then empties the game in progress;
    // returns the game's number.
    virtual int saveGameWithDraws(const GameRecord &game, const ClaimRecords &claims = {}) = 0;
};

// The claims log (`reclamos`).
class ClaimsLogging
{
public:
    virtual ~ClaimsLogging() = default;
    // A checked card written at once, without an answer; returns its row.
    virtual qint64 logCheckedCard(const ClaimRecord &card) = 0;
    // The answer of one claim: logged rows completed, the others written.
    virtual void recordClaims(const ClaimRecords &claims) = 0;
    // "Nuevo": the claims of a game never stored give back its number.
    virtual void setAsideUnstoredClaims() = 0;
};

// Everything the game core keeps, in one reference for whoever builds it.
class GameKeeping : public GameInProgressKeeping, public GameArchiving, public ClaimsLogging
{
};

} // namespace zq
