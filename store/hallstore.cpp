#include "store/hallstore.h"

#include "common/dialogs.h"
#include "common/programfolder.h"
#include "store/gamestore.h"
#include "store/storecopies.h"

#include <QDir>
#include <QFileInfo>

namespace zq {

namespace {

// What the operator is told when the store fails its check at start: the
// store is left as it is, and the newest good copy is named with the way back.
QString DamagedStoreNotice(const QString &store, const QString &damage, const QString &copies)
{
    const QString copy = NewestSoundCopy(copies);
    QString text = QStringLiteral("La Base de Datos está dañada y no se usará, para no estropearla más:\r%1\r"
                                  "(%2)\r\r")
                       .arg(QDir::toNativeSeparators(store), damage);
    if (copy.isEmpty()) {
        text += QStringLiteral("No hay ninguna copia buena en %1.").arg(QDir::toNativeSeparators(copies));
    } else {
        text += QStringLiteral("La copia buena más reciente es:\r%1\r\r"
                               "Para recuperarla: cierre el programa, aparte el archivo dañado (y "
                               "zovev.db-journal, si está a su lado) y copie esa copia en su lugar "
                               "con el nombre zovev.db. Los juegos guardados "
                               "después de la copia no están en ella.")
                    .arg(QDir::toNativeSeparators(copy));
    }
    return text;
}

// A missing store with a good copy: restored when the operator says so.
// Returns false when there is no store to open (No, or a failed restore).
bool OfferCopy(Dialogs &dialogs, const HallStorePlace &place, const QString &copy)
{
    const QDate day = DailyCopyDate(QFileInfo(copy).fileName());
    if (!dialogs.confirm(QStringLiteral("Base de Datos"),
                         QStringLiteral("No se encontró la Base de Datos. ¿Desea restaurar la copia del %1?")
                             .arg(day.toString(QStringLiteral("dd/MM/yyyy")))))
        return false;
    try {
        RestoreCopy(copy, place.database);
    } catch (const StoreError &error) {
        dialogs.notice(QStringLiteral("No se pudo restaurar la copia:\r%1").arg(error.message()));
        return false;
    }
    return true;
}

} // namespace

HallStorePlace HallStoreIn(const QString &workingFolder)
{
    return {workingFolder, InFolder(workingFolder, QLatin1String(place::Store)),
            InFolder(workingFolder, QLatin1String(place::Copies))};
}

bool OpenHallStore(GameStore &store, Dialogs &dialogs, const QString &programFolder, const QString &userFolder)
{
    const HallStorePlace place = HallStoreIn(WorkingFolder(programFolder, userFolder));
    // Open already: a store removed since is put back by the store itself.
    if (store.isConnected() && StoreWritableIn(place.folder))
        return true;
    if (place.folder != programFolder) {
        const QString problem = LayOutUserFolder(programFolder, place.folder);
        if (!problem.isEmpty())
            dialogs.notice(problem);
    }
    RemovePartialCopies(place.copies);

    if (StoreMissing(place.database)) {
        const QString copy = NewestSoundCopy(place.copies);
        if (!copy.isEmpty() && !OfferCopy(dialogs, place, copy)) {
            store.setFile(place.database);
            return false;
        }
    }
    if (!StoreWritableIn(place.folder)) {
        dialogs.notice(QStringLiteral("La Base de Datos no se puede escribir: %1. Revise sus permisos.")
                           .arg(QDir::toNativeSeparators(place.database)));
        store.setFile(place.database);
        return false;
    }

    // The engine is linked into the program; only the database file is named.
    const ConnectResult connected = store.connect(place.database);
    if (connected)
        return true;
    if (connected.kind == ConnectResult::Damaged) {
        dialogs.notice(DamagedStoreNotice(place.database, connected.message, place.copies));
    } else {
        // A store that could not be brought up to date: the engine says why.
        const QString reason =
            connected.kind == ConnectResult::NotUpToDate ? QStringLiteral("\r") + connected.message : QString();
        dialogs.notice(QStringLiteral("Error! No se pudo conectar con la Base de Datos!") + reason);
    }
    return false;
}

} // namespace zq
