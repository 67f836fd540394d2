/*
 * Wraps the PostgreSQL command-line programs in child processes so that a test can make, start,
 * query and stop a server of its own. start() has to succeed before psql(), createCentralStore()
 * or addRole() can reach anything, and a cluster made once is used again by later starts. One-shot
 * programs go through run(), while the server itself stays in m_server. The steps that fail with a
 * message leave it in m_why. The temporary folder holds the data, the socket and the password file
 * that conninfo() points to.
 */
#include "pgserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace zq::testing {

namespace {

// initdb, postgres and pg_isready come from this folder; psql is looked up on the PATH.
const QString BinDir = QStringLiteral("/usr/lib/postgresql/15/bin/");
const QString Superuser = QStringLiteral("postgres");

// Where the server runs as "nobody": its user and group ids, or -1 when the
// test does not run as root and the server runs as the test's own user.
struct ServerUser
{
    uid_t uid = uid_t(-1);
    gid_t gid = gid_t(-1);
    // Testing the user id is enough, since both ids are set together.
    bool drop() const { return uid != uid_t(-1); }
};

ServerUser FindServerUser()
{
    ServerUser user;
    if (::geteuid() != 0)
        return user;
    // Without such a user the ids stay at -1, which start() reports as an error when running as
    // root.
    if (const passwd *pw = ::getpwnam("nobody")) {
        user.uid = pw->pw_uid;
        user.gid = pw->pw_gid;
    }
    return user;
}

// In the child, before the program starts: the server's user, and an end
// when the test ends (set after the user changes, which would clear it).
void PrepareChild(QProcess &process, bool asServerUser)
{
    // Looked up here in the parent, and captured by value below: the modifier runs between fork
    // and exec, where only plain system calls belong, and possibly after this function has
    // returned.
    const ServerUser user = asServerUser ? FindServerUser() : ServerUser();
    process.setChildProcessModifier([user] {
        // The groups go first: once setuid() has given root away, the process may no longer change
        // them. If a step fails, the child ends before the program is loaded, so it never runs as
        // root by accident.
        if (user.drop()) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
                ::_exit(126);
        }
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
}

// At most the last 2000 bytes, where the reason for a failure usually stands: of a 5000-byte log,
// bytes 3000 to 4999.
QString Tail(const QByteArray &log)
{
    return QString::fromLocal8Bit(log.right(2000)).trimmed();
}

// A value in a libpq connection string.
QString Quoted(const QString &value)
{
    QString v = value;
    // Backslashes are doubled before quotes are escaped. For it's the result is 'it\'s'; in the
    // other order the new backslash would be doubled too, and the quote would end the value early.
    v.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("'"), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

} // namespace

PgServer::PgServer()
    : m_dir(QDir::tempPath() + QStringLiteral("/zq-pg-XXXXXX"))
{
}

// Stopping comes before the members are destroyed, so the server has ended when m_dir removes its
// folder.
PgServer::~PgServer()
{
    stop();
}

QString PgServer::centralSchemaPath()
{
    // The environment variable wins over the path compiled in.
    const QString source = qEnvironmentVariable("ZQ_SOURCE_DIR", QStringLiteral(ZQ_SOURCE_DIR_DEFAULT));
    return source + QStringLiteral("/assets/central/schema.sql");
}

// Succeeds only if the program ends by itself within the time with exit code 0. Output and errors
// share one channel, so on success *output also holds any warnings printed; on failure it is left
// untouched and the end of the text goes into m_why.
bool PgServer::run(const QString &program, const QStringList &arguments, QString *output, int timeoutMs,
                   bool asServerUser)
{
    QProcess process;
    PrepareChild(process, asServerUser);
    // A folder the server's user can enter, which need not be true of the test's own working
    // folder.
    process.setWorkingDirectory(m_dir.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        m_why = QStringLiteral("%1 failed: %2 %3")
                    .arg(QFileInfo(program).fileName(), process.errorString(), Tail(process.readAll()));
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return true;
}

bool PgServer::start(int timeoutMs)
{
    if (isRunning())
        return true;
    if (!QFileInfo::exists(BinDir + QStringLiteral("postgres"))) {
        m_why = QStringLiteral("PostgreSQL 15 is not installed (Debian package postgresql)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary folder for the server: ") + m_dir.errorString();
        return false;
    }
    const QString data = m_dir.filePath(QStringLiteral("data"));
    // Runs until it has succeeded once. A restart skips it, and so keeps the databases, the roles
    // and the password file.
    if (!m_made) {
        const ServerUser user = FindServerUser();
        if (::geteuid() == 0 && !user.drop()) {
            m_why = QStringLiteral("no user \"nobody\" to run the server as");
            return false;
        }
        // The server's user owns the folder: the data and the socket go there.
        if (user.drop() && ::chown(QFile::encodeName(m_dir.path()).constData(), user.uid, user.gid) != 0) {
            m_why = QStringLiteral("cannot give the server's folder to nobody");
            return false;
        }
        if (!run(BinDir + QStringLiteral("initdb"),
                 {QStringLiteral("-D"), data, QStringLiteral("-U"), Superuser, QStringLiteral("-A"),
                  QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
                 nullptr, timeoutMs, true))
            return false;
        // The superuser by trust, for the test's own set-up; every other role
        // by its password, as a hall's program meets a real server.
        QFile hba(data + QStringLiteral("/pg_hba.conf"));
        // initdb has already made this file as the server's user; truncating it keeps that owner,
        // so the server can still read it. PostgreSQL takes the first line that matches, hence
        // postgres before all.
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || hba.write("local all postgres trust\nlocal all all scram-sha-256\n") < 0) {
            m_why = QStringLiteral("cannot write pg_hba.conf");
            return false;
        }
        hba.close();
        // An empty file, so that the one named by conninfo() exists before any role does.
        if (!writePasswords({}))
            return false;
        m_made = true;
    }

    // With listen_addresses empty there is no TCP port to clash with another server: 5432 only
    // names the socket file in the private folder.
    PrepareChild(m_server, true);
    m_server.setWorkingDirectory(m_dir.path());
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardOutputFile(QProcess::nullDevice());
    m_server.setReadChannel(QProcess::StandardError); // where it logs
    // Committed data is written before the commit returns (data kept across an
    // immediate stop); fsync is left to the operating system, as nothing here
    // survives a power cut of the test machine anyway.
    m_server.start(BinDir + QStringLiteral("postgres"),
                   {QStringLiteral("-D"), data, QStringLiteral("-k"), m_dir.path(), QStringLiteral("-p"),
                    QStringLiteral("5432"), QStringLiteral("-c"), QStringLiteral("listen_addresses="),
                    QStringLiteral("-c"), QStringLiteral("fsync=off"), QStringLiteral("-c"),
                    QStringLiteral("full_page_writes=off"), QStringLiteral("-c"),
                    QStringLiteral("max_connections=40"), QStringLiteral("-c"),
                    QStringLiteral("log_min_messages=warning")});
    if (!m_server.waitForStarted(timeoutMs)) {
        m_why = QStringLiteral("postgres did not start: ") + m_server.errorString();
        return false;
    }
    QByteArray log;
    const QDeadlineTimer deadline(timeoutMs);
    // Ready once its socket is there and it answers pg_isready.
    while (!QFileInfo::exists(m_dir.filePath(QStringLiteral(".s.PGSQL.5432")))
           || !run(BinDir + QStringLiteral("pg_isready"),
                   {QStringLiteral("-q"), QStringLiteral("-h"), m_dir.path(), QStringLiteral("-p"),
                    QStringLiteral("5432"), QStringLiteral("-U"), Superuser, QStringLiteral("-d"),
                    QStringLiteral("postgres")},
                   nullptr, timeoutMs)) {
        if (m_server.state() != QProcess::Running || deadline.hasExpired()) {
            m_server.waitForFinished(1000);
            log += m_server.readAllStandardError();
            m_why = QStringLiteral("postgres did not get ready (%1): %2")
                        .arg(m_server.state() == QProcess::Running ? QStringLiteral("no answer in time")
                                                                   : QStringLiteral("it ended"),
                             Tail(log));
            return false;
        }
        // Paces the probes, and also lets QProcess notice that the server has ended, as no event
        // loop runs here.
        m_server.waitForReadyRead(100);
        log += m_server.readAllStandardError();
    }
    // The log is of no more use, but is still read so that it does not pile up.
    QObject::connect(&m_server, &QProcess::readyReadStandardError, &m_server,
                     [this] { m_server.readAllStandardError(); });
    // Probes that failed while the server was coming up have left their messages here.
    m_why.clear();
    return true;
}

// SIGINT asks PostgreSQL for a fast shutdown, SIGQUIT for an immediate one. False means that it
// did not end within a minute and was killed; a server that is not running counts as stopped.
bool PgServer::stop(bool immediate)
{
    if (!isRunning())
        return true;
    ::kill(pid_t(m_server.processId()), immediate ? SIGQUIT : SIGINT);
    if (!m_server.waitForFinished(60000)) {
        m_server.kill();
        m_server.waitForFinished(10000);
        return false;
    }
    // The socket file goes with a fast shutdown; after an immediate one it stays.
    QFile::remove(m_dir.filePath(QStringLiteral(".s.PGSQL.5432")));
    return true;
}

// ON_ERROR_STOP makes psql exit with an error code when a script fails, which run() needs to see
// it. An empty sql adds no -c, leaving the work to extraArguments, such as a -f file.
QString PgServer::psql(const QString &database, const QString &sql, const QStringList &extraArguments, int timeoutMs)
{
    QString output;
    QStringList arguments{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                          QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                          QStringLiteral("-h"), m_dir.path(), QStringLiteral("-p"), QStringLiteral("5432"),
                          QStringLiteral("-U"), Superuser, QStringLiteral("-d"), database};
    arguments << extraArguments;
    if (!sql.isEmpty())
        arguments << QStringLiteral("-c") << sql;
    if (!run(QStringLiteral("psql"), arguments, &output, timeoutMs))
        return QString();
    // Null is kept for failure, so a statement that prints nothing returns an empty string
    // instead.
    return output.isNull() ? QStringLiteral("") : output;
}

// Two calls, because CREATE DATABASE cannot run inside a transaction, while -1 loads the schema as
// a single one: all of it or nothing. The name goes in unquoted, so it must be a plain lower-case
// identifier.
bool PgServer::createCentralStore(const QString &database)
{
    if (psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(database)).isNull())
        return false;
    return !psql(database, QString(), {QStringLiteral("-1"), QStringLiteral("-f"), centralSchemaPath()}).isNull();
}

// The role joins whichever list was written last, so a wrong password set through writePasswords()
// stays in force for the others.
bool PgServer::addRole(const QString &role, const QString &group, const QString &password)
{
    if (psql(QStringLiteral("postgres"),
             QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE %3").arg(role, password, group))
            .isNull())
        return false;
    m_passwords << role + QLatin1Char(':') + password;
    return writePasswords(m_passwords);
}

bool PgServer::writePasswords(const QStringList &rolePasswords)
{
    m_passwords = rolePasswords;
    QFile file(passFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_why = QStringLiteral("cannot write ") + passFile();
        return false;
    }
    // libpq ignores a password file that others can read.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const QString &entry : rolePasswords) {
        // Split at the first colon only: "sala:a:b" gives role "sala" and password "a:b". The
        // three stars match any host, port and database.
        const QString role = entry.section(QLatin1Char(':'), 0, 0);
        const QString password = entry.section(QLatin1Char(':'), 1);
        file.write(QStringLiteral("*:*:*:%1:%2\n").arg(role, password).toUtf8());
    }
    return true;
}

QString PgServer::conninfo(const QString &user, const QString &database) const
{
    // A host that begins with a slash is taken by libpq as the folder of a Unix socket.
    return QStringLiteral("host=%1 port=5432 dbname=%2 user=%3 passfile=%4")
        .arg(Quoted(m_dir.path()), Quoted(database), Quoted(user), Quoted(passFile()));
}

} // namespace zq::testing
