// The acta of a session read from the store: what each table holds of the
// session, and nothing of the sessions before or after it.

#include "session/sessionacta.h"
#include "sessionfixture.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace zq;
using namespace zq::test;

namespace {

// The store is declared after the folder, so it is built once the folder exists and is destroyed,
// closing its file, before the folder is removed; swapping the two members would delete the folder
// under an open store. A failed connect throws because QVERIFY in a constructor would merely
// return from it and let the test run on without a store.
struct Fixture
{
    Fixture() : store(QStringLiteral("tst_sessionacta"))
    {
        if (!store.connect(dir.filePath(QStringLiteral("zovev.db"))))
            throw std::runtime_error("cannot make the test store");
    }
    QTemporaryDir dir;
    GameStore store;
};

} // namespace

class TestSessionActa : public QObject
{
    Q_OBJECT
private slots:
    // Every part of the acta, line by line as the spreadsheet gets it.
    void actaOfASmallSession()
    {
        Fixture f;
        KeepSmallEvening(f.store);
        // Session 1 is the finished evening that KeepSmallEvening filed; session 2, read further
        // down, is already in the same store, so each read has another session's rows to leave
        // out.
        const evening::Acta acta = SessionActa(f.store, 1);
        for (const evening::ActaGame &game : acta.games)
            QCOMPARE(game.linePrize + game.bingoPrize + game.boteIn + game.house, game.collected);
        // The figures tie together across the sections. In game 2 three cards take 33,50 each for
        // a bingo of 100,50 and 33,33 each for a bote of 99,99; the two games' house shares, 3,00
        // and 12,00, make the total of 15,00. A column with nothing to say stays empty, such as
        // the game of the adjustment at 22:00, and a detail with a semicolon in it is quoted so
        // that it stays one column.
        const QStringList expected = {
            "ACTA;Sala;Sesión;Fecha;Apertura;Cierre;Operador",
            "ACTA;Sala Ñandú;1;2026-12-15;19:30;23:10;Ana Pérez",
            "JUEGO;Nº;Nombre;Inicio;Fin;Valor Cartón;Ventas;Cartones;Recaudado;Línea;Zovev;Aporte bote;Pago bote;Caja",
            "JUEGO;1;Primera;20:00;20:20;1,00;Serie 7: 1 a 100;100;100,00;20,00;75,00;2,00;0,00;3,00",
            "JUEGO;2;Especial;21:00;21:40;3,00;Serie 7: 101 a 150;50;150,00;30,00;100,50;7,50;99,99;12,00",
            "PREMIO;Juego;Premio;Cartón;Importe",
            "PREMIO;1;LINEA;7-000012;10,00",
            "PREMIO;1;LINEA;7-000099;10,00",
            "PREMIO;1;ZOVEV;7-000033;75,00",
            "PREMIO;2;LINEA;123;30,00",
            "PREMIO;2;ZOVEV;7-000101;33,50",
            "PREMIO;2;ZOVEV;7-000120;33,50",
            "PREMIO;2;ZOVEV;7-000150;33,50",
            "PREMIO;2;BOTE;7-000101;33,33",
            "PREMIO;2;BOTE;7-000120;33,33",
            "PREMIO;2;BOTE;7-000150;33,33",
            "INCIDENCIA;Momento;Juego;Tipo;Premio;Cartón;Veredicto;Importe;Detalle",
            "INCIDENCIA;2026-12-15 20:05:00;1;Reclamo rechazado;LINEA;7-000050;NO VALIDO;;",
            "INCIDENCIA;2026-12-15 21:10:00;2;Juego reanudado;;;;;Reanudado con 12 bolas",
            "INCIDENCIA;2026-12-15 21:15:00;2;Otro veredicto en premio confirmado;LINEA;123;DESCONOCIDO;30,00;Pagado",
            "INCIDENCIA;2026-12-15 22:00:00;;Ajuste del bote;;;;-5,00;\"Error de caja; corregido\"",
            "INCIDENCIA;2026-12-15 22:30:00;;Base de Datos restaurada;;;;;copia de las 22:00",
            "TOTAL;Juegos;Cartones;Recaudado;Línea;Zovev;Aporte bote;Pago bote;Caja",
            "TOTAL;2;150;250,00;50,00;175,50;9,50;99,99;15,00",
            "FIRMA;Cargo;Nombre;Firma",
            "FIRMA;Operador;Ana Pérez;",
            "FIRMA;Encargado de la sala;;",
        };
        QCOMPARE(evening::ActaCsvLines(acta, QLocale(QLocale::Spanish, QLocale::Spain)), expected);

        // The next session of the day: its own game only, and nothing of
        // what happened between the two.
        const evening::Acta late = SessionActa(f.store, 2);
        QCOMPARE(late.operatorName, QStringLiteral("Luis"));
        // Session 2 is still open, which the acta shows as an invalid closing time rather than as
        // an error.
        QVERIFY(!late.closed.isValid());
        QCOMPARE(late.games.size(), 1);
        QCOMPARE(late.games[0].name, QStringLiteral("Tardía"));
        QCOMPARE(late.games[0].boteIn, 0);
        QVERIFY(late.incidents.isEmpty());
    }

