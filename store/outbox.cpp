#include "store/outbox.h"

#include "store/connection.h"
#include "store/settingsstore.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <functional>

namespace zq {

const QStringList &GameColumns()
{
    static const QStringList columns{
        QStringLiteral("fec"),   QStringLiteral("cartones"), QStringLiteral("bolas"),
        QStringLiteral("linea"), QStringLiteral("zovev"),    QStringLiteral("caja"),
        QStringLiteral("trec"),  QStringLiteral("lgana"),    QStringLiteral("bgana")};
    return columns;
}

const QStringList &EveningColumns()
{
    static const QStringList columns{QStringLiteral("sesion"), QStringLiteral("nombre"), QStringLiteral("inicio"),
                                     QStringLiteral("fin")};
    return columns;
}

const QStringList &BoteColumns()
{
    static const QStringList columns{QStringLiteral("id"), QStringLiteral("momento"), QStringLiteral("tipo"),
                                     QStringLiteral("importe"), QStringLiteral("motivo")};
    return columns;
}

const std::vector<AttachedTable> &AttachedTables()
{
    // The claims of a game and the cards sold for it. Another table that
    // belongs to a game is one more entry here and its table in
    // assets/central/schema.sql.
    static const std::vector<AttachedTable> tables{
        {QStringLiteral("reclamos"),
         {QStringLiteral("tipo"), QStringLiteral("bolas"), QStringLiteral("momento"), QStringLiteral("serie"),
          QStringLiteral("carton"), QStringLiteral("veredicto"), QStringLiteral("respuesta")},
         {QStringLiteral("importe"), QStringLiteral("tecleado"), QStringLiteral("pagado")}},
        {QStringLiteral("ventas"), {QStringLiteral("serie"), QStringLiteral("primero"), QStringLiteral("ultimo")}},
    };
    return tables;
}

QString HallIdentity(SettingsStore &settings)
{
    const QString kept = settings.value(HallIdKey);
    if (!QUuid::fromString(kept).isNull())
        return kept;
    // Nothing can have been sent under a value that is not a UUID: the
    // central store takes none, so a new one loses nothing.
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces);
    settings.setValue(HallIdKey, made);
    return made;
}

namespace {

QSqlDatabase OpenDatabase(StoreConnection &store)
{
    QSqlDatabase db = store.database();
    if (!db.isOpen())
        throw StoreError(QStringLiteral("La Base de Datos no está abierta"));
    return db;
}

// Every statement goes through the store, which ends its lock wait.
void Exec(StoreConnection &store, QSqlQuery &query, const QString &sql, const QVariantList &values = {})
{
    store.statement(query, sql, values);
}

const QString NotConfirmed = QStringLiteral("NOT EXISTS (SELECT 1 FROM enviados e WHERE e.id_ju = j.id_ju)");

// Rows of (id_ju, then `columns` values) handed to the game of `at` they
// belong to (by its place); rows of other games are passed over.
void ReadRowsOfGames(QSqlQuery &query, int columns, const QHash<int, int> &at,
                     const std::function<void(int place, const QVariantList &row)> &take)
{
    while (query.next()) {
        const auto found = at.constFind(query.value(0).toInt());
        if (found == at.cend())
            continue;
        QVariantList row;
        for (int c = 0; c < columns; ++c)
            row << query.value(c + 1);
        take(*found, row);
    }
    if (query.lastError().isValid())
        throw EngineError(query.lastError());
}

bool HasTable(StoreConnection &store, QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    Exec(store, query, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"), {table});
    return query.next();
}

} // namespace

Outbox::Outbox(StoreConnection &connection)
    : m_store(connection)
{
}

int Outbox::pendingCount()
{
    QSqlDatabase db = OpenDatabase(m_store);
    QSqlQuery query(db);
    Exec(m_store, query, QStringLiteral("SELECT COUNT(*) FROM juegos j WHERE ") + NotConfirmed);
    if (!query.next())
        throw EngineError(query.lastError());
    return query.value(0).toInt();
}

QVector<CentralGame> Outbox::nextPending(int after, int limit)
{
    QSqlDatabase db = OpenDatabase(m_store);
    QVector<CentralGame> games;
    QHash<int, int> at; // game number -> its place in `games`
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        Exec(m_store, query,
             QStringLiteral("SELECT id_ju, %1 FROM juegos j WHERE id_ju > ? AND %2 ORDER BY id_ju LIMIT ?")
                 .arg((GameColumns() + EveningColumns()).join(QStringLiteral(", ")), NotConfirmed),
             {after, limit});
        while (query.next()) {
            CentralGame game;
            game.id_ju = query.value(0).toInt();
            for (int c = 0; c < GameColumns().size(); ++c)
                game.values << query.value(c + 1);
            for (int c = 0; c < EveningColumns().size(); ++c)
                game.evening << query.value(int(GameColumns().size()) + c + 1);
            game.attached.resize(int(AttachedTables().size()));
            at.insert(game.id_ju, int(games.size()));
            games << game;
        }
        if (query.lastError().isValid())
            throw EngineError(query.lastError());
    }
    if (games.isEmpty())
        return games;
    const QVariantList range{games.first().id_ju, games.last().id_ju};

