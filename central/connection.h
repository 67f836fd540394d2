#pragma once

#include <QString>

class QSqlError;

namespace zq {

// The setting that holds the central store's libpq connection string, and the
// environment variable that wins over it (deployments, tests).
inline constexpr char CentralSettingKey[] = "central.conexion";
inline constexpr char CentralEnvironmentVariable[] = "ZQ_CENTRAL";

// A connection to the central store as the program uses it.
struct CentralConnection
{
    QString conninfo; // what the driver is given; empty when none can be used
    QString error;    // why the configured text cannot be used, in Spanish
    bool configured() const { return !conninfo.isEmpty() || !error.isEmpty(); }
};

// Reads a libpq connection string ("host=… dbname=… user=…" or a
// postgresql:// address) as libpq does. A secret inside it (password,
// sslpassword, or a password in the address) is refused, the whole text with
// it: the program never keeps one, libpq takes it from ~/.pgpass or a
// service file. A string that does not say how long to wait for the server is given
// a limit, so an unreachable server is reported rather than waited for.
CentralConnection ReadConnectionString(const QString &text);

// The text without the keywords that carry a secret, the rest as
// keyword='value' pairs; the text itself when it has none (`removed` false).
// A text libpq cannot read that names one is dropped whole.
QString WithoutSecrets(const QString &text, bool &removed);

// The connection in use: the environment's when set, else the setting's;
// not configured when both are empty.
CentralConnection ChooseCentralConnection(const QString &setting);

// The server's words for a failure, first line only (libpq adds hints on the
// lines after), or Qt's when the server said nothing.
QString ServerWords(const QSqlError &error);

} // namespace zq
