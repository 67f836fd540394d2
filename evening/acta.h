#pragma once

#include "evening/cents.h"
#include "core/records.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class QPagedPaintDevice;

namespace zq::evening {

// A card paid in a game, and its share of the prize.
struct ActaWinner
{
    QString card; // as the claims log shows it: "7-001234"
    Cents share = 0;
};

// One game of the session as the acta lists it.
struct ActaGame
{
    int number = 0;           // the game's number
    QString name;             // the programme's name; empty without a programme
    QDateTime start, end;     // its first ball and its closing
    Cents price = 0;          // of a card
    CardSale sale;            // the series' ranges sold; empty when no sale was entered
    int cards = 0;            // cards sold
    Cents collected = 0;
    // The prizes as paid: the winners' shares added up. The cents of a
    // split prize that do not divide are in `house`, so that collected =
    // linePrize + bingoPrize + boteIn + house.
    Cents linePrize = 0;
    QVector<ActaWinner> lineWinners;
    Cents bingoPrize = 0;
    QVector<ActaWinner> bingoWinners;
    Cents boteIn = 0;         // the game's contribution to the bote
    Cents boteOut = 0;        // the bote paid with its bingo (not part of the collected amount)
    QVector<ActaWinner> boteWinners;
    Cents house = 0;          // the house share, after the bote and the cents of the shares
};

// Something the acta must record besides the games.
struct ActaIncident
{
    enum class Kind {
        Resumed,       // a game taken up again after the program stopped
        StoreRestored, // the store put back from a copy
        ClaimRejected, // a claim the operator rejected
        BoteAdjusted,  // an AJUSTE of the bote's ledger
        ActaLate,      // the acta written at the start after the session closed without it
        NoSession,     // a game stored in no session, with its money, listed in the next one
        PaidToNoCard,  // a prize the operator confirmed and paid with no card the verdicts pay
        OtherVerdict,  // a card checked in a confirmed claim whose verdict is not VALIDO
        SettingChanged, // a setting changed in "Ajustes" while the session was open
    };
    Kind kind = Kind::Resumed;
    QDateTime momento;
    int game = 0;       // 0 when it belongs to no game
    QString detail;     // what happened, in words: the reason, the copy's file, who confirmed, the setting…
    QString claim;      // of a claim: "LINEA" or "ZOVEV"
    QString card;       // of a claim: the card as typed or shown; empty without one
    QString verdict;    // of a claim: the claims log's word (cards::VerdictWord), "NO VALIDO"…
    // The money: an adjustment of the bote, signed; a prize paid to no card;
    // a card of another verdict's share when it was paid. None otherwise.
    std::optional<Cents> amount;
};

// The acta of one session.
struct Acta
{
    QString hall;            // "Nombre de la sala"
    int session = 0;         // the session's number
    QDateTime opened, closed; // closed is null while the session is open
    QString operatorName;
    QVector<ActaGame> games; // in the order they were played
    QVector<ActaIncident> incidents; // in the order they happened
};

// The session's sums, in whole cents.
struct ActaTotals
{
    int games = 0;
    int cards = 0;
    Cents collected = 0, line = 0, bingo = 0, boteIn = 0, boteOut = 0, house = 0;
};
ActaTotals TotalsOf(const Acta &acta);

// The incident's kind in the acta's words: "Juego reanudado", "Base de Datos
// restaurada", "Reclamo rechazado", "Ajuste del bote", "Acta escrita al
// arrancar", "Juego sin sesión", "Premio sin cartón", "Otro veredicto en
// premio confirmado", "Ajustes cambiados".
QString IncidentWord(ActaIncident::Kind kind);

// The acta as the rows of a spreadsheet, each row's first cell saying what it
// is: "ACTA" (the head), "JUEGO" (one per game), "PREMIO" (one per card paid,
// line, bingo and bote), "INCIDENCIA", "TOTAL" and "FIRMA"; each kind of row
// preceded once by its titles. Dates "YYYY-MM-DD", times "HH:mm"; amounts are
// numbers with the decimal mark that goes with the locale's separator (see
// common/csv.h); text cells are made safe from formulas. Each line without its
// CR LF.
QStringList ActaCsvLines(const Acta &acta, const QLocale &locale);
// The file: those lines, CR LF after each, UTF-8 with a byte order mark.
QByteArray ActaCsv(const Acta &acta, const QLocale &locale);

// The acta on paper: its head, a table of the games, the prizes card by card,
// the incidents, the totals and the lines for the signatures of the operator
// and the hall's manager; numbered pages. Amounts as the program shows money;
// the texts that come from outside (the hall's, the operator's, the games'
// names, the cards as typed, the reasons) set apart for their direction
// (common/outsidetext.h). False when the device cannot be painted on.
bool PrintActa(const Acta &acta, QPagedPaintDevice &device, const QLocale &locale = QLocale());

} // namespace zq::evening
