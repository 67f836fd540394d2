#pragma once

#include "core/cents.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>

namespace zq {

// One finished game as it is stored in `juegos`.
struct GameRecord
{
    QDate fe;      // date of the game
    int ca = 0;    // cards sold
    int bo = 0;    // balls drawn
    double li = 0; // line prize
    double bi = 0; // bingo prize
    double pc = 0; // house share (an amount)
    double tr = 0; // money collected
    int gl = 0;    // ball count at the confirmed line
    int gb = 0;    // ball count at the confirmed bingo
    // The evening: the session it was played in (0 for none), the
    // programme's name for it, its first ball and its closing (local time,
    // to the second; null when not known).
    int session = 0;
    QString name;
    QDateTime started, ended;
    // The bote: the game's contribution and what its bingo was paid from it;
    // each written to the ledger with the game when above 0.
    Cents boteIn = 0;
    Cents boteOut = 0;
};

// The cards of one series sold for a game, from `first` to `last` (card
// numbers of the series, both included).
struct CardRange
{
    int series = 0;
    int first = 0;
    int last = 0;
    int count() const { return last - first + 1; }
    bool operator==(const CardRange &other) const
    {
        return series == other.series && first == other.first && last == other.last;
    }
};
using CardSale = QList<CardRange>;

// A range of a series sold for a stored game (`ventas`).
struct SoldRange
{
    int game = 0; // id_ju
    CardRange range;
};
using SoldRanges = QVector<SoldRange>;

// A series of the hall's own cards as the store keeps it (`series`): never
// its cards, which are made again from the key whenever they are needed.
struct CardSeries
{
    int number = 0;    // given by the store
    QDateTime created; // to the second, local time
    QString name;      // may be empty
    int strips = 0;
    QByteArray key;    // 32 bytes
    int cards() const { return strips * 6; }
};

// The set-up of the game in progress, as "Jugar!" accepted it (`partida`).
struct GameSetUp
{
    int number = 0;       // the game number shown
    QDate fe;             // date of the game
    double price = 0;     // price of a card
    int ca = 0;           // cards sold
    double tr = 0;        // money collected
    int plin = 0;         // line, bingo and house percentages
    int pbin = 0;
    int pcaja = 0;
    bool houseOff = false; // "Desactivar Recaudación Caja" ticked
    double li = 0;        // line prize
    double bi = 0;        // bingo prize
    double pc = 0;        // house share
    CardSale sale;        // the hall's cards sold for it, when entered (`partida_ventas`)
    int session = 0;      // the session it is played in; 0 for none
    QString name;         // the programme's name for it; empty without a programme
    QDateTime started;    // its first ball (local time, to the second); null before it
    bool bote = false;    // the bote plays in it
};

// A game the program lost before it closed: its set-up, the ball count at its
// confirmed line (0 when none) and its balls in draw order.
struct InterruptedGame
{
    GameSetUp setUp;
    int gl = 0;
    QVector<int> balls;
    // What each card paid at the confirmed line was given, as the claims log
    // keeps it; empty when the line was not confirmed or shared no prize.
    QVector<Cents> lineShares;
};

} // namespace zq
