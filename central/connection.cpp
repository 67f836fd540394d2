#include "central/connection.h"
#include "common/librarysymbol.h"

#include <QByteArray>
#include <QSqlError>
#include <QStringList>

#include <libpq-fe.h>

#include <memory>

namespace zq {

namespace {

// Seconds libpq waits for a server that does not answer.
const char *const ConnectTimeout = "10";

QString Quoted(const char *value)
{
    QString v = QString::fromUtf8(value);
    v.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("'"), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// libpq is loaded the first time a connection is read, not with the program:
// with the security libraries it brings it is the costliest library to load,
// and a hall without a central store never needs it. Qt's driver, which sends
// the games, loads the same library.
struct Libpq
{
    decltype(&PQconninfoParse) conninfoParse = nullptr;
    decltype(&PQconninfoFree) conninfoFree = nullptr;
    decltype(&PQfreemem) freemem = nullptr;
    bool loaded() const { return conninfoParse && conninfoFree && freemem; }
};

const Libpq &LoadedLibpq()
{
    static const Libpq libpq = [] {
        Libpq functions;
        QLibrary library(QStringLiteral("pq"), 5); // kept loaded for the program's life
        if (library.load()) {
            ResolveSymbol(library, "PQconninfoParse", functions.conninfoParse);
            ResolveSymbol(library, "PQconninfoFree", functions.conninfoFree);
            ResolveSymbol(library, "PQfreemem", functions.freemem);
        }
        return functions;
    }();
    return libpq;
}

// The libpq keywords whose value is a secret: the server's password, and the
// one that opens the client's key. libpq reads both from a URI as well.
bool IsSecret(const QByteArray &keyword)
{
    return keyword == "password" || keyword == "sslpassword";
}

QString SecretRefused()
{
    return QStringLiteral("la conexión no debe llevar la contraseña: póngala en ~/.pgpass o en un archivo de servicio");
}

} // namespace

QString WithoutSecrets(const QString &text, bool &removed)
{
    removed = false;
    // A hall without a central store has nothing to clean: libpq is not
    // loaded for it.
    if (text.trimmed().isEmpty())
        return text;
    const Libpq &libpq = LoadedLibpq();
    if (!libpq.loaded())
        return text;
    char *message = nullptr;
    const QByteArray bytes = text.trimmed().toUtf8();
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        libpq.conninfoParse(bytes.constData(), &message), libpq.conninfoFree);
    if (!options) {
        libpq.freemem(message);
        // Not libpq's: nothing can be told apart in it, so nothing of it is kept
        // when it names a secret keyword anywhere.
        for (const char *keyword : {"password", "sslpassword"}) {
            if (text.contains(QLatin1String(keyword), Qt::CaseInsensitive)) {
                removed = true;
                return QString();
            }
        }
        return text;
    }
    QStringList pairs;
    for (const PQconninfoOption *o = options.get(); o->keyword; ++o) {
        if (!o->val)
            continue;
        if (IsSecret(QByteArray(o->keyword))) {
            removed = true;
            continue;
        }
        pairs << QString::fromUtf8(o->keyword) + QLatin1Char('=') + Quoted(o->val);
    }
    return removed ? pairs.join(QLatin1Char(' ')) : text;
}

CentralConnection ReadConnectionString(const QString &text)
{
    CentralConnection connection;
    if (text.trimmed().isEmpty())
        return connection;
    const Libpq &libpq = LoadedLibpq();
    if (!libpq.loaded()) {
        connection.error = QStringLiteral("falta la biblioteca de PostgreSQL (libpq5): instálela para usar la central");
        return connection;
    }
    char *message = nullptr;
    const QByteArray bytes = text.trimmed().toUtf8();
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        libpq.conninfoParse(bytes.constData(), &message), libpq.conninfoFree);
    if (!options) {
        const QString why = message ? QString::fromUtf8(message).trimmed() : QStringLiteral("memoria agotada");
        libpq.freemem(message);
        connection.error = QStringLiteral("la conexión no es válida: %1").arg(why);
        return connection;
    }
    // The driver is given plain keyword='value' pairs, whatever form the text had.
    QStringList pairs;
    bool timeout = false;
    for (const PQconninfoOption *o = options.get(); o->keyword; ++o) {
        if (!o->val)
            continue;
        const QByteArray keyword(o->keyword);
        if (IsSecret(keyword)) {
            connection.error = SecretRefused();
            return connection;
        }
        timeout = timeout || keyword == "connect_timeout";
        pairs << QString::fromUtf8(keyword) + QLatin1Char('=') + Quoted(o->val);
    }
    if (!timeout)
        pairs << QStringLiteral("connect_timeout=") + QLatin1String(ConnectTimeout);
    connection.conninfo = pairs.join(QLatin1Char(' '));
    return connection;
}

CentralConnection ChooseCentralConnection(const QString &setting)
{
    const QString environment = qEnvironmentVariable(CentralEnvironmentVariable);
    return ReadConnectionString(environment.trimmed().isEmpty() ? setting : environment);
}

QString ServerWords(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed().isEmpty() ? error.text() : error.databaseText();
    return text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace zq