    // In a confirmed claim, a prize paid to no card (the line at once, a
    // bingo with the bote) is an incident with who confirmed it and the
    // amount, and so is each card whose verdict is not VALIDO, paid or not,
    // beside the claims rejected; the VALIDO cards paid are not.
    void incidentsOfConfirmedClaims()
    {
        Fixture f;
        f.store.settings().setValue(HallNameKey, QStringLiteral("Sala Ñandú"));
        // The bote needs money before a game can pay it out: these 30.00 are exactly what the
        // second game pays.
        f.store.bote().adjust(3000, QStringLiteral("Bote inicial"), At(19, 0));
        const int session = f.store.sessions().open(QStringLiteral("Ana Pérez"), At(19, 30));
        // A claim confirmed without checking a card has series and number 0 and an empty verdict.
        // What Card leaves as typed is cleared too, so the claim keeps no trace of a card.
        const auto noCard = [](int game, const char *tipo, int balls, double share, const QDateTime &moment) {
            ClaimRecord claim = Card(game, tipo, balls, 0, 0, "", true, share, moment);
            claim.tecleado.clear();
            return claim;
        };
        GameRecord first;
        first.fe = QDate(2026, 12, 15);
        first.ca = 100;
        first.bo = 40;
        first.li = 20;
        first.bi = 75;
        first.pc = 5;
        first.tr = 100;
        first.gl = 8;
        first.gb = 40;
        first.session = session;
        first.name = QStringLiteral("Primera");
        first.started = At(20, 0);
        first.ended = At(20, 20);
        // The first list of claims belongs to the line and the second to the bingo. Two bingo
        // cards have a share of 0 and are reported as "No pagado"; the other two have 37.5 each,
        // together the prize of 75. Card 43 is paid although TARDIO, so it must appear both among
        // the prizes and among the incidents.
        StoreGame(f.store, first, {{7, 1, 100}},
                  {Card(1, "LINEA", 7, 7, 50, "NO VALIDO", false, 0, At(20, 4)),
                   noCard(1, "LINEA", 8, 20, At(20, 5))},
                  {Card(1, "ZOVEV", 40, 7, 40, "TARDIO", true, 0, At(20, 19)),
                   Card(1, "ZOVEV", 40, 7, 41, "NO VALIDO", true, 0, At(20, 19)),
                   Card(1, "ZOVEV", 40, 7, 42, "VALIDO", true, 37.5, At(20, 19)),
                   Card(1, "ZOVEV", 40, 7, 43, "TARDIO", true, 37.5, At(20, 19))});
        // The copy keeps the cards, prizes, takings and session of the first game; what differs is
        // set below. Storing it without a sale leaves its "Ventas" column empty, although it still
        // counts 100 cards.
        GameRecord second = first;
        second.gl = 10;
        second.gb = 30;
        second.bo = 30;
        second.name = QStringLiteral("Segunda");
        second.started = At(21, 0);
        second.ended = At(21, 20);
        // The bote goes with a bingo that names no card, so it gets its own PREMIO row without a
        // card. The incident is still a single one and gives the bingo's 75,00, not the 30,00 of
        // the bote.
        second.boteOut = 3000;
        StoreGame(f.store, second, {}, {Card(2, "LINEA", 10, 7, 150, "VALIDO", true, 20, At(21, 5))},
                  {noCard(2, "ZOVEV", 30, 75, At(21, 19))});
        f.store.sessions().close(session, At(22, 0));

        const QStringList expected = {
            "ACTA;Sala;Sesión;Fecha;Apertura;Cierre;Operador",
            "ACTA;Sala Ñandú;1;2026-12-15;19:30;22:00;Ana Pérez",
            "JUEGO;Nº;Nombre;Inicio;Fin;Valor Cartón;Ventas;Cartones;Recaudado;Línea;Zovev;Aporte bote;Pago bote;Caja",
            "JUEGO;1;Primera;20:00;20:20;1,00;Serie 7: 1 a 100;100;100,00;20,00;75,00;0,00;0,00;5,00",
            "JUEGO;2;Segunda;21:00;21:20;1,00;;100;100,00;20,00;75,00;0,00;30,00;5,00",
            "PREMIO;Juego;Premio;Cartón;Importe",
            "PREMIO;1;LINEA;;20,00",
            "PREMIO;1;ZOVEV;7-000042;37,50",
            "PREMIO;1;ZOVEV;7-000043;37,50",
            "PREMIO;2;LINEA;7-000150;20,00",
            "PREMIO;2;ZOVEV;;75,00",
            "PREMIO;2;BOTE;;30,00",
            "INCIDENCIA;Momento;Juego;Tipo;Premio;Cartón;Veredicto;Importe;Detalle",
            "INCIDENCIA;2026-12-15 20:04:00;1;Reclamo rechazado;LINEA;7-000050;NO VALIDO;;",
            "INCIDENCIA;2026-12-15 20:05:00;1;Premio sin cartón;LINEA;;;20,00;Confirmado por Ana Pérez",
            "INCIDENCIA;2026-12-15 20:19:00;1;Otro veredicto en premio confirmado;ZOVEV;7-000040;TARDIO;;No pagado",
            "INCIDENCIA;2026-12-15 20:19:00;1;Otro veredicto en premio confirmado;ZOVEV;7-000041;NO VALIDO;;No pagado",
            "INCIDENCIA;2026-12-15 20:19:00;1;Otro veredicto en premio confirmado;ZOVEV;7-000043;TARDIO;37,50;Pagado",
            "INCIDENCIA;2026-12-15 21:19:00;2;Premio sin cartón;ZOVEV;;;75,00;Confirmado por Ana Pérez",
            "TOTAL;Juegos;Cartones;Recaudado;Línea;Zovev;Aporte bote;Pago bote;Caja",
            "TOTAL;2;200;200,00;40,00;150,00;0,00;30,00;10,00",
            "FIRMA;Cargo;Nombre;Firma",
            "FIRMA;Operador;Ana Pérez;",
            "FIRMA;Encargado de la sala;;",
        };
        QCOMPARE(evening::ActaCsvLines(SessionActa(f.store, session), QLocale(QLocale::Spanish, QLocale::Spain)),
                 expected);
    }

