#pragma once

#include "core/cents.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

struct sqlite3;

namespace zq {

// One game found by the cash report's search: the stored values of the columns
// the report shows, as the engine holds them (a store edited by hand may hold
// a null or a text in any of them), and what the bote's ledger holds for the
// game. A date that reads as "YYYY-MM-DD" comes as a QDate; an amount that is
// a number comes in whole cents, rounded to the cent once as it is read;
// anything else as it is stored.
//
// A year of games is held at once, so a row keeps its numbers as numbers
// (112 bytes) rather than a QVariant per cell (288): the rare text or blob
// of a store edited by hand is kept aside, in the row's own list.
class FoundGame
{
public:
    // BoteContribution and BotePayout are the game's APORTE and PAGO in the
    // bote's ledger, the payout as a positive amount; 0 for a game without
    // either.
    enum Field : quint8 { Id, Day, HouseShare, Takings, Cards, LinePrize, BingoPrize, BoteContribution, BotePayout };
    static constexpr int FieldCount = 9;
    // How a cell is held: a whole number, a real, a date (its Julian day),
    // an amount in whole cents, or anything else as a QVariant aside.
    enum Kind : quint8 { Null, Integer, Real, Date, Amount, Other };

    // The fields that hold money: a number there is kept in whole cents.
    static constexpr bool isAmount(Field field)
    {
        return field == HouseShare || field == Takings || field == LinePrize || field == BingoPrize
               || field == BoteContribution || field == BotePayout;
    }

    FoundGame() = default;
    // Any values, as a store edited by hand may hold them.
    FoundGame(const QVariant &id_ju, const QVariant &fec, const QVariant &caja, const QVariant &trec,
              const QVariant &cartones, const QVariant &linea, const QVariant &zovev,
              const QVariant &boteAporte = 0.0, const QVariant &botePago = 0.0);

    Kind kind(Field field) const { return m_kinds[field]; }
    qint64 integer(Field field) const { return m_cells[field].integer; } // for Integer, Date and Amount
    double real(Field field) const { return m_cells[field].real; }       // for Real
    Cents cents(Field field) const { return m_cells[field].integer; } // for Amount
    // The cell as a QVariant: qlonglong, double (an amount in cents as its
    // amount), QDate, QString, QByteArray or null.
    QVariant value(Field field) const;

    QVariant id_ju() const { return value(Id); }
    QVariant fec() const { return value(Day); }
    QVariant caja() const { return value(HouseShare); }
    QVariant trec() const { return value(Takings); }
    QVariant cartones() const { return value(Cards); }
    QVariant linea() const { return value(LinePrize); } // the line prize
    QVariant zovev() const { return value(BingoPrize); } // the bingo prize
    QVariant boteAporte() const { return value(BoteContribution); }
    QVariant botePago() const { return value(BotePayout); }

    void setNull(Field field) { m_kinds[field] = Null; }
    void setInteger(Field field, qint64 integer);
    void setReal(Field field, double real);
    void setCents(Field field, Cents cents);
    void setDate(Field field, const QDate &date);
    void setValue(Field field, const QVariant &value);

private:
    union Cell {
        qint64 integer;
        double real;
    };
    Cell m_cells[FieldCount] = {};
    Kind m_kinds[FieldCount] = {};
    QList<QVariant> m_others; // the Other cells; their Cell is the index here
};

// The games found by one search, in the order of the search.
using FoundGames = QList<FoundGame>;

// One search of the cash report: its dates and option, what the engine
// summed over every game it finds, and how far its games have been read.
struct GameSearch
{
    QString from, to; // "YYYY-MM-DD"
    bool skipZeroHouseShare = true;

    int count = 0;        // the games found
    Cents total = 0;      // their house shares, each rounded to the cent, when every one is a number
    int oddShares = 0;    // house shares stored as something other than a number (or none)

    // Where the reading stands: the date and row of the last game read.
    bool started = false;
    bool done = false;
    QString lastDate;
    qint64 lastRow = 0;
};

// The cash report reads up to a year of a busy hall. Through Qt SQL every
// column of every row first becomes a QVariant in the query's cache, which
// takes two to three times as long as the engine's own stepping; this
// reader steps the report's statements with SQLite's C API and keeps only
// the columns the report shows. It is a connection of its own on the store's
// file, not Qt's handle: where Qt's driver carries its own copy of SQLite,
// that handle would mean nothing to this library. It only reads
// (query_only), but may write to roll back what a power cut left half done,
// as any connection of the engine does. Only the user-interface thread uses
// it, so the engine does not lock it around each call (NOMUTEX).
//
// A search is read a page at a time, each page a statement of its own that
// goes on after the last game read (newest first, by date and row), so no
// statement stays open between pages: an open one would hold the store's
// file locked against the game being saved.
class CashReader
{
public:
    // Raises StoreError when the file cannot be opened. The engine calls
    // `lockWait` (as its busy handler, with `context`) while another program
    // holds the store locked; without one it waits 5 s, as Qt's driver does.
    explicit CashReader(const QString &path, int (*lockWait)(void *context, int attempts) = nullptr,
                        void *context = nullptr);
    ~CashReader();
    CashReader(const CashReader &) = delete;
    CashReader &operator=(const CashReader &) = delete;

    const QString &path() const { return m_path; }

    // The games of `juegos` whose date lies between the two dates
    // ("YYYY-MM-DD"), newest first; with skipZeroHouseShare, not those whose
    // house share is zero. The count and total of them all, and their first
    // `firstRows` games appended to `games`, read at one moment of the store.
    // A failure raises StoreError.
    GameSearch search(const QString &from, const QString &to, bool skipZeroHouseShare, int firstRows,
                      FoundGames &games);
    // Appends up to `rows` more games of `search` to `games` (all of them
    // when `rows` is negative); `search.done` once the last is read. A row
    // that cannot be read (a damaged file) raises StoreError.
    void readMore(GameSearch &search, int rows, FoundGames &games);

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
};

} // namespace zq

// A year of games is read at once: growing the list moves its rows as bytes
// (a QList can be moved so) rather than one value at a time.
Q_DECLARE_TYPEINFO(zq::FoundGame, Q_RELOCATABLE_TYPE);
