#include "store/gamestore.h"

#include "common/logging.h"
#include "store/storecopies.h"
#include "store/storeschema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QVector>

#include <sqlite3.h>

namespace zq {

namespace {

QSqlDatabase AddConnection(const QString &name)
{
    return QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
}

// A value read back where the program needs a whole number; anything else
// (a null, a text) is an error of the stored data, not something to guess at.
int WholeNumber(const QVariant &value, const char *column)
{
    bool ok = false;
    const int number = value.isNull() ? 0 : value.toInt(&ok);
    if (!ok) {
        throw StoreError(QStringLiteral("Valor no numérico en la columna %1: \"%2\"")
                             .arg(QLatin1String(column), value.toString()));
    }
    return number;
}

QString CheckedDateText(const QDate &date)
{
    if (!date.isValid())
        throw StoreError(QStringLiteral("Fecha no válida"));
    return GameStore::DateText(date);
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
sqlite3 *Handle(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

GameStore::GameStore(const QString &connectionName)
    : m_connectionName(connectionName)
{
    // The queries belong to the connection's driver, so they are made right
    // after it and dropped before it goes (see the destructor).
    const QSqlDatabase db = AddConnection(connectionName);
    m_qexe = std::make_unique<QSqlQuery>(db);
    m_qsorteo = std::make_unique<QSqlQuery>(db);
}

GameStore::~GameStore()
{
    m_reader.reset();
    m_qexe.reset();
    m_qsorteo.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

ConnectResult GameStore::Connect(const QString &databasePath, IfMissing ifMissing)
{
    // An empty name would give SQLite a throw-away database: games saved there are lost.
    if (databasePath.isEmpty())
        return {ConnectResult::NotOpened, QString()};
    m_databasePath = databasePath;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen())
        return {ConnectResult::Connected, QString()}; // an open connection keeps the file it has
    return OpenFile(db, ifMissing);
}

// Opens the file and has the engine check it before anything is written to
// it: a damaged store is closed again at once. A sound store of an earlier
// version is then brought up to date.
ConnectResult GameStore::OpenFile(QSqlDatabase &db, IfMissing ifMissing)
{
    // An empty file is no store either: opening it would make a new one.
    if (ifMissing == IfMissing::Refuse && StoreMissing(m_databasePath))
        return {ConnectResult::NotOpened, QString()};
    db.setDatabaseName(m_databasePath);
    if (!db.open()) {
        qCWarning(lcStore) << "could not open" << m_databasePath << db.lastError().text();
        return {ConnectResult::NotOpened, QString()};
    }
    if (sqlite3 *handle = Handle(db))
        sqlite3_busy_handler(handle, &GameStore::WaitForLock, this);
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

void GameStore::SetFile(const QString &databasePath)
{
    if (!IsConnected())
        m_databasePath = databasePath;
}

bool GameStore::IsConnected() const
{
    return QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase GameStore::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QString GameStore::DateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    // Fixed widths keep the texts ordered like the dates they stand for.
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

// A connection lost or never made is tried again with the file last given,
// so a store that comes back (the folder restored) works without a restart.
void GameStore::EnsureOpen()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen())
        return;
    if (m_databasePath.isEmpty())
        throw StoreError(QStringLiteral("No se indicó el archivo de la Base de Datos"));
    const ConnectResult opened = OpenFile(db, IfMissing::Refuse);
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

void GameStore::Run(QSqlQuery &query, const QString &sql,
                    std::initializer_list<std::pair<const char *, QVariant>> values)
{
    EnsureOpen();
    query.finish();
    if (!query.prepare(sql))
        throw EngineError(query.lastError());
    for (const auto &[name, value] : values)
        query.bindValue(QLatin1String(name), value);
    const bool done = query.exec();
    EndLockWait();
    if (!done) {
        // The statement only: the values bound to it stay out of the log.
        qCDebug(lcStore) << "failed:" << sql << query.lastError().text();
        throw EngineError(query.lastError());
    }
}

void GameStore::Statement(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    EnsureOpen();
    const bool prepared = query.prepare(sql);
    EndLockWait();
    if (!prepared)
        throw EngineError(query.lastError());
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    const bool done = query.exec();
    EndLockWait();
    if (!done)
        throw EngineError(query.lastError());
}

void GameStore::Transaction(const std::function<void()> &step)
{
    Writing([&] {
        EnsureOpen();
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        m_qexe->finish();
        Begin(db);
        try {
            step();
            Commit(db);
        } catch (...) {
            Abandon(db);
            throw;
        }
    });
}

void GameStore::Begin(QSqlDatabase &db)
{
    const bool begun = db.transaction();
    EndLockWait();
    if (!begun)
        throw EngineError(db.lastError());
}

void GameStore::Commit(QSqlDatabase &db)
{
    const bool committed = db.commit();
    EndLockWait();
    if (!committed)
        throw EngineError(db.lastError());
}

int GameStore::WaitForLock(void *self, int attempts)
{
    auto *store = static_cast<GameStore *>(self);
    if (attempts == 0) {
        store->m_lockClock.start();
        qCDebug(lcStore) << "waiting for another program's lock";
        if (!store->m_waitingForLock) {
            store->m_waitingForLock = true;
            try {
                if (store->m_lockWait)
                    store->m_lockWait(true);
            } catch (...) {
                // Nothing may leave through the engine: the wait goes on untold.
            }
        }
    }
    if (store->m_lockClock.elapsed() >= store->m_lockPatience) {
        qCWarning(lcStore) << "gave up waiting for the lock after" << store->m_lockClock.elapsed() << "ms";
        return 0;
    }
    sqlite3_sleep(10);
    return 1;
}

void GameStore::EndLockWait() noexcept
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

template <typename Step>
auto GameStore::Writing(Step step) -> decltype(step())
{
    try {
        return step();
    } catch (const StoreError &error) {
        if (!MovedAway())
            throw;
        qCWarning(lcStore) << "the store was removed while open; putting it back at" << m_databasePath;
        PutBack(error);
    }
    if (m_notice)
        m_notice(PutBackNotice());
    return step();
}

QString GameStore::PutBackNotice()
{
    return QStringLiteral("La Base de Datos fue borrada o movida mientras el programa la usaba; "
                          "se repuso con todos sus juegos.");
}

// SQLite keeps a deleted or moved file open and readable, but refuses to
// write to it: what it holds is all there is of the store.
bool GameStore::MovedAway() const
{
    sqlite3 *handle = Handle(database());
    int moved = 0;
    return handle && sqlite3_file_control(handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK
           && moved != 0;
}

// Writes what the open connection still reads back to the store's path, as
// the daily copy is made, and opens it there. When it cannot be written, the
// connection stays on the removed file so that nothing of it is lost, and a
// later step tries again.
void GameStore::PutBack(const StoreError &cause)
{
    QSqlDatabase db = database();
    m_qsorteo->finish();
    m_qexe->finish();
    m_reader.reset();
    const QString path = QDir::toNativeSeparators(m_databasePath);
    try {
        if (!QDir().mkpath(QFileInfo(m_databasePath).absolutePath()))
            throw StoreError(QStringLiteral("no se pudo crear su carpeta"));
        // Someone may have put another file in its place: that one is not overwritten.
        if (QFileInfo::exists(m_databasePath))
            throw StoreError(QStringLiteral("hay otro archivo en su lugar"));
        WriteInPlace(m_databasePath, [this, &db](const QString &fresh) { VacuumInto(db, fresh); });
    } catch (const StoreError &error) {
        throw StoreError(QStringLiteral("La Base de Datos fue borrada o movida mientras el programa la usaba y no "
                                        "se pudo reponer en %1: %2.\rSus juegos siguen abiertos en el programa; "
                                        "no lo cierre: se repondrán en cuanto se pueda escribir allí.\r(%3)")
                             .arg(path, error.engineWords().isEmpty() ? error.message() : error.engineWords(),
                                  cause.engineWords()));
    }
    db.close();
    if (!OpenFile(db, IfMissing::Refuse)) {
        throw StoreError(QStringLiteral("La Base de Datos se repuso en %1 pero no se pudo abrir: %2")
                             .arg(path, EngineError(db.lastError()).engineWords()));
    }
}

bool GameStore::BallDrawn(int ball)
{
    Run(*m_qexe, QStringLiteral("SELECT bola FROM temp WHERE bola=:B"), {{":B", ball}});
    return m_qexe->next();
}

void GameStore::RecordBall(int nro, int ball)
{
    Writing([&] {
        Run(*m_qexe, QStringLiteral("INSERT INTO temp(nro,bola) VALUES(:N,:B)"), {{":N", nro}, {":B", ball}});
    });
}

void GameStore::ClearDraw()
{
    Writing([this] { clearDraw(); });
}

void GameStore::clearDraw()
{
    Run(*m_qexe, QStringLiteral("DELETE FROM temp"), {});
}

int GameStore::NextGameNumber()
{
    Run(*m_qexe, QStringLiteral("SELECT MAX(id_ju) AS ULT FROM juegos"), {});
    if (!m_qexe->next())
        throw EngineError(m_qexe->lastError());
    const QVariant last = m_qexe->value(QStringLiteral("ULT"));
    // A reading statement left open holds a read lock on the file through the
    // whole set-up, and another program writing to it gets "database is locked".
    m_qexe->finish();
    if (last.isNull())
        return 1;
    return WholeNumber(last, "ULT") + 1;
}

void GameStore::Abandon(QSqlDatabase &db)
{
    // Statements still stepping would keep the rollback from releasing the file.
    m_qsorteo->finish();
    m_qexe->finish();
    db.rollback();
}

int GameStore::SaveGameWithDraws(const GameRecord &game, const ClaimRecords &claims)
{
    const QString fec = CheckedDateText(game.fe);
    return Writing([&] { return saveGameWithDraws(game, fec, claims); });
}

int GameStore::saveGameWithDraws(const GameRecord &game, const QString &fec, const ClaimRecords &claims)
{
    EnsureOpen();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    m_qexe->finish();
    m_qsorteo->finish();
    // One transaction: a game without its balls, or balls filed twice because
    // `temp` was not emptied, would spoil the record of the hall.
    Begin(db);
    try {
        Run(*m_qsorteo, QStringLiteral("SELECT * FROM temp"), {});
        QVector<std::pair<int, int>> draws;
        while (m_qsorteo->next()) {
            draws.append({WholeNumber(m_qsorteo->value(QStringLiteral("nro")), "nro"),
                          WholeNumber(m_qsorteo->value(QStringLiteral("bola")), "bola")});
        }
        if (m_qsorteo->lastError().isValid())
            throw EngineError(m_qsorteo->lastError());
        // `temp` is emptied below; its reading statement must be done by then.
        m_qsorteo->finish();
        // A game whose ball count is not that of the balls in progress is not
        // the game on the board (a second bingo of a closed game, a made-up
        // one): filing it would put money in the cash report twice.
        if (draws.size() != game.bo) {
            throw StoreError(QStringLiteral(
                "No se guardó el juego: indica %1 bolas y el juego en curso tiene %2.")
                                 .arg(game.bo).arg(draws.size()));
        }

        Run(*m_qexe,
            QStringLiteral("INSERT INTO juegos(fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) "
                           "VALUES(:FE,:CA,:BO,:LI,:BI,:PC,:TR,:GL,:GB)"),
            {{":FE", fec},
             {":CA", game.ca},
             {":BO", game.bo},
             {":LI", game.li},
             {":BI", game.bi},
             {":PC", game.pc},
             {":TR", game.tr},
             {":GL", game.gl},
             {":GB", game.gb}});
        // The number the row really received, so the balls can never be filed
        // under another game even if someone else wrote to `juegos` meanwhile.
        const int number = WholeNumber(m_qexe->lastInsertId(), "id_ju");

        for (const auto &[nro, bola] : draws) {
            Run(*m_qexe, QStringLiteral("INSERT INTO sorteos(id_ju,nro,bola) VALUES(:IJ,:NR,:BO)"),
                {{":IJ", number}, {":NR", nro}, {":BO", bola}});
        }
        Run(*m_qexe,
            QStringLiteral("INSERT INTO ventas(id_ju,serie,primero,ultimo) "
                           "SELECT :IJ,serie,primero,ultimo FROM partida_ventas"),
            {{":IJ", number}});
        InsertClaims(number, claims);
        clearDraw();
        forgetGameInProgress();
        m_qexe->finish();
        Commit(db);
        return number;
    } catch (...) {
        Abandon(db);
        throw;
    }
}

void GameStore::KeepGameInProgress(const GameSetUp &setUp)
{
    Writing([&] { keepGameInProgress(setUp); });
}

void GameStore::keepGameInProgress(const GameSetUp &setUp)
{
    // A game without a date is kept as such ("") and comes back without one.
    const QString fec = DateText(setUp.fe);
    EnsureOpen();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    m_qexe->finish();
    // The old row goes with the new one coming, or stays: never none, never two.
    Begin(db);
    try {
        forgetGameInProgress();
        Run(*m_qexe,
            QStringLiteral("INSERT INTO partida(id_ju,fec,vcar,cartones,trec,plin,pbin,pcaja,sincaja,"
                           "linea,zovev,caja,lgana) "
                           "VALUES(:IJ,:FE,:VC,:CA,:TR,:PL,:PB,:PK,:SC,:LI,:BI,:PC,0)"),
            {{":IJ", setUp.number},
             {":FE", fec},
             {":VC", setUp.price},
             {":CA", setUp.ca},
             {":TR", setUp.tr},
             {":PL", setUp.plin},
             {":PB", setUp.pbin},
             {":PK", setUp.pcaja},
             {":SC", setUp.houseOff ? 1 : 0},
             {":LI", setUp.li},
             {":BI", setUp.bi},
             {":PC", setUp.pc}});
        for (const CardRange &range : setUp.sale) {
            Run(*m_qexe,
                QStringLiteral("INSERT INTO partida_ventas(serie,primero,ultimo) VALUES(:SE,:PR,:UL)"),
                {{":SE", range.series}, {":PR", range.first}, {":UL", range.last}});
        }
        m_qexe->finish();
        Commit(db);
    } catch (...) {
        Abandon(db);
        throw;
    }
}

// The claims log's writes (their bodies are in claimlog.cpp).
qint64 GameStore::LogCheckedCard(const ClaimRecord &card)
{
    return Writing([&] {
        EnsureOpen();
        return insertClaim(card.game, card);
    });
}

void GameStore::RecordClaims(const ClaimRecords &claims)
{
    KeepConfirmedLine(0, claims);
}

void GameStore::KeepConfirmedLine(int gl, const ClaimRecords &claims)
{
    if (claims.isEmpty() && gl == 0)
        return;
    Writing([&] { keepClaims(gl, claims); });
}

void GameStore::SetAsideUnstoredClaims()
{
    Writing([this] { setAsideUnstoredClaims(); });
}

void GameStore::keepConfirmedLine(int gl)
{
    Run(*m_qexe, QStringLiteral("UPDATE partida SET lgana=:GL"), {{":GL", gl}});
}

void GameStore::ForgetGameInProgress()
{
    Writing([this] { forgetGameInProgress(); });
}

void GameStore::forgetGameInProgress()
{
    // A sale left without its game is harmless: the next game replaces it.
    Run(*m_qexe, QStringLiteral("DELETE FROM partida"), {});
    Run(*m_qexe, QStringLiteral("DELETE FROM partida_ventas"), {});
}

CardSale GameStore::ReadSale(const QString &sql, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    Run(*m_qexe, sql, values);
    CardSale sale;
    while (m_qexe->next()) {
        sale.append({WholeNumber(m_qexe->value(0), "serie"), WholeNumber(m_qexe->value(1), "primero"),
                     WholeNumber(m_qexe->value(2), "ultimo")});
    }
    if (m_qexe->lastError().isValid())
        throw EngineError(m_qexe->lastError());
    m_qexe->finish();
    return sale;
}

CardSale GameStore::SaleOfGame(int id_ju)
{
    return ReadSale(QStringLiteral("SELECT serie,primero,ultimo FROM ventas WHERE id_ju=:IJ ORDER BY rowid"),
                    {{":IJ", id_ju}});
}

int GameStore::AddSeries(const CardSeries &series)
{
    if (!series.created.isValid())
        throw StoreError(QStringLiteral("Fecha no válida"));
    return Writing([&] {
        // The row id is the series' number: one more than the largest.
        Run(*m_qexe,
            QStringLiteral("INSERT INTO series(fec,nombre,tiras,clave) VALUES(:FE,:NO,:TI,:CL)"),
            {{":FE", series.created.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
             {":NO", series.name},
             {":TI", series.strips},
             {":CL", series.key}});
        const int number = WholeNumber(m_qexe->lastInsertId(), "serie");
        m_qexe->finish();
        return number;
    });
}

void GameStore::RemoveSeries(int number)
{
    Transaction([&] {
        Run(*m_qexe, QStringLiteral("SELECT MIN(id_ju) FROM ventas WHERE serie=:SE"), {{":SE", number}});
        const QVariant game = m_qexe->next() ? m_qexe->value(0) : QVariant();
        m_qexe->finish();
        if (!game.isNull()) {
            throw StoreError(QStringLiteral("La serie %1 no se puede quitar: se vendieron cartones suyos en el juego %2.")
                                 .arg(number)
                                 .arg(game.toInt()));
        }
        Run(*m_qexe, QStringLiteral("SELECT COUNT(*) FROM partida_ventas WHERE serie=:SE"), {{":SE", number}});
        const int inProgress = m_qexe->next() ? m_qexe->value(0).toInt() : 0;
        m_qexe->finish();
        if (inProgress > 0) {
            throw StoreError(
                QStringLiteral("La serie %1 no se puede quitar: se vendieron cartones suyos para el juego en curso.")
                    .arg(number));
        }
        Run(*m_qexe, QStringLiteral("DELETE FROM series WHERE serie=:SE"), {{":SE", number}});
        m_qexe->finish();
    });
}

QList<CardSeries> GameStore::ReadSeries(const QString &sql,
                                        std::initializer_list<std::pair<const char *, QVariant>> values)
{
    Run(*m_qexe, sql, values);
    QList<CardSeries> found;
    while (m_qexe->next()) {
        CardSeries series;
        series.number = WholeNumber(m_qexe->value(0), "serie");
        series.created = QDateTime::fromString(m_qexe->value(1).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        series.name = m_qexe->value(2).toString();
        series.strips = WholeNumber(m_qexe->value(3), "tiras");
        series.key = m_qexe->value(4).toByteArray();
        found.append(series);
    }
    if (m_qexe->lastError().isValid())
        throw EngineError(m_qexe->lastError());
    m_qexe->finish();
    return found;
}

QList<CardSeries> GameStore::ListSeries()
{
    return ReadSeries(QStringLiteral("SELECT serie,fec,nombre,tiras,clave FROM series ORDER BY serie"), {});
}

std::optional<CardSeries> GameStore::FindSeries(int number)
{
    const QList<CardSeries> found =
        ReadSeries(QStringLiteral("SELECT serie,fec,nombre,tiras,clave FROM series WHERE serie=:SE"), {{":SE", number}});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

std::optional<InterruptedGame> GameStore::FindInterruptedGame()
{
    Run(*m_qexe, QStringLiteral("SELECT * FROM partida"), {});
    if (!m_qexe->next()) {
        if (m_qexe->lastError().isValid())
            throw EngineError(m_qexe->lastError());
        return std::nullopt;
    }
    const QSqlQuery &row = *m_qexe;
    InterruptedGame game;
    GameSetUp &s = game.setUp;
    s.number = WholeNumber(row.value(QStringLiteral("id_ju")), "id_ju");
    s.fe = QDate::fromString(row.value(QStringLiteral("fec")).toString(), QStringLiteral("yyyy-MM-dd"));
    s.price = row.value(QStringLiteral("vcar")).toDouble();
    s.ca = WholeNumber(row.value(QStringLiteral("cartones")), "cartones");
    s.tr = row.value(QStringLiteral("trec")).toDouble();
    s.plin = WholeNumber(row.value(QStringLiteral("plin")), "plin");
    s.pbin = WholeNumber(row.value(QStringLiteral("pbin")), "pbin");
    s.pcaja = WholeNumber(row.value(QStringLiteral("pcaja")), "pcaja");
    s.houseOff = WholeNumber(row.value(QStringLiteral("sincaja")), "sincaja") != 0;
    s.li = row.value(QStringLiteral("linea")).toDouble();
    s.bi = row.value(QStringLiteral("zovev")).toDouble();
    s.pc = row.value(QStringLiteral("caja")).toDouble();
    game.gl = WholeNumber(row.value(QStringLiteral("lgana")), "lgana");
    s.sale = ReadSale(QStringLiteral("SELECT serie,primero,ultimo FROM partida_ventas ORDER BY rowid"), {});

    Run(*m_qexe, QStringLiteral("SELECT bola FROM temp ORDER BY nro"), {});
    while (m_qexe->next())
        game.balls.append(WholeNumber(m_qexe->value(0), "bola"));
    if (m_qexe->lastError().isValid())
        throw EngineError(m_qexe->lastError());
    m_qexe->finish();
    // A game stopped before its first ball loses nothing: it is not offered.
    if (game.balls.isEmpty())
        return std::nullopt;
    return game;
}

QString GameStore::Setting(const QString &key, const QString &fallback)
{
    Run(*m_qexe, QStringLiteral("SELECT valor FROM ajustes WHERE clave=:K"), {{":K", key}});
    QString value = fallback;
    if (m_qexe->next()) {
        const QVariant kept = m_qexe->value(0);
        if (!kept.isNull())
            value = kept.toString();
    } else if (m_qexe->lastError().isValid()) {
        throw EngineError(m_qexe->lastError());
    }
    // A reading statement left open would hold a read lock on the file.
    m_qexe->finish();
    return value;
}

void GameStore::SetSetting(const QString &key, const QString &value)
{
    Writing([&] {
        Run(*m_qexe, QStringLiteral("INSERT OR REPLACE INTO ajustes(clave,valor) VALUES(:K,:V)"),
            {{":K", key}, {":V", value}});
    });
}

void GameStore::CopyInto(const QString &path)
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

CashReader &GameStore::Reader()
{
    EnsureOpen();
    if (!m_reader || m_reader->path() != m_databasePath)
        m_reader = std::make_unique<CashReader>(m_databasePath, &GameStore::WaitForLock, this);
    return *m_reader;
}

GameSearch GameStore::SearchGames(const QDate &from, const QDate &to, bool skipZeroHouseShare, int firstRows,
                                  FoundGames &games)
{
    const QString fd = CheckedDateText(from);
    const QString fh = CheckedDateText(to);
    CashReader &reader = Reader();
    try {
        GameSearch search = reader.Search(fd, fh, skipZeroHouseShare, firstRows, games);
        EndLockWait();
        return search;
    } catch (...) {
        EndLockWait();
        throw;
    }
}

void GameStore::ReadMoreGames(GameSearch &search, int rows, FoundGames &games)
{
    CashReader &reader = Reader();
    try {
        reader.ReadMore(search, rows, games);
        EndLockWait();
    } catch (...) {
        EndLockWait();
        throw;
    }
}

FoundGames GameStore::ListGames(const QDate &from, const QDate &to, bool skipZeroHouseShare)
{
    FoundGames games;
    SearchGames(from, to, skipZeroHouseShare, -1, games);
    return games;
}

} // namespace zq
