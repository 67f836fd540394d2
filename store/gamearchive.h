#pragma once

#include "store/cashreader.h"
#include "core/claimrecord.h"
#include "core/records.h"

#include <QDate>
#include <memory>
#include <optional>

class QSqlQuery;

namespace zq {

class BoteStore;
class ClaimsLog;
class GameInProgressStore;
class StoreConnection;

// The archive of finished games (`juegos`, `sorteos`, `ventas`), and the
// cash report's reading of it.
class GameArchive
{
public:
    GameArchive(StoreConnection &connection, GameInProgressStore &inProgress, ClaimsLog &claims, BoteStore &bote);
    ~GameArchive();

    // The number the next stored game would receive.
    int nextGameNumber();
    // Stores the finished game and files the balls of the game in progress
    // under the number its row received, with its sale of cards, then empties
    // the game in progress: all in one transaction, all or nothing. Returns
    // the game number. A game whose ball count is not the number of balls in
    // progress is refused. On failure nothing is written, the game in
    // progress is kept and StoreError is raised.
    // `claims` (the confirmed bingo's rows) go into the claims log under the
    // same number, in the same transaction; the claims logged earlier for the
    // game go with them should the number differ from the one it was played as.
    // The game's session, name and hours go into its row; its bote
    // contribution (boteIn) and payout (boteOut), when above 0, into the
    // bote's ledger as an APORTE and a PAGO (negative) under its number, at
    // its closing (now when not known): all in the same transaction.
    int saveGameWithDraws(const GameRecord &game, const ClaimRecords &claims = {});
    // A stored game as its row keeps it, with its bote contribution and
    // payout read from the ledger; none when there is no such game.
    std::optional<GameRecord> storedGame(int id_ju);
    // The sale of a stored game, as its game in progress held it.
    CardSale saleOfGame(int id_ju);

    // The cash report's selection: the games between two dates, newest first,
    // read by a CashReader of its own (see cashreader.h). searchGames sums
    // them all and reads the first `firstRows` (all when negative);
    // readMoreGames reads on; listGames reads them all at once.
    GameSearch searchGames(const QDate &from, const QDate &to, bool skipZeroHouseShare, int firstRows,
                           FoundGames &games);
    void readMoreGames(GameSearch &search, int rows, FoundGames &games);
    FoundGames listGames(const QDate &from, const QDate &to, bool skipZeroHouseShare);

private:
    CashReader &reader(); // opened at the first search, again after the file was opened anew

    StoreConnection &m_db;
    GameInProgressStore &m_inProgress;
    ClaimsLog &m_claims;
    BoteStore &m_bote;
    QSqlQuery &m_qexe;
    std::unique_ptr<CashReader> m_reader;
    int m_readerOpening = 0;
};

} // namespace zq
