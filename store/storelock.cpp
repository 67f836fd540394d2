#include "store/storelock.h"

#include "common/logging.h"

#include <QDir>
#include <QFileInfo>

namespace zq {

StoreLock::StoreLock(const QString &storePath)
    : m_path(lockPathOf(storePath))
    , m_file(m_path)
{
    // Held for as long as the program runs: a lock is never stale by its age
    // alone, only when its process is gone.
    m_file.setStaleLockTime(0);
}

QString StoreLock::lockPathOf(const QString &storePath)
{
    return storePath + QStringLiteral(".lock");
}

StoreLock::Outcome StoreLock::take()
{
    if (m_file.isLocked())
        return Outcome::Taken;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // A lock whose process died is taken over by the attempt itself.
    if (!m_file.tryLock(0)) {
        if (m_file.error() != QLockFile::LockFailedError) {
            qCWarning(lcStore) << "no lock can be made beside the store:" << m_path;
            return Outcome::NotPossible;
        }
        // A lock file that names no process was cut short while it was being
        // written, by a copy that died before it held anything. While its
        // writer still runs the system keeps it from being removed.
        qint64 pid = 0;
        QString host;
        QString application;
        const bool named = m_file.getLockInfo(&pid, &host, &application);
        if (named || !m_file.removeStaleLockFile() || !m_file.tryLock(0)) {
            qCWarning(lcStore) << "another copy of the program has the store open:" << m_path << "process"
                               << holder();
            return Outcome::Held;
        }
    }
    return Outcome::Taken;
}

qint64 StoreLock::holder() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    return m_file.getLockInfo(&pid, &host, &application) ? pid : 0;
}

} // namespace zq
