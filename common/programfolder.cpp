#include "common/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zq {

QString ProgramFolder(const QString &executablePath)
{
    for (qsizetype i = executablePath.size() - 1; i >= 0; --i) {
        const QChar c = executablePath.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':'))
            return executablePath.left(i + 1);
    }
    return QString();
}

QString InFolder(const QString &folder, const QString &name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder + path;
}

ExecutablePath RunningExecutable()
{
    return [] { return QCoreApplication::applicationFilePath(); };
}

bool StoreWritableIn(const QString &folder)
{
    const QFileInfo db(InFolder(folder, QLatin1String(place::StoreFolder)));
    const QFileInfo store(InFolder(folder, QLatin1String(place::Store)));
    // The engine writes its journal beside the store, so the folder counts too.
    const bool folderWritable = db.exists() ? db.isDir() && db.isWritable() : QFileInfo(folder).isWritable();
    if (!folderWritable)
        return false;
    if (!store.exists())
        return true;
    // The owner's write bit is looked at on its own: the administrator may
    // write anything, but a store shipped read-only is only a model to copy.
    return store.isWritable() && store.permission(QFile::WriteOwner);
}

bool InstalledByPackage(const QString &programFolder)
{
    return QFileInfo(programFolder + QLatin1String(PackageMarkName)).isFile();
}

QString WorkingFolder(const QString &programFolder, const QString &userFolder)
{
    if (userFolder.isEmpty() || !InstalledByPackage(programFolder) || StoreWritableIn(programFolder))
        return programFolder;
    return userFolder;
}

namespace {

bool SameContents(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    return fa.readAll() == fb.readAll();
}

// Copies under another name first and moves the copy into place, so a copy
// cut short never stands where a good file was; the copy may be written by
// its user even when the original was read-only.
bool CopyInPlace(const QString &from, const QString &to)
{
    const QString fresh = to + QStringLiteral(".new");
    QFile::remove(fresh);
    if (!QFile::copy(from, fresh))
        return false;
    QFile::setPermissions(fresh, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::remove(to);
    return QFile::rename(fresh, to);
}

} // namespace

QString LayOutUserFolder(const QString &programFolder, const QString &userFolder)
{
    QStringList failed;
    for (const char *sub : {place::StoreFolder, place::Pictures, place::Sounds}) {
        if (!QDir().mkpath(InFolder(userFolder, QLatin1String(sub))))
            failed << InFolder(userFolder, QLatin1String(sub));
    }
    const QString store = InFolder(userFolder, QLatin1String(place::Store));
    const QString model = InFolder(programFolder, QLatin1String(place::Store));
    if (!QFileInfo::exists(store) && QFileInfo::exists(model) && !CopyInPlace(model, store))
        failed << store;

    for (const char *sub : {place::Pictures, place::Sounds}) {
        const QString subFolder = QLatin1String(sub) + QLatin1Char('/');
        const bool pictures = qstrcmp(sub, place::Pictures) == 0;
        const QDir from(InFolder(programFolder, QLatin1String(sub)));
        for (const QString &name : from.entryList(QDir::Files)) {
            const QString source = from.filePath(name);
            const QString target = InFolder(userFolder, subFolder + name);
            const QFileInfo existing(target);
            // A sound there may be the hall's own recording; a picture is the program's.
            const bool keep = existing.exists()
                              && (pictures ? SameContents(source, target) : existing.size() > 0);
            if (!keep && !CopyInPlace(source, target))
                failed << target;
        }
    }
    if (failed.isEmpty())
        return QString();
    return QStringLiteral("No se pudo preparar:\r") + QDir::toNativeSeparators(failed.join(QLatin1Char('\r')));
}

UserFolder UsersDataFolder()
{
    return [] {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        return base.isEmpty() ? QString() : base + QStringLiteral("/zovev-quelva/");
    };
}

} // namespace zq
