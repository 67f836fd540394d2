/*
 * Makes, checks, prunes and restores dated copies of the store. A new file is written beside its
 * target, flushed and then renamed over it, and both the daily copy and the restore go through
 * that one path. The date in a copy's name, not the file's own time, decides its age and order.
 * Checking a copy opens it read-only on a temporary connection of its own, and damage is told
 * apart from mere failure to read by the engine's error code.
 */
#include "store/storecopies.h"
#include "store/gamestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace zq {

namespace {

// SQLite's result codes for a file the engine cannot trust: SQLITE_CORRUPT
// and SQLITE_NOTADB (the low byte also covers their extended forms).
bool MeansDamage(const QSqlError &error)
{
    bool ok = false;
    // An extended code carries its primary code in the low byte: 267 & 0xff is 11, so it counts as
    // corruption. A code that is no number leaves ok false and is not taken for damage.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == 11 || code == 26);
}

const QRegularExpression &CopyNamePattern()
{
    // Anchored at both ends, so an unfinished ".db.new" file never counts as a copy.
    static const QRegularExpression pattern(QStringLiteral("^zovev-(\\d{4}-\\d{2}-\\d{2})\\.db$"));
    return pattern;
}

// The copies in `folder`, newest first.
QList<std::pair<QDate, QString>> CopiesIn(const QString &folder)
{
    QList<std::pair<QDate, QString>> copies;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files)) {
        const QDate day = DailyCopyDate(name);
        // The pattern checks digits alone: a name dated 2026-02-30 matches it but gives an invalid
        // date and is skipped.
        if (day.isValid())
            copies.append({day, dir.filePath(name)});
    }
    // NewestSoundCopy relies on this order to stop at its first sound copy.
    std::sort(copies.begin(), copies.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    return copies;
}

// A copy is only worth keeping once it is on the disk, not in the system's cache.
bool FlushToDisk(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && ::fsync(file.handle()) == 0;
}

StoreCheck CheckCopy(const QString &path)
{
    // A name of its own for each check, since addDatabase replaces an existing connection of the
    // same name.
    const QString name = QStringLiteral("zq_copy_check_") + QUuid::createUuid().toString();
    StoreCheck check;
    {
        // The inner block destroys this handle before removeDatabase, which must not run while a
        // connection object is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Read-only, so the check neither creates a missing file nor changes the copy.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // When the open fails, the check keeps its initial Unreadable and has no words.
        if (db.open())
            check = QuickCheck(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return check;
}

} // namespace

StoreCheck QuickCheck(const QSqlDatabase &db)
{
    StoreCheck check;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
        check.result = MeansDamage(query.lastError()) ? StoreCheck::Damaged : StoreCheck::Unreadable;
        check.words = query.lastError().text();
        return check;
    }
    if (!query.next()) {
        // No row and no error gives no code either, so that case ends as Unreadable.
        check.result = MeansDamage(query.lastError()) ? StoreCheck::Damaged : StoreCheck::Unreadable;
        check.words = query.lastError().text();
        return check;
    }
    // A sound store answers with one row, "ok"; a damaged one lists what is
    // wrong, after a heading that names the schema ("*** in database main ***").
    const QString answer = query.value(0).toString();
    check.result = answer == QLatin1String("ok") ? StoreCheck::Sound : StoreCheck::Damaged;
    QStringList lines = answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The heading is dropped only when other lines follow, so a lone heading still leaves some
    // words to show.
    if (lines.size() > 1 && lines.first().startsWith(QLatin1String("***")))
        lines.removeFirst();
    check.words = lines.join(QLatin1Char(' '));
    return check;
}

QString DailyCopyName(const QDate &day)
{
    // The name must match CopyNamePattern, or the copy would be neither found for a restore nor
    // pruned.
    return QStringLiteral("zovev-%1.db").arg(GameStore::dateText(day));
}

QDate DailyCopyDate(const QString &fileName)
{
    const QRegularExpressionMatch match = CopyNamePattern().match(fileName);
    if (!match.hasMatch())
        return QDate();
    return QDate::fromString(match.captured(1), Qt::ISODate);
}