    QVector<QVariantList> nros(games.size()), bolas(games.size());
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        Exec(m_store, query, QStringLiteral("SELECT id_ju, nro, bola FROM sorteos WHERE id_ju BETWEEN ? AND ? ORDER BY id_ju, nro"),
             range);
        while (query.next()) {
            const auto found = at.constFind(query.value(0).toInt());
            if (found == at.cend())
                continue; // a game confirmed already
            // A value that is not a whole number is sent as it is stored: the
            // central store refuses the game, and it stays pending with the reason.
            nros[*found] << query.value(1);
            bolas[*found] << query.value(2);
        }
        if (query.lastError().isValid())
            throw EngineError(query.lastError());
    }
    for (int i = 0; i < games.size(); ++i) {
        games[i].nros = nros[i];
        games[i].bolas = bolas[i];
    }

    for (size_t t = 0; t < AttachedTables().size(); ++t) {
        const AttachedTable &table = AttachedTables()[t];
        if (!HasTable(m_store, db, table.table))
            continue;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        const QStringList columns = table.columns + table.optional;
        Exec(m_store, query, QStringLiteral("SELECT id_ju, %1 FROM %2 WHERE id_ju BETWEEN ? AND ? ORDER BY id_ju, rowid")
                        .arg(columns.join(QStringLiteral(", ")), table.table),
             range);
        ReadRowsOfGames(query, int(columns.size()), at,
                        [&](int place, const QVariantList &row) { games[place].attached[int(t)] << row; });
    }

    // The game's own bote rows, written with it: its contribution and payout.
    // An adjustment is sent on its own (pendingRows), as it may come later.
    if (HasTable(m_store, db, QStringLiteral("bote_movimientos"))) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        Exec(m_store, query,
             QStringLiteral("SELECT id_ju, %1 FROM bote_movimientos WHERE id_ju BETWEEN ? AND ? "
                            "AND tipo IN ('APORTE', 'PAGO') ORDER BY id_ju, id")
                 .arg(BoteColumns().join(QStringLiteral(", "))),
             range);
        ReadRowsOfGames(query, int(BoteColumns().size()), at,
                        [&](int place, const QVariantList &row) { games[place].bote << row; });
    }
    return games;
}

namespace {

// Where the sending of rows that belong to no game has reached, kept in the
// hall's settings: the last session confirmed closed (those before it closed
// before it), and the last adjustment of the bote confirmed with every one
// before it.
const QString SessionsSentKey = QStringLiteral("central.sesiones");
const QString AdjustmentsSentKey = QStringLiteral("central.bote");

QVector<CentralRow> ReadRows(StoreConnection &store, QSqlDatabase &db, const QString &sql, qint64 after)
{
    QVector<CentralRow> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    Exec(store, query, sql, {after});
    while (query.next()) {
        CentralRow row;
        row.key = query.value(0).toLongLong();
        const QSqlRecord record = query.record();
        for (int c = 0; c < record.count(); ++c)
            row.values.insert(record.fieldName(c), query.value(c));
        rows << row;
    }
    if (query.lastError().isValid())
        throw EngineError(query.lastError());
    return rows;
}

} // namespace

void Outbox::pendingRows(SettingsStore &settings, QVector<CentralRow> &sessions, QVector<CentralRow> &adjustments)
{
    QSqlDatabase db = OpenDatabase(m_store);
    sessions.clear();
    adjustments.clear();
    if (HasTable(m_store, db, QStringLiteral("sesiones"))) {
        sessions = ReadRows(m_store, db,
                            QStringLiteral("SELECT sesion, abierta, cerrada, operador FROM sesiones "
                                           "WHERE sesion > ? ORDER BY sesion"),
                            settings.value(SessionsSentKey).toLongLong());
        for (CentralRow &row : sessions)
            row.closed = !row.values.value(QStringLiteral("cerrada")).isNull();
    }
    if (HasTable(m_store, db, QStringLiteral("bote_movimientos")))
        adjustments = ReadRows(m_store, db,
                               QStringLiteral("SELECT id, momento, id_ju, tipo, importe, motivo FROM bote_movimientos "
                                              "WHERE tipo = 'AJUSTE' AND id > ? ORDER BY id"),
                               settings.value(AdjustmentsSentKey).toLongLong());
}

void Outbox::recordRows(SettingsStore &settings, const QVector<CentralRow> &sent, const QSet<qint64> &confirmed,
                        bool sessions)
{
    // The mark moves over the rows confirmed in order, up to the first one
    // that was not (or, for sessions, one still open): that one and those
    // after it are sent again next time, which changes nothing on the server.
    qint64 mark = -1;
    for (const CentralRow &row : sent) {
        if (!confirmed.contains(row.key) || !row.closed)
            break;
        mark = row.key;
    }
    if (mark >= 0)
        settings.setValue(sessions ? SessionsSentKey : AdjustmentsSentKey, QString::number(mark));
}

void Outbox::recordConfirmed(const QList<int> &ids, const QDateTime &when)
{
    if (ids.isEmpty())
        return;
    OpenDatabase(m_store);
    const QString moment = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // One transaction through the store's write path.
    m_store.transaction([&] {
        QSqlQuery query(m_store.database());
        for (int id : ids)
            Exec(m_store, query, QStringLiteral("INSERT OR IGNORE INTO enviados(id_ju, momento) VALUES(?, ?)"), {id, moment});
        query.finish();
    });
}

} // namespace zq
