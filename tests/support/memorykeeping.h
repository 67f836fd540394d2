#pragma once

// The game's keeping held in memory: what the game core writes, kept as
// plain values a test reads directly. It keeps the store's rules that the
// game relies on (a game filed with exactly the balls in progress, numbers
// that follow the largest stored one) and nothing of its engine.

#include "common/storeerror.h"
#include "core/gamekeeping.h"

#include <QList>
#include <QVector>
#include <algorithm>
#include <optional>

namespace zq::testing {

class MemoryKeeping : public GameKeeping
{
public:
    struct StoredGame
    {
        int number = 0;
        GameRecord game;
        QVector<int> balls; // in draw order
        CardSale sale;
    };

    // `temp`: the balls of the game in progress, in draw order.
    QVector<int> draw;
    // `partida`: the set-up kept at "Jugar!", with the line's ball count.
    std::optional<GameSetUp> inProgress;
    int lineBalls = 0;
    // `juegos` with their balls and sales.
    QList<StoredGame> games;
    // `reclamos`, in the order they were written.
    ClaimRecords claims;

    bool ballDrawn(int ball) override { return draw.contains(ball); }
    void recordBall(int nro, int ball) override
    {
        if (nro != draw.size() + 1)
            throw StoreError(QStringLiteral("bola fuera de orden"));
        draw.append(ball);
    }
    void clearDraw() override { draw.clear(); }
    void keepGameInProgress(const GameSetUp &setUp) override
    {
        inProgress = setUp;
        lineBalls = 0;
    }
    void forgetGameInProgress() override
    {
        inProgress.reset();
        lineBalls = 0;
    }
    void markStarted(const QDateTime &moment) override
    {
        if (inProgress && !inProgress->started.isValid())
            inProgress->started = moment;
    }
    void keepConfirmedLine(int gl, const ClaimRecords &rows) override
    {
        if (inProgress)
            lineBalls = gl;
        recordClaims(rows);
    }

    int nextGameNumber() override
    {
        int last = 0;
        for (const StoredGame &stored : games)
            last = std::max(last, stored.number);
        return last + 1;
    }
    int saveGameWithDraws(const GameRecord &game, const ClaimRecords &rows) override
    {
        if (draw.size() != game.bo) {
            throw StoreError(QStringLiteral("No se guardó el juego: indica %1 bolas y el juego en curso tiene %2.")
                                 .arg(game.bo)
                                 .arg(draw.size()));
        }
        const int number = nextGameNumber();
        games.append({number, game, draw, inProgress ? inProgress->sale : CardSale()});
        // The claims logged for the game while it was played go under the
        // number it received.
        const int playedAs = inProgress ? inProgress->number : 0;
        for (ClaimRecord &row : claims)
            if (playedAs != 0 && row.game == playedAs)
                row.game = number;
        for (ClaimRecord row : rows) {
            row.game = number;
            keep(row);
        }
        draw.clear();
        forgetGameInProgress();
        return number;
    }

    qint64 logCheckedCard(const ClaimRecord &card) override
    {
        ClaimRecord row = card;
        row.rowid = claims.size() + 1;
        claims.append(row);
        return row.rowid;
    }
    void recordClaims(const ClaimRecords &rows) override
    {
        for (const ClaimRecord &row : rows)
            keep(row);
    }
    void setAsideUnstoredClaims() override
    {
        for (ClaimRecord &row : claims) {
            const bool stored = std::any_of(games.begin(), games.end(),
                                            [&](const StoredGame &g) { return g.number == row.game; });
            if (!stored)
                row.game = 0;
        }
    }

private:
    // A row already logged is completed in place; a new one is added.
    void keep(ClaimRecord row)
    {
        if (row.rowid != 0 && row.rowid <= claims.size()) {
            claims[row.rowid - 1] = row;
            return;
        }
        row.rowid = claims.size() + 1;
        claims.append(row);
    }
};

} // namespace zq::testing
