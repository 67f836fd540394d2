#pragma once

#include <QString>

namespace zq {

class Dialogs;
class GameStore;

// Where the hall's store lives, in the working folder (see WorkingFolder()).
struct HallStorePlace
{
    QString folder;   // the working folder, with its trailing separator
    QString database; // db/zovev.db in it
    QString copies;   // db/copias/ in it
};
HallStorePlace HallStoreIn(const QString &workingFolder);

// Connects `store` to the hall's store at start, and again whenever the main
// window comes back while it is not connected. Every problem is told through
// `dialogs`, in Spanish; returns true when connected.
// - The package's program folder gets its user's folder laid out first.
// - What a daily copy cut short left in the copies' folder is removed.
// - A missing (or empty) store is never replaced by an empty one while a good
//   copy exists: the operator is asked whether to restore the newest; Yes puts
//   it in place and connects, No makes nothing. With no copy at all (a first
//   start) a new store is made.
// - A store that may not be written is told, and left unconnected.
// - A damaged store is told with the way back from the newest good copy.
// The store is left naming the file in every case, so a later step opens
// the file once it is there, but never makes one.
bool OpenHallStore(GameStore &store, Dialogs &dialogs, const QString &programFolder, const QString &userFolder);

} // namespace zq
