#include "central/sender.h"

#include "central/connection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace zq {

namespace {

// How often committed games are reported back: the hall's store records
// each report in one transaction of its own.
const qint64 FlushMs = 200;

QString Placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// A game, its balls and its attached rows in one statement, which is one
// transaction of its own: one round trip to the server per game. Each row
// is inserted only when the game's row is (the CTE `g` is empty for a game
// already there); the statement returns how many games it added, 1 or 0.
QString GameInsert()
{
    QString sql = QStringLiteral("WITH g AS (INSERT INTO juegos(sala, id_ju, %1) VALUES(CAST(? AS uuid), %2) "
                                 "ON CONFLICT DO NOTHING RETURNING sala, id_ju, fec), "
                                 "b AS (INSERT INTO sorteos(sala, id_ju, fec, nro, bola) "
                                 "SELECT g.sala, g.id_ju, g.fec, u.nro, u.bola FROM g, "
                                 "unnest(CAST(? AS smallint[]), CAST(? AS smallint[])) AS u(nro, bola) "
                                 "ON CONFLICT DO NOTHING)")
                      .arg(GameColumns().join(QStringLiteral(", ")), Placeholders(int(GameColumns().size()) + 1));
    for (size_t t = 0; t < AttachedTables().size(); ++t) {
        const AttachedTable &table = AttachedTables()[t];
        QStringList arrays, names;
        for (int c = 0; c < table.columns.size(); ++c) {
            arrays << QStringLiteral("CAST(? AS %1[])").arg(table.types.at(c));
            names << QStringLiteral("c%1").arg(c);
        }
        sql += QStringLiteral(", a%1 AS (INSERT INTO %2(sala, id_ju, nro, %3) SELECT g.sala, g.id_ju, u.nro, u.%4 FROM g, "
                              "unnest(%5) WITH ORDINALITY AS u(%6, nro) ON CONFLICT DO NOTHING)")
                   .arg(int(t))
                   .arg(table.table, table.columns.join(QStringLiteral(", ")), names.join(QStringLiteral(", u.")),
                        arrays.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")));
    }
    return sql + QStringLiteral(" SELECT count(*) FROM g");
}

// The game already on the server is this one: same date, same values, same
// number of balls. Amounts are compared as the server keeps them, to the cent.
QString SameGame()
{
    return QStringLiteral(
        "SELECT 1 FROM juegos j WHERE j.sala = CAST(? AS uuid) AND j.id_ju = ? "
        "AND j.fec = CAST(? AS date) "
        "AND j.cartones IS NOT DISTINCT FROM CAST(? AS integer) "
        "AND j.bolas IS NOT DISTINCT FROM CAST(? AS integer) "
        "AND j.linea IS NOT DISTINCT FROM CAST(? AS numeric(12,2)) "
        "AND j.zovev IS NOT DISTINCT FROM CAST(? AS numeric(12,2)) "
        "AND j.caja IS NOT DISTINCT FROM CAST(? AS numeric(12,2)) "
        "AND j.trec IS NOT DISTINCT FROM CAST(? AS numeric(12,2)) "
        "AND j.lgana IS NOT DISTINCT FROM CAST(? AS integer) "
        "AND j.bgana IS NOT DISTINCT FROM CAST(? AS integer) "
        "AND (SELECT count(*) FROM sorteos s WHERE s.sala = j.sala AND s.id_ju = j.id_ju AND s.fec = j.fec) = ?");
}

// The hall, the game's number and its row, in the order both statements take them.
void BindGameRow(QSqlQuery &query, const QString &sala, const CentralGame &game)
{
    query.addBindValue(sala);
    query.addBindValue(game.id_ju);
    for (const QVariant &value : game.values)
        query.addBindValue(value);
}

} // namespace

// The statements of one connection, prepared once: the server plans them
// once and each game costs only their execution.
struct CentralSender::Statements
{
    explicit Statements(QSqlDatabase &db)
        : game(db), same(db)
    {
    }
    QString prepare()
    {
        if (!game.prepare(GameInsert()))
            return ServerWords(game.lastError());
        if (!same.prepare(SameGame()))
            return ServerWords(same.lastError());
        return QString();
    }
    QSqlQuery game, same;
};

CentralSender::CentralSender(const QString &connectionName)
    : m_name(connectionName)
{
}

CentralSender::~CentralSender() = default;

void CentralSender::Drop()
{
    m_statements.reset();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::database(m_name, false).close();
    m_conninfo.clear();
    m_registered.clear();
}

void CentralSender::Close()
{
    Drop();
    QSqlDatabase::removeDatabase(m_name);
}

QString CentralSender::Connect(const CentralBatch &batch)
{
    if (!QSqlDatabase::contains(m_name))
        QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.isValid())
        return QStringLiteral("falta el controlador PostgreSQL de Qt (paquete libqt6sql6-psql)");
    if (db.isOpen() && m_conninfo == batch.conninfo)
        return QString();
    Drop();
    db.setConnectOptions(batch.conninfo);
    if (!db.open()) {
        const QString why = ServerWords(db.lastError());
        db.close();
        return why;
    }
    QSqlQuery version(db);
    if (!version.exec(QStringLiteral("SELECT version FROM esquema")) || !version.next()) {
        const QString why = QStringLiteral("la base de datos no es una central de Zovev Quelva: %1")
                                .arg(ServerWords(version.lastError()));
        version.finish();
        db.close();
        return why;
    }
    if (version.value(0).toInt() != CentralStoreVersion) {
        const QString why = QStringLiteral("la central es de la versión %1 y este programa escribe en la %2")
                                .arg(version.value(0).toInt())
                                .arg(CentralStoreVersion);
        version.finish();
        db.close();
        return why;
    }
    version.finish();
    m_statements = std::make_unique<Statements>(db);
    const QString why = m_statements->prepare();
    if (!why.isEmpty()) {
        Drop();
        return why;
    }
    m_conninfo = batch.conninfo;
    return QString();
}

