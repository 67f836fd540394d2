#include "store/connection.h"

#include "common/logging.h"
#include "store/storecopies.h"
#include "store/storeschema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>

#include <optional>

#include <sqlite3.h>

namespace zq {

namespace {

QSqlDatabase AddConnection(const QString &name)
{
    return QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
}

// Writes a consistent copy of what `db` holds into `path`, with the engine's
// own VACUUM INTO; `path` must not exist.
void VacuumInto(const QSqlDatabase &db, const QString &path)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("VACUUM INTO :F"));
    query.bindValue(QStringLiteral(":F"), path);
    if (!query.exec())
        throw EngineError(query.lastError());
}

// The engine's own handle under a Qt connection: Qt's driver and this library
// are the same system SQLite. Null when the connection is not open.
sqlite3 *HandleOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

QString StoreDateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    // Fixed widths keep the texts ordered like the dates they stand for.
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QString CheckedStoreDateText(const QDate &date)
{
    if (!date.isValid())
        throw StoreError(QStringLiteral("Fecha no válida"));
    return StoreDateText(date);
}

namespace {
const QString MomentFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

QVariant StoreMoment(const QDateTime &moment)
{
    if (!moment.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return moment.toString(MomentFormat);
}

QDateTime StoredMoment(const QVariant &value)
{
    return value.isNull() ? QDateTime() : QDateTime::fromString(value.toString(), MomentFormat);
}

QVariant OrNull(int number)
{
    return number == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(number);
}

QVariant OrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

bool NextRow(QSqlQuery &query)
{
    if (query.next())
        return true;
    if (query.lastError().isValid())
        throw EngineError(query.lastError());
    query.finish();
    return false;
}

int StoredWholeNumber(const QVariant &value, const char *column)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok) {
        throw StoreError(QStringLiteral("Valor no numérico en la columna %1: \"%2\"")
                             .arg(QLatin1String(column), value.toString()));
    }
    return number;
}

StoreConnection::StoreConnection(const QString &connectionName)
    : m_connectionName(connectionName)
{
    AddConnection(connectionName);
}

