#pragma once

#include <QLockFile>
#include <QString>

namespace zq {

// One copy of the program at a time on a store: a lock file beside it
// ("zovev.db.lock"), held while the program runs. The lock names its process,
// so one left by a copy that died (a power cut, a kill) is taken over; one
// whose process still runs is never taken, however old. The tools, which
// read the store or write it a transaction at a time, do not take it.
class StoreLock
{
public:
    enum class Outcome {
        Taken,       // this copy holds the store now
        Held,        // a running copy of the program holds it
        NotPossible, // no lock can be made beside it (a folder that may not be written)
    };

    explicit StoreLock(const QString &storePath);
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

    // Takes the lock for this process, making the store's folder when it is
    // missing (a user's folder before its first start). Taken once, it stays
    // until this object goes.
    Outcome take();
    // The process that holds the lock, 0 when none can be read.
    qint64 holder() const;
    const QString &path() const { return m_path; }

    static QString lockPathOf(const QString &storePath);

private:
    QString m_path;
    QLockFile m_file;
};

} // namespace zq