    // Paid cards whose share the log did not keep share the stored prize
    // equally; the cents that do not divide stay with the house.
    void sharesNotKept()
    {
        Fixture f;
        const int session = f.store.sessions().open(QStringLiteral("Ana"), At(20, 0));
        GameRecord game;
        game.fe = QDate(2026, 12, 15);
        game.ca = 30;
        game.bo = 30;
        // 20.02 among three cards is 667 cents each with 1 cent over. The line then counts as 2001
        // cents, and with the bingo's 998 that leaves 3000 - 2001 - 998 = 1 for the house,
        // although the record sets no house share.
        game.li = 20.02;
        game.bi = 9.98;
        game.tr = 30;
        game.session = session;
        ClaimRecords line;
        for (int carton : {4, 5, 6}) {
            ClaimRecord card = Card(1, "LINEA", 10, 7, carton, "VALIDO", true, 1, At(20, 10));
            // Card was given a share of 1, but marking it as not known must make the acta ignore
            // that figure and divide the stored prize instead.
            card.importeKnown = false;
            line << card;
        }
        StoreGame(f.store, game, {}, line, {});
        const evening::Acta acta = SessionActa(f.store, session);
        QCOMPARE(acta.games.size(), 1);
        const evening::ActaGame &played = acta.games[0];
        QCOMPARE(played.lineWinners.size(), 3);
        for (const evening::ActaWinner &winner : played.lineWinners)
            QCOMPARE(winner.share, 667);
        QCOMPARE(played.linePrize, 2001);
        // No bingo card was paid: the stored prize stands, without winners.
        QCOMPARE(played.bingoPrize, 998);
        QVERIFY(played.bingoWinners.isEmpty());
        QCOMPARE(played.house, 1);
        QCOMPARE(played.price, 100);
    }