StoreConnection::~StoreConnection()
{
    // The queries belong to the connection's driver: they go before it.
    m_queries.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlQuery &StoreConnection::addQuery()
{
    m_queries.push_back(std::make_unique<QSqlQuery>(database()));
    return *m_queries.back();
}

void StoreConnection::finishQueries()
{
    for (const auto &query : m_queries)
        query->finish();
}

ConnectResult StoreConnection::connect(const QString &databasePath, IfMissing ifMissing)
{
    // An empty name would give SQLite a throw-away database: games saved there are lost.
    if (databasePath.isEmpty())
        return {ConnectResult::NotOpened, QString()};
    m_databasePath = databasePath;
    QSqlDatabase db = database();
    if (db.isOpen())
        return {ConnectResult::Connected, QString()}; // an open connection keeps the file it has
    return openFile(db, ifMissing);
}

// Opens the file and has the engine check it before anything is written to
// it: a damaged store is closed again at once. A sound store of an earlier
// version is then brought up to date.
ConnectResult StoreConnection::openFile(QSqlDatabase &db, IfMissing ifMissing)
{
    // An empty file is no store either: opening it would make a new one.
    if (ifMissing == IfMissing::Refuse && StoreMissing(m_databasePath))
        return {ConnectResult::NotOpened, QString()};
    db.setDatabaseName(m_databasePath);
    if (!db.open()) {
        qCWarning(lcStore) << "could not open" << m_databasePath << db.lastError().text();
        return {ConnectResult::NotOpened, QString()};
    }
    ++m_openings;
    if (sqlite3 *handle = HandleOf(db))
        sqlite3_busy_handler(handle, &StoreConnection::waitForLock, this);
    const StoreCheck check = QuickCheck(db);
    if (check.result != StoreCheck::Sound) {
        qCWarning(lcStore) << "the quick check refused" << m_databasePath << check.words;
        db.close();
        if (check.result == StoreCheck::Damaged)
            return {ConnectResult::Damaged, check.words};
        return {ConnectResult::NotOpened, QString()};
    }
    try {
        BringUpToDate(db);
    } catch (const StoreError &error) {
        qCWarning(lcStore) << "could not bring" << m_databasePath << "up to date:" << error.message();
        // Left open, the next statement would run against tables it does not know.
        db.close();
        return {ConnectResult::NotUpToDate, error.message()};
    } catch (...) {
        db.close();
        throw;
    }
    qCDebug(lcStore) << "opened" << m_databasePath;
    return {ConnectResult::Connected, QString()};
}

void StoreConnection::setFile(const QString &databasePath)
{
    if (!isConnected())
        m_databasePath = databasePath;
}

bool StoreConnection::isConnected() const
{
    return database().isOpen();
}

QSqlDatabase StoreConnection::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

// A connection lost or never made is tried again with the file last given,
// so a store that comes back (the folder restored) works without a restart.
void StoreConnection::ensureOpen()
{
    QSqlDatabase db = database();
    if (db.isOpen())
        return;
    if (m_databasePath.isEmpty())
        throw StoreError(QStringLiteral("No se indicó el archivo de la Base de Datos"));
    const ConnectResult opened = openFile(db, IfMissing::Refuse);
    switch (opened.kind) {
    case ConnectResult::Connected:
        return;
    case ConnectResult::Damaged:
        throw StoreError(QStringLiteral("La Base de Datos está dañada y no se escribe en ella (%1).").arg(opened.message));
    case ConnectResult::NotUpToDate:
        throw StoreError(opened.message);
    case ConnectResult::NotOpened:
        break;
    }
    if (StoreMissing(m_databasePath))
        throw StoreError(QStringLiteral("No se encontró la Base de Datos: %1")
                             .arg(QDir::toNativeSeparators(m_databasePath)));
    throw EngineError(db.lastError());
}

// Prepares `sql` on `query` (closed first), binds its values and runs it;
// the lock wait is ended after each step that may have waited.
template <typename Bind>
void StoreConnection::execute(QSqlQuery &query, const QString &sql, Bind bind)
{
    ensureOpen();
    query.finish();
    const bool prepared = query.prepare(sql);
    endLockWait();
    if (!prepared)
        throw EngineError(query.lastError());
    bind(query);
    const bool done = query.exec();
    endLockWait();
    if (!done) {
        // The statement only: the values bound to it stay out of the log.
        qCDebug(lcStore) << "failed:" << sql << query.lastError().text();
        throw EngineError(query.lastError());
    }
}

void StoreConnection::run(QSqlQuery &query, const QString &sql,
                          std::initializer_list<std::pair<const char *, QVariant>> values)
{
    execute(query, sql, [&values](QSqlQuery &q) {
        for (const auto &[name, value] : values)
            q.bindValue(QLatin1String(name), value);
    });
}

void StoreConnection::statement(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    execute(query, sql, [&values](QSqlQuery &q) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
    });
}

void StoreConnection::transaction(const std::function<void()> &step)
{
    if (m_inTransaction) {
        step();
        return;
    }
    writing([&] {
        ensureOpen();
        QSqlDatabase db = database();
        finishQueries();
        const bool begun = db.transaction();
        endLockWait();
        if (!begun)
            throw EngineError(db.lastError());
        m_inTransaction = true;
        try {
            step();
            m_inTransaction = false;
            // Statements still stepping would keep the file locked after the commit.
            finishQueries();
            const bool committed = db.commit();
            endLockWait();
            if (!committed)
                throw EngineError(db.lastError());
        } catch (...) {
            m_inTransaction = false;
            // Statements still stepping would keep the rollback from releasing the file.
            finishQueries();
            db.rollback();
            endLockWait();
            throw;
        }
    });
}

