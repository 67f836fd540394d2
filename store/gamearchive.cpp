#include "store/gamearchive.h"

#include "store/botestore.h"
#include "store/claimlog.h"
#include "store/connection.h"
#include "store/gameinprogress.h"

#include <QSqlError>

namespace zq {

GameArchive::GameArchive(StoreConnection &connection, GameInProgressStore &inProgress, ClaimsLog &claims,
                         BoteStore &bote)
    : m_db(connection)
    , m_inProgress(inProgress)
    , m_claims(claims)
    , m_bote(bote)
    , m_qexe(connection.addQuery())
{
}

GameArchive::~GameArchive() = default;

int GameArchive::nextGameNumber()
{
    m_db.run(m_qexe, QStringLiteral("SELECT MAX(id_ju) AS ULT FROM juegos"));
    if (!m_qexe.next())
        throw EngineError(m_qexe.lastError());
    const QVariant last = m_qexe.value(QStringLiteral("ULT"));
    // A reading statement left open holds a read lock on the file through the
    // whole set-up, and another program writing to it gets "database is locked".
    m_qexe.finish();
    if (last.isNull())
        return 1;
    return StoredWholeNumber(last, "ULT") + 1;
}

int GameArchive::saveGameWithDraws(const GameRecord &game, const ClaimRecords &claims)
{
    const QString fec = CheckedStoreDateText(game.fe);
    int number = 0;
    // One transaction: a game without its balls, or balls filed twice because
    // `temp` was not emptied, would spoil the record of the hall.
    m_db.transaction([&] {
        const QVector<std::pair<int, int>> draws = m_inProgress.draws();
        // A game whose ball count is not that of the balls in progress is not
        // the game on the board (a second bingo of a closed game, a made-up
        // one): filing it would put money in the cash report twice.
        if (draws.size() != game.bo) {
            throw StoreError(QStringLiteral("No se guardó el juego: indica %1 bolas y el juego en curso tiene %2.")
                                 .arg(game.bo)
                                 .arg(draws.size()));
        }
        m_db.run(m_qexe,
                 QStringLiteral("INSERT INTO juegos(fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana,"
                                "sesion,nombre,inicio,fin) "
                                "VALUES(:FE,:CA,:BO,:LI,:BI,:PC,:TR,:GL,:GB,:SE,:NO,:IN,:FI)"),
                 {{":FE", fec},
                  {":CA", game.ca},
                  {":BO", game.bo},
                  {":LI", game.li},
                  {":BI", game.bi},
                  {":PC", game.pc},
                  {":TR", game.tr},
                  {":GL", game.gl},
                  {":GB", game.gb},
                  {":SE", OrNull(game.session)},
                  {":NO", OrNull(game.name)},
                  {":IN", StoreMoment(game.started)},
                  {":FI", StoreMoment(game.ended)}});
        // The number the row really received, so the balls can never be filed
        // under another game even if someone else wrote to `juegos` meanwhile.
        number = StoredWholeNumber(m_qexe.lastInsertId(), "id_ju");
        for (const auto &[nro, bola] : draws) {
            m_db.run(m_qexe, QStringLiteral("INSERT INTO sorteos(id_ju,nro,bola) VALUES(:IJ,:NR,:BO)"),
                     {{":IJ", number}, {":NR", nro}, {":BO", bola}});
        }
        m_db.run(m_qexe,
                 QStringLiteral("INSERT INTO ventas(id_ju,serie,primero,ultimo) "
                                "SELECT :IJ,serie,primero,ultimo FROM partida_ventas"),
                 {{":IJ", number}});
        m_claims.fileClaims(number, claims);
        // The bote's contribution and payout go with the game or not at all:
        // a kill at any moment neither loses nor doubles them.
        const QDateTime moment = game.ended.isValid() ? game.ended : QDateTime::currentDateTime();
        if (game.boteIn > 0)
            m_bote.write(moment, number, evening::BoteMovement::Tipo::Aporte, game.boteIn);
        if (game.boteOut > 0)
            m_bote.write(moment, number, evening::BoteMovement::Tipo::Pago, -game.boteOut);
        m_inProgress.clearDraw();
        m_inProgress.forget();
    });
    return number;
}

std::optional<GameRecord> GameArchive::storedGame(int id_ju)
{
    m_db.run(m_qexe,
             QStringLiteral("SELECT fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana,sesion,nombre,inicio,fin "
                            "FROM juegos WHERE id_ju=:IJ"),
             {{":IJ", id_ju}});
    if (!NextRow(m_qexe))
        return std::nullopt;
    const QSqlQuery &row = m_qexe;
    GameRecord game;
    game.fe = QDate::fromString(row.value(0).toString(), QStringLiteral("yyyy-MM-dd"));
    game.ca = StoredWholeNumber(row.value(1), "cartones");
    game.bo = StoredWholeNumber(row.value(2), "bolas");
    game.li = row.value(3).toDouble();
    game.bi = row.value(4).toDouble();
    game.pc = row.value(5).toDouble();
    game.tr = row.value(6).toDouble();
    game.gl = StoredWholeNumber(row.value(7), "lgana");
    game.gb = StoredWholeNumber(row.value(8), "bgana");
    game.session = StoredWholeNumber(row.value(9), "sesion");
    game.name = row.value(10).toString();
    game.started = StoredMoment(row.value(11));
    game.ended = StoredMoment(row.value(12));
    m_qexe.finish();
    evening::Cents in = 0, out = 0;
    for (const evening::BoteMovement &movement : m_bote.movementsOfGame(id_ju)) {
        if (movement.tipo == evening::BoteMovement::Tipo::Aporte)
            in += movement.importe;
        else if (movement.tipo == evening::BoteMovement::Tipo::Pago)
            out -= movement.importe;
    }
    game.boteIn = in;
    game.boteOut = out;
    return game;
}

CardSale GameArchive::saleOfGame(int id_ju)
{
    m_db.run(m_qexe, QStringLiteral("SELECT serie,primero,ultimo FROM ventas WHERE id_ju=:IJ ORDER BY rowid"),
             {{":IJ", id_ju}});
    return ReadSaleRows(m_qexe);
}

CashReader &GameArchive::reader()
{
    m_db.ensureOpen();
    if (!m_reader || m_reader->path() != m_db.path() || m_readerOpening != m_db.openings()) {
        m_reader.reset();
        m_reader = std::make_unique<CashReader>(m_db.path(), &StoreConnection::waitForLock, &m_db);
        m_readerOpening = m_db.openings();
    }
    return *m_reader;
}

GameSearch GameArchive::searchGames(const QDate &from, const QDate &to, bool skipZeroHouseShare, int firstRows,
                                    FoundGames &games)
{
    const QString fd = CheckedStoreDateText(from);
    const QString fh = CheckedStoreDateText(to);
    CashReader &found = reader();
    try {
        GameSearch search = found.search(fd, fh, skipZeroHouseShare, firstRows, games);
        m_db.endLockWait();
        return search;
    } catch (...) {
        m_db.endLockWait();
        throw;
    }
}

void GameArchive::readMoreGames(GameSearch &search, int rows, FoundGames &games)
{
    CashReader &found = reader();
    try {
        found.readMore(search, rows, games);
        m_db.endLockWait();
    } catch (...) {
        m_db.endLockWait();
        throw;
    }
}

FoundGames GameArchive::listGames(const QDate &from, const QDate &to, bool skipZeroHouseShare)
{
    FoundGames games;
    searchGames(from, to, skipZeroHouseShare, -1, games);
    return games;
}

} // namespace zq
