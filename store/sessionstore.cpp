#include "store/sessionstore.h"

#include "evening/storedmoney.h"
#include "game/money.h"
#include "store/connection.h"
#include "store/gamearchive.h"
#include "store/incidentlog.h"

#include <QSqlError>

namespace zq {

namespace {

const QString Columns = QStringLiteral("SELECT sesion,abierta,cerrada,operador FROM sesiones ");

QString MomentText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// What the hall needs to find a game stored in no session and reconcile it:
// "El juego 5 del 15/12/2026 21:02–21:40 no se jugó en ninguna sesión:
// recaudado 1.500,00; línea 300,00; zovev 1.000,00; caja 50,00; bote aporte
// 150,00, pago 30,00.", the amounts as the program shows money. What the row
// does not know of its date and hours is left out.
QString NoSessionDetail(int number, const GameRecord &game)
{
    const evening::GameMoney money = evening::StoredMoneyOf(game);
    const auto amount = [](Cents cents) { return FormatAmount(evening::ToAmount(cents)); };
    const QString hour = QStringLiteral("HH:mm");
    QString when;
    if (game.fe.isValid())
        when += QStringLiteral(" del ") + game.fe.toString(QStringLiteral("dd/MM/yyyy"));
    if (game.started.isValid() && game.ended.isValid())
        when += QStringLiteral(" %1–%2").arg(game.started.toString(hour), game.ended.toString(hour));
    else if (game.started.isValid())
        when += QStringLiteral(" desde las ") + game.started.toString(hour);
    else if (game.ended.isValid())
        when += QStringLiteral(" hasta las ") + game.ended.toString(hour);
    return QStringLiteral("El juego %1%2 no se jugó en ninguna sesión: recaudado %3; línea %4; zovev %5; caja %6; "
                          "bote aporte %7, pago %8.")
        .arg(QString::number(number), when, amount(money.collected), amount(money.line), amount(money.bingo),
             amount(money.house), amount(money.bote), amount(game.boteOut));
}

} // namespace

SessionStore::SessionStore(StoreConnection &connection, GameArchive &archive, IncidentLog &incidents)
    : m_db(connection)
    , m_archive(archive)
    , m_incidents(incidents)
    , m_qexe(connection.addQuery())
{
}

QList<SessionRecord> SessionStore::read()
{
    QList<SessionRecord> sessions;
    while (NextRow(m_qexe)) {
        SessionRecord session;
        session.number = StoredWholeNumber(m_qexe.value(0), "sesion");
        session.opened = StoredMoment(m_qexe.value(1));
        session.closed = StoredMoment(m_qexe.value(2));
        session.operatorName = m_qexe.value(3).toString();
        sessions << session;
    }
    return sessions;
}

std::optional<SessionRecord> SessionStore::openSession()
{
    m_db.run(m_qexe, Columns + QStringLiteral("WHERE cerrada IS NULL ORDER BY sesion DESC LIMIT 1"));
    const QList<SessionRecord> found = read();
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

int SessionStore::open(const QString &operatorName, const QDateTime &moment)
{
    if (!moment.isValid())
        throw StoreError(QStringLiteral("No se abrió la sesión: su momento no es válido."));
    int number = 0;
    m_db.transaction([&] {
        if (const std::optional<SessionRecord> already = openSession()) {
            throw StoreError(QStringLiteral("No se abrió otra sesión: la sesión %1, abierta el %2, sigue abierta.")
                                 .arg(already->number)
                                 .arg(MomentText(already->opened)));
        }
        m_db.run(m_qexe, QStringLiteral("INSERT INTO sesiones(abierta,cerrada,operador) VALUES(:AB,NULL,:OP)"),
                 {{":AB", StoreMoment(moment)}, {":OP", operatorName.trimmed()}});
        number = StoredWholeNumber(m_qexe.lastInsertId(), "sesion");
        m_qexe.finish();
        listGamesInNoSession(number, moment);
    });
    return number;
}

void SessionStore::listGamesInNoSession(int session, const QDateTime &moment)
{
    // Games name no session for two reasons. A store kept before sessions
    // were holds every game of those years without one, and without hours:
    // they belong in no acta. A game stored since, by a fault or by an older
    // program on this store, has no acta either, and its money must be
    // accounted for: the program that keeps sessions keeps each game's hours,
    // and a game numbered after one that names a session was stored after
    // sessions were kept, with hours or not (numbers only grow). The
    // incident of this kind under a game's number says it was listed once.
    const IncidentRecord::Kind kind = IncidentRecord::Kind::NoSession;
    m_db.run(m_qexe,
             QStringLiteral("SELECT id_ju FROM juegos WHERE sesion IS NULL "
                            "AND (inicio IS NOT NULL OR fin IS NOT NULL "
                            "OR id_ju > (SELECT MIN(id_ju) FROM juegos WHERE sesion IS NOT NULL)) "
                            "AND id_ju NOT IN (SELECT id_ju FROM incidencias WHERE tipo=:TI AND id_ju IS NOT NULL) "
                            "ORDER BY id_ju"),
             {{":TI", IncidentKindWord(kind)}});
    QVector<int> games;
    while (NextRow(m_qexe))
        games << StoredWholeNumber(m_qexe.value(0), "id_ju");
    for (int number : games) {
        IncidentRecord incident;
        incident.momento = moment;
        incident.session = session;
        incident.game = number;
        incident.kind = kind;
        // A row edited by hand that cannot be read is still listed, and
        // never keeps the evening's session from opening.
        try {
            const std::optional<GameRecord> game = m_archive.storedGame(number);
            if (!game)
                continue;
            incident.detail = NoSessionDetail(number, *game);
        } catch (const StoreError &error) {
            incident.detail = QStringLiteral("El juego %1 no se jugó en ninguna sesión, y sus datos no se pueden "
                                             "leer: %2")
                                  .arg(number)
                                  .arg(error.message());
        }
        m_incidents.record(incident);
    }
}

void SessionStore::close(int number, const QDateTime &moment)
{
    if (!moment.isValid())
        throw StoreError(QStringLiteral("No se cerró la sesión %1: el momento no es válido.").arg(number));
    m_db.transaction([&] {
        const std::optional<SessionRecord> session = find(number);
        if (!session)
            throw StoreError(QStringLiteral("No existe la sesión %1.").arg(number));
        if (!session->isOpen()) {
            throw StoreError(QStringLiteral("La sesión %1 ya se cerró el %2.")
                                 .arg(number)
                                 .arg(MomentText(session->closed)));
        }
        if (moment < session->opened) {
            throw StoreError(QStringLiteral("La sesión %1 no puede cerrarse el %2, antes de abrirse el %3.")
                                 .arg(number)
                                 .arg(MomentText(moment), MomentText(session->opened)));
        }
        m_db.run(m_qexe, QStringLiteral("UPDATE sesiones SET cerrada=:CE WHERE sesion=:SE"),
                 {{":CE", StoreMoment(moment)}, {":SE", number}});
        m_qexe.finish();
    });
}

std::optional<SessionRecord> SessionStore::find(int number)
{
    m_db.run(m_qexe, Columns + QStringLiteral("WHERE sesion=:SE"), {{":SE", number}});
    const QList<SessionRecord> found = read();
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

std::optional<SessionRecord> SessionStore::lastClosed()
{
    m_db.run(m_qexe, Columns + QStringLiteral("WHERE cerrada IS NOT NULL ORDER BY sesion DESC LIMIT 1"));
    const QList<SessionRecord> found = read();
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<SessionRecord> SessionStore::sessionsOn(const QDate &date)
{
    // The moment's text starts with its date: a range of texts is the day.
    const QString day = CheckedStoreDateText(date);
    m_db.run(m_qexe, Columns + QStringLiteral("WHERE abierta >= :DE AND abierta < :HA ORDER BY abierta, sesion"),
             {{":DE", day}, {":HA", day + QStringLiteral("~")}});
    return read();
}

QVector<int> SessionStore::gamesOf(int number)
{
    m_db.run(m_qexe, QStringLiteral("SELECT id_ju FROM juegos WHERE sesion=:SE ORDER BY id_ju"), {{":SE", number}});
    QVector<int> games;
    while (NextRow(m_qexe))
        games << StoredWholeNumber(m_qexe.value(0), "id_ju");
    return games;
}

} // namespace zq
