#include "fakes.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace zq::testing {

bool FakeWorld::RunSqlFile(const QString &database, const QString &sqlFile)
{
    QFile file(sqlFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString script = QString::fromUtf8(file.readAll());
    const QString name = QUuid::createUuid().toString();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(database);
        ok = db.open();
        if (ok) {
            QSqlQuery query(db);
            // Comment lines go first: a comment may hold a ";" of its own.
            QStringList lines;
            for (const QString &line : script.split(QLatin1Char('\n')))
                if (!line.trimmed().startsWith(QLatin1String("--")))
                    lines << line;
            for (QString statement : lines.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
                statement = statement.trimmed();
                if (!statement.isEmpty() && !query.exec(statement))
                    ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace zq::testing
