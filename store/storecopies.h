#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// The health of a store file and the daily copies kept beside it, in the
// folder "db/copias/" of the program's working folder.
namespace zq {

class GameStore;

// What the engine's quick check says of a store.
struct StoreCheck
{
    enum Result { Sound, Damaged, Unreadable };
    Result result = Unreadable;
    // The engine's words: its first complaint when damaged, its error when the
    // check could not run (a locked file, a missing folder).
    QString words;
};

// Runs PRAGMA quick_check on an open connection. A file that is not a
// database at all, or whose pages the engine finds corrupt, is Damaged; a
// store that cannot be read for another reason (locked by another program,
// no permission) is Unreadable, not damaged.
StoreCheck QuickCheck(const QSqlDatabase &db);

// The daily copy's file name, "zovev-2026-12-15.db", and back; the date is
// invalid for any other name.
QString DailyCopyName(const QDate &day);
QDate DailyCopyDate(const QString &fileName);

// How many days of copies are kept: today's and the 29 days before it.
constexpr int DaysOfCopies = 30;

// Writes today's copy of the store into `folder` (made when missing; an
// earlier copy of the same day is replaced once the new one is complete),
// then removes the copies older than the kept days. Returns the copy's path;
// raises StoreError when no copy could be made, and then removes nothing.
QString KeepDailyCopy(GameStore &store, const QString &folder, const QDate &today,
                      int days = DaysOfCopies);

// Removes the copies in `folder` dated before the last `days` days up to
// `today`; other files are left alone.
void RemoveOldCopies(const QString &folder, const QDate &today, int days = DaysOfCopies);

// The newest copy in `folder` that opens and passes the quick check; empty
// when there is none.
QString NewestSoundCopy(const QString &folder);

// Removes what a copy cut short (the program killed while it was written)
// left in `folder`: the ".new" files of the copies and their journals.
void RemovePartialCopies(const QString &folder);

// Makes `target` whole or not at all: `write` makes the file under the name
// `target` + ".new", which is flushed to the disk and then moved over
// `target`. On failure the ".new" file is removed and StoreError raised.
void WriteInPlace(const QString &target, const std::function<void(const QString &fresh)> &write);

// True when there is no store at `storePath`: no file, or an empty one that
// no journal of an interrupted write stands beside.
bool StoreMissing(const QString &storePath);

// Puts the copy `copy` in the place of the missing store `storePath`, checked
// again once it is there (a journal left beside the missing store belongs to
// a store that is gone and is removed first). Raises StoreError when it
// cannot, and then leaves no file at `storePath`.
void RestoreCopy(const QString &copy, const QString &storePath);

} // namespace zq
