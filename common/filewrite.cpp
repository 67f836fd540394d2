#include "common/filewrite.h"

#include <QDir>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace zq {

namespace {

bool WriteAll(QIODevice &out, const QByteArray &bytes)
{
    return out.write(bytes) == bytes.size();
}

// Why the file could not be written, in the system's words. Qt tells of a
// write the disk cut short only by what it took ("Unknown error", or no
// error at all), so writing on at the file's end asks the system itself (the
// file is given up anyway): a full disk answers at the latest once the block
// begun is full. A refusal the system gives no words for is said in the
// program's.
QString Why(const QSaveFile &file)
{
    static const QByteArray probe(64 * 1024, '\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        const off_t end = ::lseek(file.handle(), 0, SEEK_END);
        if (end < 0)
            break;
        if (::pwrite(file.handle(), probe.constData(), size_t(probe.size()), end) < 0)
            return qt_error_string(errno);
    }
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return QStringLiteral("el disco no tomó todo el archivo");
}

} // namespace

QString WriteWholeFile(const QString &path, const FileContents &write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QString why;
    const bool written = write(file, why);
    // The device keeps what it buffered until the flush: a full disk shows
    // there, and QSaveFile's commit would put the short file in place all the same.
    if (!written || file.error() != QFileDevice::NoError || !file.flush()) {
        if (why.isEmpty())
            why = Why(file);
        file.cancelWriting();
        return why;
    }
    // What the system only finds out on the way to the disk (a network
    // folder's full disk) comes with the sync; a device that takes no sync
    // (EINVAL) has nothing more to say.
    if (::fsync(file.handle()) != 0 && errno != EINVAL) {
        why = qt_error_string(errno);
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

QString WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    return WriteWholeFile(path, [&bytes](QIODevice &out, QString &) { return WriteAll(out, bytes); });
}

QString FileNotWrittenText(const QString &path, const QString &why)
{
    return QStringLiteral("No se pudo escribir %1 (%2).").arg(QDir::toNativeSeparators(path), why);
}

FileWriteError::FileWriteError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString FileWriteError::message() const
{
    return QString::fromStdString(what());
}

} // namespace zq