    // A game stored in no session is in the next session's acta as an
    // incident with its money, outside its games and totals, and in no
    // acta after that one.
    void gameInNoSessionInTheNextActa()
    {
        Fixture f;
        const QLocale previous;
        // The incident's text is composed when the session is opened and uses the default locale,
        // so the locale has to be set before that point; the one passed to ActaCsvLines comes too
        // late for it. The guard puts the old locale back even when a failed comparison leaves the
        // test early.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
        f.store.settings().setValue(HallNameKey, QStringLiteral("Sala Ñandú"));
        f.store.bote().adjust(10000, QStringLiteral("Bote inicial"), At(19, 0));
        // No session is set, which makes this a game of no session. Its money adds up: 30 + 100.50
        // + 12 for the house + 7.50 for the bote = 150.
        GameRecord lost;
        lost.fe = QDate(2026, 12, 15);
        lost.ca = 50;
        lost.bo = 38;
        lost.li = 30;
        lost.bi = 100.5;
        lost.pc = 12;
        lost.tr = 150;
        lost.gb = 38;
        lost.started = At(21, 0);
        lost.ended = At(21, 40);
        lost.boteIn = 750;
        lost.boteOut = 9999;
        QCOMPARE(StoreGame(f.store, lost, {}, {}, {Card(1, "ZOVEV", 38, 7, 5, "VALIDO", true, 100.5, At(21, 39))}), 1);

        // Opening the session is what writes the incident about game 1, dated with the opening
        // time of 22:00 and not with the hours of the game.
        const int session = f.store.sessions().open(QStringLiteral("Ana Pérez"), At(22, 0));
        GameRecord played;
        played.fe = QDate(2026, 12, 15);
        played.ca = 100;
        played.bo = 40;
        played.li = 20;
        played.bi = 75;
        played.pc = 5;
        played.tr = 100;
        played.gb = 40;
        played.session = session;
        played.name = QStringLiteral("Primera");
        played.started = At(22, 10);
        played.ended = At(22, 40);
        StoreGame(f.store, played, {}, {}, {});
        f.store.sessions().close(session, At(23, 0));

        // The game played in the session has number 2 because the lost one took number 1. Its
        // claims were stored empty, so the PREMIO section is a heading alone, and the totals count
        // one game and 100,00. The incident's amounts stand inside its text, with its Importe
        // column left empty.
        const QStringList expected = {
            "ACTA;Sala;Sesión;Fecha;Apertura;Cierre;Operador",
            "ACTA;Sala Ñandú;1;2026-12-15;22:00;23:00;Ana Pérez",
            "JUEGO;Nº;Nombre;Inicio;Fin;Valor Cartón;Ventas;Cartones;Recaudado;Línea;Zovev;Aporte bote;Pago bote;Caja",
            "JUEGO;2;Primera;22:10;22:40;1,00;;100;100,00;20,00;75,00;0,00;0,00;5,00",
            "PREMIO;Juego;Premio;Cartón;Importe",
            "INCIDENCIA;Momento;Juego;Tipo;Premio;Cartón;Veredicto;Importe;Detalle",
            "INCIDENCIA;2026-12-15 22:00:00;1;Juego sin sesión;;;;;\"El juego 1 del 15/12/2026 21:00–21:40 no se "
            "jugó en ninguna sesión: recaudado 150,00; línea 30,00; zovev 100,50; caja 12,00; bote aporte 7,50, "
            "pago 99,99.\"",
            "TOTAL;Juegos;Cartones;Recaudado;Línea;Zovev;Aporte bote;Pago bote;Caja",
            "TOTAL;1;100;100,00;20,00;75,00;0,00;0,00;5,00",
            "FIRMA;Cargo;Nombre;Firma",
            "FIRMA;Operador;Ana Pérez;",
            "FIRMA;Encargado de la sala;;",
        };
        QCOMPARE(evening::ActaCsvLines(SessionActa(f.store, session), QLocale(QLocale::Spanish, QLocale::Spain)),
                 expected);

        const int next = f.store.sessions().open(QStringLiteral("Luis"), At(23, 30));
        // The lost game was listed once, by the session before, so opening another one must not
        // list it again.
        QVERIFY(SessionActa(f.store, next).incidents.isEmpty());
    }

    void missingSession()
    {
        Fixture f;
        QVERIFY_THROWS_EXCEPTION(StoreError, SessionActa(f.store, 9));
        // The check above already proves that something is thrown; this second call is there to
        // read the message, since the macro does not hand over the exception.
        try {
            SessionActa(f.store, 9);
        } catch (const StoreError &error) {
            QCOMPARE(error.message(), QStringLiteral("No existe la sesión 9."));
        }
    }
};

// The main function made here runs without a graphical application, so the test needs no display.
QTEST_GUILESS_MAIN(TestSessionActa)
#include "tst_sessionacta.moc"
