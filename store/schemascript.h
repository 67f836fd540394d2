#pragma once

#include <QSqlDatabase>
#include <QString>

// For the tests and benchmarks that make a store of their own: the program
// itself never creates a table, the build makes the supplied store.
namespace zq {

// The project's assets/db/schema.sql: ZQ_SOURCE_DIR when set, else the
// source folder the build was configured from.
QString SuppliedSchemaPath();

// Runs a script of plain statements separated by ";" (no triggers); lines
// starting with "--" are comments. Returns the first error, empty on success.
QString RunSqlScript(const QSqlDatabase &db, const QString &script);

// Reads the file and runs it as above.
QString RunSqlFile(const QSqlDatabase &db, const QString &path);

} // namespace zq
