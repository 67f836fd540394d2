/*
 * Works out which store a start would open, and keeps a second copy of the program from opening
 * it.
 */
#include "app/singlecopy.h"

#include "app/seams.h"
#include "common/dialogs.h"
#include "store/hallstore.h"
#include "store/storelock.h"

namespace zq {

QString StorePathOf(const Seams &seams)
{
    const QString programFolder = ProgramFolder(seams.executablePath());
    // A userFolder that is not set counts as an empty path.
    return HallStoreIn(WorkingFolder(programFolder, seams.userFolder ? seams.userFolder() : QString())).database;
}

bool TakeStoreForThisCopy(StoreLock &lock, Dialogs &dialogs)
{
    if (lock.take() != StoreLock::Outcome::Held)
        return true;
    dialogs.notice(QStringLiteral("El programa ya está abierto con esta Base de Datos."));
    return false;
}

} // namespace zq
