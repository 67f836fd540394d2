/*
 * Builds a store by running an SQL file through a short-lived SQLite connection of its own.
 */
#include "fakes.h"
#include "store/schemascript.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace zq::testing {

bool FakeWorld::runSqlFile(const QString &database, const QString &sqlFile)
{
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(database);
        ok = db.open() && zq::RunSqlFile(db, sqlFile).isEmpty();
        db.close();
    }
    // Qt wants no QSqlDatabase copy alive here, hence the inner block around db.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace zq::testing
