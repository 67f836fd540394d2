#include "store/storeschema.h"
#include "store/gamestore.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <sqlite3.h>

namespace zq {

namespace {

// What each version of the store adds to the one before it: entry N brings a
// store from version N to N + 1. assets/db/schema.sql describes the result
// of all of them together, and must be changed with them.
const char *const Upgrades[] = {
    // 1: the set-up and the confirmed line of the game in progress, so that a
    // game lost to a power cut can be taken up again.
    "CREATE TABLE partida (\n"
    "  id_ju    INTEGER,\n"
    "  fec      TEXT,\n"
    "  vcar     REAL,\n"
    "  cartones INTEGER,\n"
    "  trec     REAL,\n"
    "  plin     INTEGER,\n"
    "  pbin     INTEGER,\n"
    "  pcaja    INTEGER,\n"
    "  sincaja  INTEGER,\n"
    "  linea    REAL,\n"
    "  zovev    REAL,\n"
    "  caja     REAL,\n"
    "  lgana    INTEGER\n"
    ")",
    // 2: the hall's own card series (never their cards: they are made again
    // from the key), the cards sold for each stored game and for the game in
    // progress.
    "CREATE TABLE series (\n"
    "  serie  INTEGER PRIMARY KEY,\n"
    "  fec    TEXT,\n"
    "  nombre TEXT,\n"
    "  tiras  INTEGER,\n"
    "  clave  BLOB\n"
    ");\n"
    "CREATE TABLE ventas (\n"
    "  id_ju   INTEGER,\n"
    "  serie   INTEGER,\n"
    "  primero INTEGER,\n"
    "  ultimo  INTEGER\n"
    ");\n"
    "CREATE TABLE partida_ventas (\n"
    "  serie   INTEGER,\n"
    "  primero INTEGER,\n"
    "  ultimo  INTEGER\n"
    ");\n"
    "CREATE INDEX ventas_id_ju ON ventas(id_ju)",
    // 3: the hall's settings, one value per key, kept with the games so that
    // every copy of the store carries them.
    "CREATE TABLE ajustes (\n"
    "  clave TEXT PRIMARY KEY,\n"
    "  valor TEXT\n"
    ")",
    // 4: the claims log.
    "CREATE TABLE reclamos (\n"
    "  id_ju     INTEGER,\n"
    "  tipo      TEXT,\n"
    "  bolas     INTEGER,\n"
    "  momento   TEXT,\n"
    "  serie     INTEGER,\n"
    "  carton    INTEGER,\n"
    "  veredicto TEXT,\n"
    "  respuesta TEXT\n"
    ");\n"
    "CREATE INDEX reclamos_id_ju ON reclamos(id_ju)",
    // 5: the games the central store has confirmed.
    "CREATE TABLE enviados (\n"
    "  id_ju    INTEGER PRIMARY KEY,\n"
    "  momento  TEXT\n"
    ")",
    // 6: each card of a claim is logged when it is checked, with the text as
    // typed, and whether it was paid once the claim is answered. Older rows
    // keep both null.
    "ALTER TABLE reclamos ADD COLUMN tecleado TEXT;\n"
    "ALTER TABLE reclamos ADD COLUMN pagado TEXT",
    // 7: the evening: the programme, the sessions, the bote's ledger (never
    // changed in place) and the incidents of the acta; each game's session,
    // name and hours, each paid card's share. Older rows keep them null.
    "CREATE TABLE programa (\n"
    "  orden   INTEGER PRIMARY KEY,\n"
    "  nombre  TEXT NOT NULL,\n"
    "  precio  REAL,\n"
    "  reparto TEXT CHECK (reparto IN ('PORCENTAJE', 'FIJO')),\n"
    "  plin    INTEGER,\n"
    "  pbin    INTEGER,\n"
    "  pcaja   INTEGER,\n"
    "  linea   REAL,\n"
    "  zovev   REAL,\n"
    "  bote    TEXT CHECK (bote IN ('SI', 'NO'))\n"
    ");\n"
    "CREATE TABLE sesiones (\n"
    "  sesion   INTEGER PRIMARY KEY,\n"
    "  abierta  TEXT,\n"
    "  cerrada  TEXT,\n"
    "  operador TEXT\n"
    ");\n"
    "CREATE TABLE bote_movimientos (\n"
    "  id      INTEGER PRIMARY KEY,\n"
    "  momento TEXT,\n"
    "  id_ju   INTEGER,\n"
    "  tipo    TEXT,\n"
    "  importe REAL,\n"
    "  motivo  TEXT\n"
    ");\n"
    "CREATE TRIGGER bote_movimientos_sin_cambios BEFORE UPDATE ON bote_movimientos\n"
    "BEGIN\n"
    "  SELECT RAISE(ABORT, 'Los movimientos del bote no se cambian: una corrección es un AJUSTE con su motivo');\n"
    "END;\n"
    "CREATE TRIGGER bote_movimientos_sin_borrar BEFORE DELETE ON bote_movimientos\n"
    "BEGIN\n"
    "  SELECT RAISE(ABORT, 'Los movimientos del bote no se borran: una corrección es un AJUSTE con su motivo');\n"
    "END;\n"
    "CREATE INDEX bote_movimientos_id_ju ON bote_movimientos(id_ju);\n"
    "CREATE INDEX bote_movimientos_tipo ON bote_movimientos(tipo, importe);\n"
    "CREATE TABLE incidencias (\n"
    "  id      INTEGER PRIMARY KEY,\n"
    "  momento TEXT,\n"
    "  sesion  INTEGER,\n"
    "  id_ju   INTEGER,\n"
    "  tipo    TEXT,\n"
    "  detalle TEXT\n"
    ");\n"
    "CREATE INDEX incidencias_sesion ON incidencias(sesion);\n"
    "ALTER TABLE juegos ADD COLUMN sesion INTEGER;\n"
    "ALTER TABLE juegos ADD COLUMN nombre TEXT;\n"
    "ALTER TABLE juegos ADD COLUMN inicio TEXT;\n"
    "ALTER TABLE juegos ADD COLUMN fin TEXT;\n"
    "CREATE INDEX juegos_sesion ON juegos(sesion);\n"
    "ALTER TABLE partida ADD COLUMN sesion INTEGER;\n"
    "ALTER TABLE partida ADD COLUMN nombre TEXT;\n"
    "ALTER TABLE partida ADD COLUMN inicio TEXT;\n"
    "ALTER TABLE partida ADD COLUMN bote TEXT;\n"
    "ALTER TABLE reclamos ADD COLUMN importe REAL",
    // 7 -> 8: the cash report's count and total read this index alone, not
    // each game's page.
    "CREATE INDEX juegos_fec_caja ON juegos(fec, caja)",
};
static_assert(std::size(Upgrades) == CurrentStoreVersion, "one upgrade per version");

QString NewStoreScript()
{
    QFile file(QStringLiteral(":/store/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("No se encontró la descripción de la Base de Datos"));
    return QString::fromUtf8(file.readAll());
}

int FirstNumber(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql) || !query.next())
        throw StoreError(query.lastError().text());
    const int number = query.value(0).toInt();
    query.finish();
    return number;
}

bool HasNoTables(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    return FirstNumber(query, QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) == 0;
}

void Upgrade(const QSqlDatabase &db, int from)
{
    QString error;
    if (from == 0 && HasNoTables(db)) {
        // A file that was never a store (the plain open of a missing file
        // makes one): it becomes a new store, version included.
        error = RunSqlScript(db, NewStoreScript());
    } else {
        QStringList steps;
        for (int version = from; version < CurrentStoreVersion; ++version)
            steps << QString::fromUtf8(Upgrades[version]);
        steps << QStringLiteral("PRAGMA user_version = %1").arg(CurrentStoreVersion);
        error = RunSqlScript(db, steps.join(QLatin1Char(';')));
    }
    if (!error.isEmpty())
        throw StoreError(error);
}

} // namespace

int StoreVersion(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    return FirstNumber(query, QStringLiteral("PRAGMA user_version"));
}

void BringUpToDate(const QSqlDatabase &db)
{
    if (StoreVersion(db) >= CurrentStoreVersion)
        return;
    // The handle is shared with the caller's connection: a copy is needed
    // only because transaction() is not a const member.
    QSqlDatabase connection = db;
    // A store half brought up to date would be neither version: one transaction.
    if (!connection.transaction())
        throw StoreError(connection.lastError().text());
    try {
        // Read again inside the transaction, in case another program did it meanwhile.
        const int version = StoreVersion(connection);
        if (version < CurrentStoreVersion)
            Upgrade(connection, version);
        if (!connection.commit())
            throw StoreError(connection.lastError().text());
    } catch (...) {
        connection.rollback();
        throw;
    }
}

QString RunSqlScript(const QSqlDatabase &db, const QString &script)
{
    // Comment lines go first: a comment may hold a ";" of its own.
    QStringList lines;
    for (const QString &line : script.split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--")))
            lines << line;
    QSqlQuery query(db);
    // A trigger's body holds statements ending in ";" of its own: the pieces
    // between two ";" are put together until the engine reads a whole statement.
    QString statement;
    for (const QString &piece : lines.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
        statement += piece + QLatin1Char(';');
        if (!sqlite3_complete(statement.toUtf8().constData()))
            continue;
        const QString whole = statement.trimmed();
        statement.clear();
        if (whole != QLatin1String(";") && !query.exec(whole))
            return whole + QStringLiteral(": ") + query.lastError().text();
    }
    if (!statement.trimmed().isEmpty() && statement.trimmed() != QLatin1String(";") && !query.exec(statement))
        return statement.trimmed() + QStringLiteral(": ") + query.lastError().text();
    return QString();
}

} // namespace zq
