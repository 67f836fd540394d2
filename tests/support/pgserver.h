#pragma once

// A private PostgreSQL server started by the test itself in a temporary
// folder, listening only on a Unix socket there, with the central store made
// from assets/central/schema.sql. As root (as in CI) the server runs as the
// unprivileged user "nobody", since PostgreSQL refuses to run as root.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zq::testing {

class PgServer
{
public:
    PgServer();
    // Stops the server; the kernel also ends it should the test die first.
    ~PgServer();
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    // Makes the cluster (the first time) and starts the server, waiting until
    // it accepts connections. On failure, why() says what went wrong, with the
    // server's own words.
    bool start(int timeoutMs = 120000);
    // Ends the server: a fast shutdown, or an immediate one that drops every
    // connection as a power cut would (the data already committed survives).
    bool stop(bool immediate = false);
    bool isRunning() const { return m_server.state() == QProcess::Running; }
    QString why() const { return m_why; }

    // Makes a database holding the central store, owned by the superuser.
    bool createCentralStore(const QString &database);
    // A login role of a hall (a member of zq_sala) or of reporting
    // (zq_informe), with its password written to the tests' password file.
    bool addRole(const QString &role, const QString &group, const QString &password);
    // Writes the password file afresh: one "role:password" per line, so a
    // test can give a role the wrong password.
    bool writePasswords(const QStringList &rolePasswords);

    // A libpq connection string to this server, the password from the
    // tests' password file.
    QString conninfo(const QString &user, const QString &database) const;
    QString socketDir() const { return m_dir.path(); }
    QString passFile() const { return m_dir.filePath(QStringLiteral("pgpass")); }

    // Runs SQL as the superuser with psql; the output (unaligned, tuples only,
    // "|" between columns), or a null string on failure (why() says why).
    QString psql(const QString &database, const QString &sql, const QStringList &extraArguments = {},
                 int timeoutMs = 120000);

    static QString centralSchemaPath();

private:
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr,
             int timeoutMs = 120000, bool asServerUser = false);

    QTemporaryDir m_dir;
    QProcess m_server;
    QStringList m_passwords;
    QString m_why;
    bool m_made = false;
};

} // namespace zq::testing
