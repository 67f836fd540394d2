/*
 * Holds the game being played in three tables, from which it can be rebuilt after the program
 * stops: temp has the balls, partida one row of set-up, partida_ventas the card ranges sold. keep
 * writes the set-up, markStarted and keepConfirmedLine later fill in that same row, and
 * findInterruptedGame reads all three tables back. When the game is filed, draws hands over the
 * balls, then clearDraw and forget empty the tables. Apart from draws, the methods run on one
 * shared query, so a result must be read out before the next statement.
 */
#include "store/gameinprogress.h"

#include "store/claimlog.h"
#include "store/connection.h"

#include <QSqlError>

namespace zq {

GameInProgressStore::GameInProgressStore(StoreConnection &connection, ClaimsLog &claims)
    : m_db(connection)
    , m_claims(claims)
    , m_qexe(connection.addQuery())
    , m_qsorteo(connection.addQuery())
{
}

bool GameInProgressStore::ballDrawn(int ball)
{
    m_db.run(m_qexe, QStringLiteral("SELECT bola FROM temp WHERE bola=:B"), {{":B", ball}});
    const bool drawn = m_qexe.next();
    // Only the presence of a row matters, so the statement is stepped once and closed by hand;
    // left open, it would go on holding its read lock on the file.
    m_qexe.finish();
    return drawn;
}

void GameInProgressStore::recordBall(int nro, int ball)
{
    m_db.writing([&] {
        m_db.run(m_qexe, QStringLiteral("INSERT INTO temp(nro,bola) VALUES(:N,:B)"), {{":N", nro}, {":B", ball}});
    });
}

// Empties the balls alone. The set-up row stays until forget, but without balls
// findInterruptedGame no longer offers the game.
void GameInProgressStore::clearDraw()
{
    m_db.writing([&] { m_db.run(m_qexe, QStringLiteral("DELETE FROM temp")); });
}

void GameInProgressStore::keep(const GameSetUp &setUp)
{
    // A game without a date is kept as such ("") and comes back without one.
    const QString fec = StoreDateText(setUp.fe);
    m_db.transaction([&] {
        // Deleting first keeps partida at a single row, which the updates without a key and the
        // single read in findInterruptedGame count on.
        forget();
        // lgana starts at 0, which findInterruptedGame takes as no confirmed line yet.
        m_db.run(m_qexe,
                 QStringLiteral("INSERT INTO partida(id_ju,fec,vcar,cartones,trec,plin,pbin,pcaja,sincaja,"
                                "linea,zovev,caja,lgana,sesion,nombre,inicio,bote) "
                                "VALUES(:IJ,:FE,:VC,:CA,:TR,:PL,:PB,:PK,:SC,:LI,:BI,:PC,0,:SE,:NO,:IN,:BT)"),
                 {{":IJ", setUp.number},
                  {":FE", fec},
                  {":VC", setUp.price},
                  {":CA", setUp.ca},
                  {":TR", setUp.tr},
                  {":PL", setUp.plin},
                  {":PB", setUp.pbin},
                  {":PK", setUp.pcaja},
                  {":SC", setUp.houseOff ? 1 : 0},
                  {":LI", setUp.li},
                  {":BI", setUp.bi},
                  {":PC", setUp.pc},
                  {":SE", OrNull(setUp.session)},
                  {":NO", OrNull(setUp.name)},
                  {":IN", StoreMoment(setUp.started)},
                  {":BT", setUp.bote ? QStringLiteral("SI") : QStringLiteral("NO")}});
        for (const CardRange &range : setUp.sale) {
            m_db.run(m_qexe,
                     QStringLiteral("INSERT INTO partida_ventas(serie,primero,ultimo) VALUES(:SE,:PR,:UL)"),
                     {{":SE", range.series}, {":PR", range.first}, {":UL", range.last}});
        }
    });
}

void GameInProgressStore::markStarted(const QDateTime &moment)
{
    m_db.writing([&] {
        // The condition makes later calls do nothing: with 21:05 already stored, a call at 21:10
        // matches no row.
        m_db.run(m_qexe, QStringLiteral("UPDATE partida SET inicio=:IN WHERE inicio IS NULL"),
                 {{":IN", StoreMoment(moment)}});
    });
}

void GameInProgressStore::forget()
{
    // A sale left without its game is harmless: the next game replaces it.
    m_db.transaction([&] {
        m_db.run(m_qexe, QStringLiteral("DELETE FROM partida"));
        m_db.run(m_qexe, QStringLiteral("DELETE FROM partida_ventas"));
    });
}

void GameInProgressStore::keepConfirmedLine(int gl, const ClaimRecords &claims)
{
    if (claims.isEmpty() && gl == 0)
        return;
    // A line logged as confirmed is kept as confirmed, or neither.
    m_db.transaction([&] {
        // The number is taken from the first claim, so the claims passed together must belong to
        // one game.
        if (!claims.isEmpty())
            m_claims.fileClaims(claims.first().game, claims);
        // A count of 0 leaves the stored one as it was, while the claims are still filed.
        if (gl > 0)
            m_db.run(m_qexe, QStringLiteral("UPDATE partida SET lgana=:GL"), {{":GL", gl}});
    });
}

QVector<std::pair<int, int>> GameInProgressStore::draws()
{
    m_db.run(m_qsorteo, QStringLiteral("SELECT * FROM temp"));
    QVector<std::pair<int, int>> draws;
    // `temp` is emptied when the game is filed; its reading statement is
    // done by then (NextRow finishes it).
    while (NextRow(m_qsorteo)) {
        draws.append({StoredWholeNumber(m_qsorteo.value(QStringLiteral("nro")), "nro"),
                      StoredWholeNumber(m_qsorteo.value(QStringLiteral("bola")), "bola")});
    }
    return draws;
}

// Columns are read by position, which lets the selects over ventas and partida_ventas share this.
// No rows give an empty sale.
CardSale ReadSaleRows(QSqlQuery &query)
{
    CardSale sale;
    while (NextRow(query)) {
        sale.append({StoredWholeNumber(query.value(0), "serie"), StoredWholeNumber(query.value(1), "primero"),
                     StoredWholeNumber(query.value(2), "ultimo")});
    }
    return sale;
}

std::optional<InterruptedGame> GameInProgressStore::findInterruptedGame()
{
    m_db.run(m_qexe, QStringLiteral("SELECT * FROM partida"));
    if (!NextRow(m_qexe))
        return std::nullopt;
    // This is another name for m_qexe, not a copy: the columns of partida must be read before the
    // query is run again for the sale.
    const QSqlQuery &row = m_qexe;
    InterruptedGame game;
    GameSetUp &s = game.setUp;
    s.number = StoredWholeNumber(row.value(QStringLiteral("id_ju")), "id_ju");
    s.fe = QDate::fromString(row.value(QStringLiteral("fec")).toString(), QStringLiteral("yyyy-MM-dd"));
    s.price = row.value(QStringLiteral("vcar")).toDouble();
    s.ca = StoredWholeNumber(row.value(QStringLiteral("cartones")), "cartones");
    s.tr = row.value(QStringLiteral("trec")).toDouble();
    s.plin = StoredWholeNumber(row.value(QStringLiteral("plin")), "plin");
    s.pbin = StoredWholeNumber(row.value(QStringLiteral("pbin")), "pbin");
    s.pcaja = StoredWholeNumber(row.value(QStringLiteral("pcaja")), "pcaja");
    s.houseOff = StoredWholeNumber(row.value(QStringLiteral("sincaja")), "sincaja") != 0;
    s.li = row.value(QStringLiteral("linea")).toDouble();
    s.bi = row.value(QStringLiteral("zovev")).toDouble();
    s.pc = row.value(QStringLiteral("caja")).toDouble();
    s.session = StoredWholeNumber(row.value(QStringLiteral("sesion")), "sesion");
    s.name = row.value(QStringLiteral("nombre")).toString();
    s.started = StoredMoment(row.value(QStringLiteral("inicio")));
    // Anything but the exact text SI, NULL included, reads as no bote.
    s.bote = row.value(QStringLiteral("bote")).toString() == QLatin1String("SI");
    game.gl = StoredWholeNumber(row.value(QStringLiteral("lgana")), "lgana");
    m_db.run(m_qexe, QStringLiteral("SELECT serie,primero,ultimo FROM partida_ventas ORDER BY rowid"));
    s.sale = ReadSaleRows(m_qexe);

    // Sorting by nro restores the order of drawing, which draws does not promise.
    m_db.run(m_qexe, QStringLiteral("SELECT bola FROM temp ORDER BY nro"));
    while (NextRow(m_qexe))
        game.balls.append(StoredWholeNumber(m_qexe.value(0), "bola"));
    // A game stopped before its first ball loses nothing: it is not offered.
    if (game.balls.isEmpty())
        return std::nullopt;
    // Rebuilds what each line winner was paid: two paid LINEA claims of 1500 give the shares 1500
    // and 1500, while an unpaid claim or one of unknown amount adds none.
    if (game.gl > 0) {
        for (const ClaimRecord &claim : m_claims.claimsOfGames({s.number}))
            if (claim.tipo == QLatin1String("LINEA") && claim.pagado && claim.importeKnown)
                game.lineShares << claim.importe;
    }
    return game;
}

} // namespace zq
