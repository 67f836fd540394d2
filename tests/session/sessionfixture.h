/*
 * Builds a fixed evening of games, claims, bote movements and incidents in a store, so that tests
 * have known data to read back. One helper makes moments on a fixed month, another makes answered
 * claims, and a third plays a whole game through the store's own calls. The last one joins them
 * under two sessions. Claims carry literal game numbers 1, 2 and 3, so the store passed in must be
 * one whose next game number is 1.
 */
#pragma once

// A small evening kept in a store as the program keeps it: two games of
// session 1 (shared prizes, a rejected claim, the bote paid, an adjustment,
// a resumed game, the store put back) and one of session 2 the same day.

#include "store/gamestore.h"

#include <QDateTime>

namespace zq::test {

// Local time in December 2026; the default day keeps the whole evening on the 15th.
inline QDateTime At(int hour, int minute, int day = 15)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
}

// `share` is this card's part of the prize, not the whole prize. A claim counts as paid only if
// the answer is yes and the share is above zero; otherwise its amount is 0 and marked as not
// known.
inline ClaimRecord Card(int game, const char *tipo, int balls, int serie, int carton, const char *verdict,
                        bool yes, double share, const QDateTime &moment)
{
    ClaimRecord claim;
    claim.game = game;
    claim.tipo = QLatin1String(tipo);
    claim.bolas = balls;
    claim.momento = moment;
    claim.serie = serie;
    claim.carton = carton;
    // Serie 0 stands for a card typed without its serie: 123 is kept as the typed text "123",
    // while the card number itself is then reset to 0. With serie 7 and card 12 the text is
    // "7-12".
    claim.tecleado = serie == 0 ? QString::number(carton) : QStringLiteral("%1-%2").arg(serie).arg(carton);
    if (serie == 0)
        claim.carton = 0;
    claim.veredicto = QLatin1String(verdict);
    claim.answered = true;
    claim.respuesta = yes;
    claim.pagadoKnown = true;
    claim.pagado = yes && share > 0;
    claim.importeKnown = claim.pagado;
    claim.importe = claim.pagado ? evening::ToCents(share) : 0;
    return claim;
}

// Draws `balls` balls and stores the game with the bingo's claims.
inline int StoreGame(GameStore &store, GameRecord game, const CardSale &sale, const ClaimRecords &lineClaims,
                     const ClaimRecords &bingoClaims)
{
    GameSetUp setUp;
    // Taken before anything is saved, so the game in progress gets the number that is next at that
    // moment.
    setUp.number = store.nextGameNumber();
    setUp.fe = game.fe;
    setUp.sale = sale;
    store.keepGameInProgress(setUp);
    store.clearDraw();
    // Ball b comes out in position b, so a game with `bo` 40 draws 1 to 40 in order.
    for (int b = 1; b <= game.bo; ++b)
        store.recordBall(b, b);
    // A game without line claims skips this step, as the late one does.
    if (!lineClaims.isEmpty())
        store.keepConfirmedLine(game.gl, lineClaims);
    return store.saveGameWithDraws(game, bingoClaims);
}

inline void KeepSmallEvening(GameStore &store)
{
    store.settings().setValue(HallNameKey, QStringLiteral("Sala Ñandú"));
    // Before the session: not in its acta.
    store.bote().adjust(10000, QStringLiteral("Bote inicial"), At(19, 0));
    const int session = store.sessions().open(QStringLiteral("Ana Pérez"), At(19, 30));

    GameRecord first;
    first.fe = QDate(2026, 12, 15);
    first.ca = 100;
    first.bo = 40;
    first.li = 20;
    first.bi = 75;
    first.pc = 3;
    first.tr = 100;
    first.gl = 12;
    first.gb = 40;
    first.session = session;
    first.name = QStringLiteral("Primera");
    first.started = At(20, 0);
    first.ended = At(20, 20);
    first.boteIn = 200;
    // The prize of 20 is split between the two accepted cards, 10 each; card 50 is refused and
    // gets nothing.
    StoreGame(store, first, {{7, 1, 100}},
              {Card(1, "LINEA", 12, 7, 50, "NO VALIDO", false, 0, At(20, 5)),
               Card(1, "LINEA", 12, 7, 12, "VALIDO", true, 10, At(20, 6)),
               Card(1, "LINEA", 12, 7, 99, "VALIDO", true, 10, At(20, 6))},
              {Card(1, "ZOVEV", 40, 7, 33, "VALIDO", true, 75, At(20, 19))});

    // The copy keeps the date and session of the first game.
    GameRecord special = first;
    special.ca = 50;
    special.bo = 38;
    special.li = 30;
    special.bi = 100.5;
    special.pc = 12;
    special.tr = 150;
    special.gl = 9;
    special.gb = 38;
    special.name = QStringLiteral("Especial");
    special.started = At(21, 0);
    special.ended = At(21, 40);
    special.boteIn = 750;
    special.boteOut = 9999;
    store.incidents().record({0, At(21, 10), session, 2, IncidentRecord::Kind::Resumed,
                              QStringLiteral("Reanudado con 12 bolas")});
    // Cards 101 to 150 make the 50 in `ca`, and three winners at 33.5 add up to the 100.5 in `bi`.
    StoreGame(store, special, {{7, 101, 150}},
              {Card(2, "LINEA", 9, 0, 123, "DESCONOCIDO", true, 30, At(21, 15))},
              {Card(2, "ZOVEV", 38, 7, 101, "VALIDO", true, 33.5, At(21, 39)),
               Card(2, "ZOVEV", 38, 7, 120, "VALIDO", true, 33.5, At(21, 39)),
               Card(2, "ZOVEV", 38, 7, 150, "VALIDO", true, 33.5, At(21, 39))});
    store.bote().adjust(-500, QStringLiteral("Error de caja; corregido"), At(22, 0));
    store.incidents().record({0, At(22, 30), session, 0, IncidentRecord::Kind::StoreRestored,
                              QStringLiteral("copia de las 22:00")});
    store.sessions().close(session, At(23, 10));
    // After it, and another session the same day: neither is in its acta.
    store.bote().adjust(100, QStringLiteral("Más tarde"), At(23, 30));
    const int late = store.sessions().open(QStringLiteral("Luis"), At(23, 40));
    // Copied from the first game rather than the special one, so the 9999 in `boteOut` is not
    // carried over.
    GameRecord other = first;
    other.session = late;
    other.name = QStringLiteral("Tardía");
    other.boteIn = 0;
    StoreGame(store, other, {}, {}, {Card(3, "ZOVEV", 40, 7, 5, "VALIDO", true, 75, At(23, 50))});
}

} // namespace zq::test
