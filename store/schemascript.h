#pragma once

#include "store/storeschema.h"

#include <QSqlDatabase>
#include <QString>

// For the tests and benchmarks that make a store of their own from the file
// the build makes the supplied store from.
namespace zq {

// The project's assets/db/schema.sql: ZQ_SOURCE_DIR when set, else the
// source folder the build was configured from.
QString SuppliedSchemaPath();

// Reads the file and runs it as RunSqlScript does.
QString RunSqlFile(const QSqlDatabase &db, const QString &path);

} // namespace zq
