#pragma once

#include "common/storeerror.h"

#include <QString>

class QSqlError;
struct sqlite3;

namespace zq {

// What the operator reads for an engine failure: the Spanish sentence of a
// common one (the store locked by another program, a full disk, a file that
// cannot be opened or written, a damaged store, one removed while in use)
// followed by the engine's words; the engine's words alone for the others.
QString EngineFailureText(int engineCode, const QString &engineWords);

// A failed Qt SQL call as the store raises it, with SQLite's extended result
// code and the engine's own words ("database is locked"), or Qt's when it
// has none.
StoreError EngineError(const QSqlError &error);

// The last failure of a connection of SQLite's own C API, raised the same way.
StoreError EngineError(sqlite3 *db);

} // namespace zq
