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
            for (QString statement : script.split(QLatin1Char(';'))) {
                // Drop comment lines, keep the statement.
                QStringList lines;
                for (const QString &line : statement.split(QLatin1Char('\n')))
                    if (!line.trimmed().startsWith(QLatin1String("--")))
                        lines << line;
                statement = lines.join(QLatin1Char('\n')).trimmed();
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
