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

// The central store's one way in for a hall (assets/central/schema.sql): a
// whole game in one call, which is one transaction; with a null game it only
// checks the version and that the office registered the hall.
const QString StoreGame = QStringLiteral("SELECT guardar_juego(?, CAST(? AS jsonb))");

// The ways in for a session and for an adjustment of the bote, alike.
const QString StoreSession = QStringLiteral("SELECT guardar_sesion(?, CAST(? AS jsonb))");
const QString StoreAdjustment = QStringLiteral("SELECT guardar_bote(?, CAST(? AS jsonb))");

// What guardar_juego answers (guardar_sesion and guardar_bote alike): -2
// for a row that breaks a rule of the store, its reason left in the
// session's setting zq.rechazo.
constexpr int Stored = 1, AlreadyThere = 0, OtherGameThere = -1, RuleBroken = -2;
const QString RuleBrokenReason = QStringLiteral("SELECT current_setting('zq.rechazo', true)");

// The server's SQLSTATE for a function that does not exist, and for a
// privilege the role does not have.
const QString UndefinedFunction = QStringLiteral("42883");
const QString PermissionDenied = QStringLiteral("42501");
// guardar_juego's own, for a program of another version than the store's.
const QString OtherVersion = QStringLiteral("ZQ001");

} // namespace

// The statement of one connection, prepared once: the server plans it once
// and each game costs only its execution.
struct CentralSender::Statements
{
    explicit Statements(QSqlDatabase &db) : game(db), session(db), adjustment(db) {}
    QSqlQuery game;
    // Prepared the first time there is a row to send: a store of an older
    // version has no such function, and is told by guardar_juego first.
    QSqlQuery session, adjustment;
    bool rowsPrepared = false;
};

CentralSender::CentralSender(const QString &connectionName)
    : m_name(connectionName)
{
}

CentralSender::~CentralSender() = default;

void CentralSender::drop()
{
    m_statements.reset();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::database(m_name, false).close();
    m_conninfo.clear();
}

void CentralSender::close()
{
    drop();
    QSqlDatabase::removeDatabase(m_name);
}

QString CentralSender::open(const CentralBatch &batch)
{
    if (!QSqlDatabase::contains(m_name))
        QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.isValid())
        return QStringLiteral("falta el controlador PostgreSQL de Qt (paquete libqt6sql6-psql)");
    drop();
    db.setConnectOptions(batch.conninfo);
    if (!db.open()) {
        const QString why = ServerWords(db.lastError());
        db.close();
        return why;
    }
    m_statements = std::make_unique<Statements>(db);
    if (!m_statements->game.prepare(StoreGame)) {
        const QSqlError error = m_statements->game.lastError();
        drop();
        return explained(error);
    }
    m_conninfo = batch.conninfo;
    return QString();
}

QString CentralSender::explained(const QSqlError &error)
{
    const QString words = ServerWords(error);
    if (error.nativeErrorCode() == UndefinedFunction)
        return QStringLiteral("la base de datos no es una central de Zovev Quelva de la versión %1: %2")
            .arg(CentralStoreVersion)
            .arg(words);
    if (error.nativeErrorCode() == OtherVersion)
        return QStringLiteral("la central no es de la versión %1, la de este programa: la oficina la pone al día "
                              "(assets/central/upgrade-3-4.sql) y los juegos esperan en la sala hasta entonces: %2")
            .arg(CentralStoreVersion)
            .arg(words);
    if (error.nativeErrorCode() == PermissionDenied)
        return QStringLiteral("la central no reconoce este rol como el de una sala (la oficina no lo dio de alta, "
                              "o lo dio de baja): %1")
            .arg(words);
    return words;
}

bool CentralSender::answers(QSqlDatabase &db)
{
    QSqlQuery probe(db);
    return probe.exec(QStringLiteral("SELECT 1"));
}

QString CentralSender::brokenRule(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(RuleBrokenReason) || !query.next() || query.value(0).toString().isEmpty())
        return QStringLiteral("no cumple las reglas de la central");
    return query.value(0).toString();
}

CentralSender::Outcome CentralSender::call(QSqlDatabase &db, const QVariant &game, int &answer, QString &why)
{
    return call(db, m_statements->game, game, answer, why);
}

CentralSender::Outcome CentralSender::call(QSqlDatabase &db, QSqlQuery &query, const QVariant &value, int &answer,
                                          QString &why)
{
    query.addBindValue(CentralStoreVersion);
    query.addBindValue(value);
    if (!query.exec() || !query.next()) {
        const QSqlError error = query.lastError();
        query.finish();
        why = explained(error);
        // A statement refused by a server that still answers is the call's
        // fault; anything else is the connection's.
        return answers(db) ? Outcome::Refused : Outcome::Lost;
    }
    answer = query.value(0).toInt();
    query.finish();
    return Outcome::Sent;
}

QString CentralSender::ready(const CentralBatch &batch)
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    int answer = 0;
    QString why;
    // A connection left open since the last batch is checked first: the
    // server may have restarted since, and a new one is made at once.
    if (m_statements && db.isOpen() && m_conninfo == batch.conninfo) {
        if (call(db, QVariant(QMetaType(QMetaType::QString)), answer, why) != Outcome::Lost) {
            if (why.isEmpty())
                return QString();
            drop();
            return why;
        }
    }
    why = open(batch);
    if (!why.isEmpty())
        return why;
    db = QSqlDatabase::database(m_name, false);
    call(db, QVariant(QMetaType(QMetaType::QString)), answer, why);
    if (!why.isEmpty())
        drop();
    return why;
}