// The hall's row, made under the role the hall connects with; its name kept
// up to date. Another role's hall of the same identity is refused.
QString CentralSender::Register(QSqlDatabase &db, const CentralBatch &batch)
{
    const QString key = batch.sala + QLatin1Char('\n') + batch.nombre;
    if (m_registered == key)
        return QString();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT nombre FROM salas WHERE sala = CAST(? AS uuid)"));
    query.addBindValue(batch.sala);
    if (!query.exec())
        return ServerWords(query.lastError());
    if (!query.next()) {
        query.finish();
        query.prepare(QStringLiteral("INSERT INTO salas(sala, nombre) VALUES(CAST(? AS uuid), ?)"));
        query.addBindValue(batch.sala);
        query.addBindValue(batch.nombre);
        if (!query.exec())
            return QStringLiteral("la central no acepta la sala %1: %2").arg(batch.sala, ServerWords(query.lastError()));
    } else if (query.value(0).toString() != batch.nombre) {
        query.finish();
        query.prepare(QStringLiteral("UPDATE salas SET nombre = ? WHERE sala = CAST(? AS uuid)"));
        query.addBindValue(batch.nombre);
        query.addBindValue(batch.sala);
        if (!query.exec())
            return ServerWords(query.lastError());
    }
    m_registered = key;
    return QString();
}

CentralSender::Outcome CentralSender::SendGame(QSqlDatabase &db, const QString &sala, const CentralGame &game,
                                               QString &why)
{
    Statements &s = *m_statements;
    const auto failed = [&](const QSqlError &error) {
        why = ServerWords(error);
        // A statement refused by a server that still answers is this game's
        // fault; anything else is the connection's.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT 1")))
            return Outcome::Lost;
        return Outcome::Refused;
    };
    BindGameRow(s.game, sala, game);
    s.game.addBindValue(game.nros);
    s.game.addBindValue(game.bolas);
    for (size_t t = 0; t < AttachedTables().size(); ++t) {
        const QVector<QVariantList> &rows = game.attached.value(int(t));
        for (int c = 0; c < AttachedTables()[t].columns.size(); ++c) {
            QVariantList column;
            for (const QVariantList &row : rows)
                column << row.value(c);
            s.game.addBindValue(PgArray(column));
        }
    }
    if (!s.game.exec())
        return failed(s.game.lastError());
    const bool inserted = s.game.next() && s.game.value(0).toInt() == 1;
    s.game.finish();
    if (inserted)
        return Outcome::Sent;

    // Sent before, its confirmation lost: the same game changes nothing.
    // A different game under the number (a store put back from an old copy)
    // must not pass as sent.
    BindGameRow(s.same, sala, game);
    s.same.addBindValue(game.ballCount);
    if (!s.same.exec())
        return failed(s.same.lastError());
    const bool same = s.same.next();
    s.same.finish();
    if (!same) {
        why = QStringLiteral("la central ya tiene otro juego con el número %1").arg(game.id_ju);
        return Outcome::Refused;
    }
    return Outcome::Sent;
}

void CentralSender::FlushConfirmed(bool now)
{
    if (m_confirmed.isEmpty() || (!now && m_sinceFlush.isValid() && m_sinceFlush.elapsed() < FlushMs))
        return;
    emit Confirmed(m_confirmed);
    m_confirmed.clear();
    m_sinceFlush.restart();
}

void CentralSender::Send(const CentralBatch &batch)
{
    QString why = Connect(batch);
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (why.isEmpty())
        why = Register(db, batch);
    if (!why.isEmpty()) {
        Drop();
        emit Finished(why);
        return;
    }
    m_sinceFlush.restart();
    for (const CentralGame &game : batch.games) {
        if (m_stop)
            break;
        QString refusal;
        switch (SendGame(db, batch.sala, game, refusal)) {
        case Outcome::Sent:
            m_confirmed << game.id_ju;
            FlushConfirmed(false);
            break;
        case Outcome::Refused:
            FlushConfirmed(true);
            emit Refused(game.id_ju, refusal);
            break;
        case Outcome::Lost:
            FlushConfirmed(true);
            Drop();
            emit Finished(refusal);
            return;
        }
    }
    FlushConfirmed(true);
    emit Finished(QString());
}

} // namespace zq