int StoreConnection::waitForLock(void *self, int attempts)
{
    auto *connection = static_cast<StoreConnection *>(self);
    if (attempts == 0) {
        connection->m_lockClock.start();
        qCDebug(lcStore) << "waiting for another program's lock";
        if (!connection->m_waitingForLock) {
            connection->m_waitingForLock = true;
            try {
                if (connection->m_lockWait)
                    connection->m_lockWait(true);
            } catch (...) {
                // Nothing may leave through the engine: the wait goes on untold.
            }
        }
    }
    if (connection->m_lockClock.elapsed() >= connection->m_lockPatience) {
        qCWarning(lcStore) << "gave up waiting for the lock after" << connection->m_lockClock.elapsed() << "ms";
        return 0;
    }
    sqlite3_sleep(10);
    return 1;
}

void StoreConnection::endLockWait() noexcept
{
    if (!m_waitingForLock)
        return;
    m_waitingForLock = false;
    try {
        if (m_lockWait)
            m_lockWait(false);
    } catch (...) {
    }
}

QString StoreConnection::putBackNotice()
{
    return QStringLiteral("La Base de Datos fue borrada o movida mientras el programa la usaba; "
                          "se repuso con todos sus juegos.");
}

void StoreConnection::tellPutBack()
{
    if (m_notice)
        m_notice(putBackNotice());
}

// SQLite keeps a deleted or moved file open and readable, but refuses to
// write to it: what it holds is all there is of the store.
bool StoreConnection::movedAway() const
{
    sqlite3 *handle = HandleOf(database());
    int moved = 0;
    return handle && sqlite3_file_control(handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK
           && moved != 0;
}

// Writes what the open connection still reads back to the store's path, as
// the daily copy is made, and opens it there. When it cannot be written, the
// connection stays on the removed file so that nothing of it is lost, and a
// later step tries again.
void StoreConnection::putBack(const StoreError &cause)
{
    qCWarning(lcStore) << "the store was removed while open; putting it back at" << m_databasePath;
    QSqlDatabase db = database();
    finishQueries();
    const QString path = QDir::toNativeSeparators(m_databasePath);
    try {
        if (!QDir().mkpath(QFileInfo(m_databasePath).absolutePath()))
            throw StoreError(QStringLiteral("no se pudo crear su carpeta"));
        // Someone may have put another file in its place: that one is not overwritten.
        if (QFileInfo::exists(m_databasePath))
            throw StoreError(QStringLiteral("hay otro archivo en su lugar"));
        WriteInPlace(m_databasePath, [&db](const QString &fresh) { VacuumInto(db, fresh); });
    } catch (const StoreError &error) {
        throw StoreError(QStringLiteral("La Base de Datos fue borrada o movida mientras el programa la usaba y no "
                                        "se pudo reponer en %1: %2.\rSus juegos siguen abiertos en el programa; "
                                        "no lo cierre: se repondrán en cuanto se pueda escribir allí.\r(%3)")
                             .arg(path, error.engineWords().isEmpty() ? error.message() : error.engineWords(),
                                  cause.engineWords()));
    }
    db.close();
    if (!openFile(db, IfMissing::Refuse)) {
        throw StoreError(QStringLiteral("La Base de Datos se repuso en %1 pero no se pudo abrir: %2")
                             .arg(path, EngineError(db.lastError()).engineWords()));
    }
}

void StoreConnection::copyInto(const QString &path)
{
    if (m_databasePath.isEmpty())
        throw StoreError(QStringLiteral("No se indicó el archivo de la Base de Datos"));
    // A connection of its own, read-only: the engine copies only with no
    // statement in progress on the connection, and a report may still hold
    // one on the game's connection. What it copies is what is committed.
    const QString name = m_connectionName + QStringLiteral("_copia");
    std::optional<StoreError> failure;
    {
        QSqlDatabase db = AddConnection(name);
        db.setDatabaseName(m_databasePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            failure = EngineError(db.lastError());
        } else {
            try {
                VacuumInto(db, path);
            } catch (const StoreError &error) {
                failure = error;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (failure)
        throw *failure;
}

} // namespace zq