bool CentralSender::sendRows(const CentralBatch &batch, QString &lost)
{
    if (batch.sessions.isEmpty() && batch.adjustments.isEmpty())
        return true;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    QStringList refusals;
    if (!m_statements->rowsPrepared) {
        if (!m_statements->session.prepare(StoreSession) || !m_statements->adjustment.prepare(StoreAdjustment)) {
            const QSqlError error = m_statements->session.lastError().isValid() ? m_statements->session.lastError()
                                                                                : m_statements->adjustment.lastError();
            emit rowsAnswered({}, {}, {explained(error)});
            return true;
        }
        m_statements->rowsPrepared = true;
    }
    QSet<qint64> confirmed[2];
    const QVector<CentralRow> *rows[2] = {&batch.sessions, &batch.adjustments};
    QSqlQuery *queries[2] = {&m_statements->session, &m_statements->adjustment};
    for (int kind = 0; kind < 2; ++kind) {
        for (const CentralRow &row : *rows[kind]) {
            int answer = 0;
            QString why;
            const Outcome outcome = call(db, *queries[kind], QString::fromUtf8(CentralRowJson(batch.origen, row)), answer, why);
            if (outcome == Outcome::Lost) {
                lost = why;
                emit rowsAnswered(confirmed[0], confirmed[1], refusals);
                return false;
            }
            const QString what = kind == 0 ? QStringLiteral("sesión %1").arg(row.key)
                                           : QStringLiteral("ajuste del bote %1").arg(row.key);
            if (outcome == Outcome::Sent && (answer == Stored || answer == AlreadyThere))
                confirmed[kind] << row.key;
            else if (outcome == Outcome::Sent && answer == RuleBroken)
                refusals << QStringLiteral("%1: la central %2 rechazó: %3")
                                .arg(what, kind == 0 ? QStringLiteral("la") : QStringLiteral("lo"), brokenRule(db));
            else if (outcome == Outcome::Sent)
                refusals << what + (kind == 0 ? QStringLiteral(": la central ya tiene otra sesión con ese número")
                                              : QStringLiteral(": la central ya tiene otro ajuste con ese número"));
            else
                refusals << QStringLiteral("%1: %2").arg(what, why);
        }
    }
    emit rowsAnswered(confirmed[0], confirmed[1], refusals);
    return true;
}

CentralSender::Outcome CentralSender::sendGame(const QString &origen, const CentralGame &game, QString &why)
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    int answer = 0;
    const Outcome outcome = call(db, QString::fromUtf8(CentralGameJson(origen, game)), answer, why);
    if (outcome != Outcome::Sent)
        return outcome;
    if (answer == Stored || answer == AlreadyThere)
        return Outcome::Sent;
    // A different game under the number (a store put back from an old copy)
    // must not pass as sent; the server logged the copy it refused.
    // A game that breaks a rule of the store is never taken either; the
    // office finds the copy it refused in its log.
    why = answer == OtherGameThere ? QStringLiteral("la central ya tiene otro juego con el número %1").arg(game.id_ju)
          : answer == RuleBroken   ? QStringLiteral("la central lo rechazó: %1").arg(brokenRule(db))
                                   : QStringLiteral("la central respondió %1 al juego %2").arg(answer).arg(game.id_ju);
    return Outcome::Refused;
}

void CentralSender::flushConfirmed(bool now)
{
    if (m_confirmed.isEmpty() || (!now && m_sinceFlush.isValid() && m_sinceFlush.elapsed() < FlushMs))
        return;
    emit confirmed(m_confirmed);
    m_confirmed.clear();
    m_sinceFlush.restart();
}

void CentralSender::send(const CentralBatch &batch)
{
    const QString why = ready(batch);
    if (!why.isEmpty()) {
        drop();
        emit finished(why);
        return;
    }
    QString lost;
    if (!sendRows(batch, lost)) {
        // Sent again with the next round; the games wait for it too.
        drop();
        emit finished(lost);
        return;
    }
    m_sinceFlush.restart();
    for (const CentralGame &game : batch.games) {
        if (m_stop)
            break;
        QString refusal;
        Outcome outcome = sendGame(batch.origen, game, refusal);
        if (outcome == Outcome::Lost) {
            // The connection broke (a server restarted under it): a new one
            // at once, and the game once more. The game is either committed
            // or not at all, so sending it again is safe.
            flushConfirmed(true);
            drop();
            const QString again = ready(batch);
            if (again.isEmpty()) {
                refusal.clear();
                outcome = sendGame(batch.origen, game, refusal);
            } else {
                refusal = again;
            }
        }
        switch (outcome) {
        case Outcome::Sent:
            m_confirmed << game.id_ju;
            flushConfirmed(false);
            break;
        case Outcome::Refused:
            flushConfirmed(true);
            emit refused(game.id_ju, refusal);
            break;
        case Outcome::Lost:
            flushConfirmed(true);
            drop();
            emit finished(refusal);
            return;
        }
    }
    flushConfirmed(true);
    emit finished(QString());
}

} // namespace zq
