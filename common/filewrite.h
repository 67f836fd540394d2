#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

class QIODevice;

namespace zq {

// Every file the program and its tools write goes through here, so that a
// full disk, a short write or a failed rename is always noticed: the bytes go
// to a file of another name beside it, are flushed and checked, and only then
// take the file's place. Whatever fails, a file of that name is left as it
// was and nothing of the new one stays behind.

// Writes `bytes` to `path` as above. Empty when the file was written; the
// system's own words on what failed otherwise ("No space left on device").
QString WriteWholeFile(const QString &path, const QByteArray &bytes);

// The same for a file written piece by piece: `write` writes it to `out` and
// says false when it could not finish, putting why in `why` when the device
// does not know ("the pages could not be drawn").
using FileContents = std::function<bool(QIODevice &out, QString &why)>;
QString WriteWholeFile(const QString &path, const FileContents &write);

// The sentence for a file not written: "No se pudo escribir PATH (WHY)."
QString FileNotWrittenText(const QString &path, const QString &why);

// Raised where a file that could not be written ends a step: the handler
// guard shows its message as it is, never as the store's failure.
class FileWriteError : public std::runtime_error
{
public:
    explicit FileWriteError(const QString &message);
    QString message() const;
};

} // namespace zq
