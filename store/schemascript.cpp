#include "schemascript.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace zq {

QString SuppliedSchemaPath()
{
    QString source = qEnvironmentVariable("ZQ_SOURCE_DIR");
    if (source.isEmpty())
        source = QStringLiteral(ZQ_SOURCE_DIR_DEFAULT);
    return source + QStringLiteral("/assets/db/schema.sql");
}

QString RunSqlScript(const QSqlDatabase &db, const QString &script)
{
    // Comment lines go first: a comment may hold a ";" of its own.
    QStringList lines;
    for (const QString &line : script.split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--")))
            lines << line;
    QSqlQuery query(db);
    for (const QString &statement : lines.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
        if (!statement.trimmed().isEmpty() && !query.exec(statement))
            return statement.trimmed() + QStringLiteral(": ") + query.lastError().text();
    }
    return QString();
}

QString RunSqlFile(const QSqlDatabase &db, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + path;
    return RunSqlScript(db, QString::fromUtf8(file.readAll()));
}

} // namespace zq
