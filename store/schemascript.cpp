/*
 * Finds the schema script and runs it on the caller's connection; an unreadable file comes back as
 * an error text instead of an exception, a readable one as RunSqlScript's own answer.
 */
#include "store/schemascript.h"

#include <QFile>

namespace zq {

QString SuppliedSchemaPath()
{
    QString source = qEnvironmentVariable("ZQ_SOURCE_DIR");
    if (source.isEmpty())
        source = QStringLiteral(ZQ_SOURCE_DIR_DEFAULT);
    return source + QStringLiteral("/assets/db/schema.sql");
}

QString RunSqlFile(const QSqlDatabase &db, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + path;
    return RunSqlScript(db, QString::fromUtf8(file.readAll()));
}

} // namespace zq
