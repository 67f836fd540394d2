#include "store/sessionstore.h"

#include "store/connection.h"

#include <QSqlError>

namespace zq {

namespace {

const QString Columns = QStringLiteral("SELECT sesion,abierta,cerrada,operador FROM sesiones ");

QString MomentText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

SessionStore::SessionStore(StoreConnection &connection)
    : m_db(connection)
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
    });
    return number;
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
