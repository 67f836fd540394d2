#pragma once

// Ways a store file gets spoiled in a hall: a bad sector, a copy cut short.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

namespace zq::testing {

// Overwrites one page of a store (counted from 1, the page of the schema) with
// bytes no page can hold, as a failing disk would.
inline bool SpoilPage(const QString &path, int page, int pageSize = 4096)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(qint64(page - 1) * pageSize))
        return false;
    return file.write(QByteArray(pageSize, char(0xff))) == pageSize;
}

// Puts text in place of the store, as when another file was copied over it.
inline bool ReplaceWithText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write("Esto no es una base de datos, es una nota.\n") > 0;
}

// What a file holds, to show that nothing wrote to it.
inline QByteArray Fingerprint(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace zq::testing
