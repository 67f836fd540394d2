#pragma once

#include <QString>

namespace zq {

class Dialogs;
class StoreLock;
struct Seams;

// One copy of the program per store.

// The store a start with these seams opens: db/zovev.db in its working folder.
QString StorePathOf(const Seams &seams);

// Takes the store's lock for this copy of the program; false when another
// running copy has the store open, which the operator is told, and the
// program then ends before it touches the store. A folder where no lock can
// be made (one that may not be written) does not stop it: opening the store
// tells what is wrong there.
bool TakeStoreForThisCopy(StoreLock &lock, Dialogs &dialogs);

} // namespace zq