QString KeepDailyCopy(GameStore &store, const QString &folder, const QDate &today, int days)
{
    if (!today.isValid())
        throw StoreError(QStringLiteral("Fecha no válida"));
    if (!QDir().mkpath(folder))
        throw StoreError(QStringLiteral("No se pudo crear la carpeta %1").arg(QDir::toNativeSeparators(folder)));
    const QString target = QDir(folder).filePath(DailyCopyName(today));
    // Made under another name and moved over the day's earlier copy only when
    // complete, so a copy cut short never takes the place of a good one.
    WriteInPlace(target, [&store](const QString &fresh) { store.connection().copyInto(fresh); });
    RemoveOldCopies(folder, today, days);
    return target;
}

void WriteInPlace(const QString &target, const std::function<void(const QString &fresh)> &write)
{
    // In the target's own folder, so the rename stays within one file system and replaces the
    // target in one step.
    const QString fresh = target + QStringLiteral(".new");
    // A leftover from an interrupted run would make QFile::copy in RestoreCopy fail, as it does
    // not overwrite.
    QFile::remove(fresh);
    try {
        write(fresh);
        // Flushed before the rename; otherwise a power cut could leave the target's name on
        // contents that never reached the disk.
        if (!FlushToDisk(fresh))
            throw StoreError(QStringLiteral("No se pudo escribir %1 en el disco").arg(QDir::toNativeSeparators(fresh)));
        // QFile::rename refuses an existing target, while the POSIX rename replaces it.
        if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0)
            throw StoreError(QStringLiteral("No se pudo poner en su lugar: %1").arg(QDir::toNativeSeparators(target)));
    } catch (...) {
        // The rename is the last step that can fail, so whenever this runs the target is still as
        // it was.
        QFile::remove(fresh);
        throw;
    }
}

void RemovePartialCopies(const QString &folder)
{
    static const QRegularExpression partial(
        QStringLiteral("^zovev-\\d{4}-\\d{2}-\\d{2}\\.db\\.new(-journal|-wal|-shm)?$"));
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (partial.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
    }
}

bool StoreMissing(const QString &storePath)
{
    const QFileInfo store(storePath);
    if (!store.exists())
        return true;
    // An empty file beside a journal or a WAL counts as a store, since the engine may still
    // recover data from them.
    return store.size() == 0 && !QFileInfo::exists(storePath + QStringLiteral("-journal"))
           && !QFileInfo::exists(storePath + QStringLiteral("-wal"));
}

void RestoreCopy(const QString &copy, const QString &storePath)
{
    // Played back into the copy, the journal of the store that is gone would spoil it.
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString leftover = storePath + QLatin1String(suffix);
        if (QFileInfo::exists(leftover) && !QFile::remove(leftover))
            throw StoreError(QStringLiteral("No se pudo quitar %1").arg(QDir::toNativeSeparators(leftover)));
    }
    WriteInPlace(storePath, [&copy](const QString &fresh) {
        if (!QFile::copy(copy, fresh))
            throw StoreError(QStringLiteral("No se pudo copiar %1").arg(QDir::toNativeSeparators(copy)));
        // QFile::copy carries the permissions over, and a write-protected copy would become a
        // store that cannot be written.
        QFile::setPermissions(fresh, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        // Checked under its ".new" name: throwing here makes WriteInPlace delete it before it can
        // take the store's place.
        const StoreCheck check = CheckCopy(fresh);
        if (check.result != StoreCheck::Sound)
            throw StoreError(QStringLiteral("La copia %1 no pasó la verificación: %2")
                                 .arg(QDir::toNativeSeparators(copy), check.words));
    });
}

void RemoveOldCopies(const QString &folder, const QDate &today, int days)
{
    // Today counts as one of the days: with today 2026-12-15 and 30 days this is 2026-11-16, so
    // that day's copy stays and the one of 2026-11-15 goes.
    const QDate oldestKept = today.addDays(1 - days);
    for (const auto &[day, path] : CopiesIn(folder)) {
        if (day < oldestKept)
            QFile::remove(path);
    }
}

QString NewestSoundCopy(const QString &folder)
{
    // Newest first, so older copies are opened only when the newer ones fail the check.
    for (const auto &copy : CopiesIn(folder)) {
        if (CheckCopy(copy.second).result == StoreCheck::Sound)
            return copy.second;
    }
    return QString();
}

} // namespace zq
