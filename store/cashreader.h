#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

struct sqlite3;

namespace zq {

// One game found by the cash report's search: the stored values of the columns
// the report shows, as the engine holds them (a store edited by hand may hold
// a null or a text in any of them). A date that reads as "YYYY-MM-DD" comes
// as a QDate, anything else as it is stored.
struct FoundGame
{
    QVariant id_ju;
    QVariant fec;
    QVariant caja;
    QVariant trec;
    QVariant cartones;
    QVariant linea; // the line prize
    QVariant zovev; // the bingo prize
};

// The games found by one search, in the order of the search.
using FoundGames = QList<FoundGame>;

// The cash report reads up to a year of a busy hall at once. Through Qt SQL
// every column of every row first becomes a QVariant in the query's cache,
// which takes two to three times as long as the engine's own stepping; this
// reader steps the report's statement with SQLite's C API and keeps only
// the columns the report shows. It is a connection of its own on the store's
// file, not Qt's handle: where Qt's driver carries its own copy of SQLite,
// that handle would mean nothing to this library. It only reads
// (query_only), but may write to roll back what a power cut left half done,
// as any connection of the engine does. Only the user-interface thread uses
// it, so the engine does not lock it around each call (NOMUTEX): six columns
// of ten thousand rows would otherwise take as long as the stepping.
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
    // house share is zero. Every row is read before this returns; a row that
    // cannot be read (a damaged file) raises StoreError, so a caller never
    // counts part of them.
    FoundGames ListGames(const QString &from, const QString &to, bool skipZeroHouseShare);

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
};

} // namespace zq

// A year of games is read at once: growing the list moves its rows as bytes
// (a QVariant can be moved so) rather than one value at a time.
Q_DECLARE_TYPEINFO(zq::FoundGame, Q_RELOCATABLE_TYPE);
