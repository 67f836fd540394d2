/*
 * Simulates a full disk in two independent ways. One registers an SQLite file system that wraps
 * the default one: Open pairs each engine file with a File record, later calls go through that
 * record to the real file, and Write alone may refuse. Whether it refuses depends on process-wide
 * atomics that FullDisk objects set, so connections opened earlier through the layer feel the
 * change at once. The layer must be installed before those connections open. The other way lowers
 * the process's own file size limit and needs no SQLite at all.
 */
#include "fulldisk.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace zq::testing {

namespace {

// A count, not a flag: with two FullDisk objects alive, the disk stays full until both are gone.
std::atomic<int> g_full{0};
std::atomic<bool> g_journalRoom{false};
sqlite3_vfs *g_real = nullptr;

// A file of the layer: the engine's own file right after it.
struct File
{
    // Must stay first: the engine knows only a sqlite3_file pointer, which the methods cast back
    // to File.
    sqlite3_file base;
    sqlite3_file *real;
    bool journal; // a rollback journal: what a full disk still took
};

sqlite3_file *Real(sqlite3_file *file)
{
    return reinterpret_cast<File *>(file)->real;
}

int Close(sqlite3_file *f)
{
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    // A full disk still takes a write inside a file (its blocks are there):
    // only a file that grows needs room.
    sqlite3_int64 size = 0;
    // With a file of 4096 bytes, 4096 more at offset 4096 end at 8192 and are refused, while the
    // same write at offset 0 ends at 4096 and passes. If the size cannot be read, the write goes
    // on to the real file.
    if (g_full.load() > 0 && !(g_journalRoom.load() && reinterpret_cast<File *>(f)->journal)
        && Real(f)->pMethods->xFileSize(Real(f), &size) == SQLITE_OK && offset + amount > size)
        return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file *f, sqlite3_int64 size)
{
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file *f, int flags)
{
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file *f, int level)
{
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file *f, int level)
{
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file *f, int *out)
{
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file *f, int op, void *arg)
{
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file *f)
{
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file *f)
{
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file *f, int page, int size, int extend, void volatile **out)
{
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file *f)
{
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
{
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file *f, sqlite3_int64 offset, void *page)
{
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// The layer's methods, one table for each version the engine's files have:
// the engine calls no method its file's version lacks.
sqlite3_io_methods MethodsOfVersion(int version)
{
    return {version,    Close,      Read,       Write,     Truncate,   Sync,
            FileSize,   Lock,       Unlock,     CheckReservedLock, FileControl, SectorSize,
            DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch,
            Unfetch};
}
// Indexed by version minus one, so Open must keep the version between 1 and 3.
const sqlite3_io_methods Methods[] = {MethodsOfVersion(1), MethodsOfVersion(2), MethodsOfVersion(3)};

int Open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *layer = reinterpret_cast<File *>(file);
    // The engine allocates szOsFile bytes for each file, which install() makes large enough for
    // this record and the real file behind it.
    layer->real = reinterpret_cast<sqlite3_file *>(layer + 1);
    // Only a main rollback journal counts; a write-ahead log or a temporary file gets no room from
    // g_journalRoom.
    layer->journal = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
    // Stays null when the real open leaves no methods, so the engine won't call Close on a file
    // that has none.
    layer->base.pMethods = nullptr;
    const int result = g_real->xOpen(g_real, name, layer->real, flags, outFlags);
    // The engine closes only a file whose methods are set.
    if (layer->real->pMethods)
        layer->base.pMethods = &Methods[std::clamp(layer->real->pMethods->iVersion, 1, 3) - 1];
    return result;
}

int Delete(sqlite3_vfs *, const char *name, int syncDir)
{
    return g_real->xDelete(g_real, name, syncDir);
}
int Access(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return g_real->xAccess(g_real, name, flags, out);
}
int FullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return g_real->xFullPathname(g_real, name, size, out);
}
void *DlOpen(sqlite3_vfs *, const char *name)
{
    return g_real->xDlOpen(g_real, name);
}
void DlError(sqlite3_vfs *, int size, char *out)
{
    g_real->xDlError(g_real, size, out);
}
void (*DlSym(sqlite3_vfs *, void *handle, const char *symbol))(void)
{
    return g_real->xDlSym(g_real, handle, symbol);
}
void DlClose(sqlite3_vfs *, void *handle)
{
    g_real->xDlClose(g_real, handle);
}
int Randomness(sqlite3_vfs *, int size, char *out)
{
    return g_real->xRandomness(g_real, size, out);
}
int Sleep(sqlite3_vfs *, int microseconds)
{
    return g_real->xSleep(g_real, microseconds);
}
int CurrentTime(sqlite3_vfs *, double *out)
{
    return g_real->xCurrentTime(g_real, out);
}
int GetLastError(sqlite3_vfs *, int size, char *out)
{
    return g_real->xGetLastError(g_real, size, out);
}
int CurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out)
{
    return g_real->xCurrentTimeInt64(g_real, out);
}

} // namespace

void FullDisk::install()
{
    // Static because SQLite keeps the pointer after registration.
    static sqlite3_vfs layer;
    // Once registered, the layer is itself the default; looking it up again would make g_real
    // point to the layer and each call recurse without end.
    if (g_real)
        return;
    g_real = sqlite3_vfs_find(nullptr);
    std::memset(&layer, 0, sizeof layer);
    // Version 2 is the first with xCurrentTimeInt64; the system call hooks of version 3 are not
    // offered.
    layer.iVersion = 2;
    layer.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    layer.mxPathname = g_real->mxPathname;
    layer.zName = "zq-full-disk";
    layer.xOpen = Open;
    layer.xDelete = Delete;
    layer.xAccess = Access;
    layer.xFullPathname = FullPathname;
    layer.xDlOpen = DlOpen;
    layer.xDlError = DlError;
    layer.xDlSym = DlSym;
    layer.xDlClose = DlClose;
    layer.xRandomness = Randomness;
    layer.xSleep = Sleep;
    layer.xCurrentTime = CurrentTime;
    layer.xGetLastError = GetLastError;
    layer.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&layer, 1);
}

FullDisk::FullDisk(Room room)
{
    // Set before the count rises, so no write sees a full disk with the previous room setting.
    g_journalRoom = room == Room::ForTheJournal;
    ++g_full;
}

FullDisk::~FullDisk()
{
    --g_full;
    g_journalRoom = false;
}

FileSizeLimit::FileSizeLimit(off_t bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_previous = off_t(limit.rlim_cur);
    // By default SIGXFSZ ends the process; ignored, it lets the write return an error.
    m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit moves. The hard limit stays, so an unprivileged process can raise the
    // soft one back later.
    limit.rlim_cur = rlim_t(bytes);
    m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (m_set) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(m_previous);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Comes after the limit is restored, so a write in between cannot raise the signal with its
    // old handling.
    std::signal(SIGXFSZ, m_previousSignal);
}

void FileSizeLimit::applyInChild(off_t bytes)
{
    // Ignored, the signal stays ignored across exec: the write fails instead.
    std::signal(SIGXFSZ, SIG_IGN);
    // Nothing is saved for restoring: the limit lasts for the child's whole life and leaves the
    // parent's untouched.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace zq::testing
