#pragma once

// Two ways for a test to meet a full disk without filling one.
//
// FullDisk: SQLite's files on a disk that takes no more. A layer over the
// engine's own file system, made the default for the connections opened
// after install(), answers SQLITE_FULL to a write that would make a file
// grow while the disk is full, as the engine's own layer does when the
// system says ENOSPC; a write inside a file (a rollback putting pages back)
// still goes in. With no room at all, a change fails at its first statement,
// whose journal cannot grow; with room for the journal alone, a change that
// makes the store grow fails at its COMMIT, as on a disk that filled while the
// store grew.
// FileSizeLimit: the system refuses to let this process (or a child started
// with it) write past `bytes` into any file (RLIMIT_FSIZE, with SIGXFSZ
// ignored): a short write, then "File too large", for every file at once.

#include <sys/types.h>

namespace zq::testing {

class FullDisk
{
public:
    // Puts the layer in place for the connections opened from now on; once
    // per process is enough.
    static void install();
    enum class Room { None, ForTheJournal };
    // While one lives, the disk is full.
    explicit FullDisk(Room room = Room::None);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
};

class FileSizeLimit
{
public:
    // While one lives, no file of this process grows past `bytes`.
    explicit FileSizeLimit(off_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // For QProcess::setChildProcessModifier: the child writes at most `bytes`
    // to any file. Only calls that are safe between fork and exec.
    static void applyInChild(off_t bytes);

private:
    off_t m_previous;
    void (*m_previousSignal)(int) = nullptr;
    bool m_set = false;
};

} // namespace zq::testing
