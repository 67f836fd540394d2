#pragma once

#include <QSqlDatabase>
#include <QString>

namespace zq {

// The shape of the store's tables, as a whole number kept in the file's
// `PRAGMA user_version`. A store made by the first version of the program
// (juegos, sorteos, temp) stands at 0, as does an empty file.
inline constexpr int CurrentStoreVersion = 8;

// Brings the store on `db` to CurrentStoreVersion, all in one transaction:
// an empty file receives the tables of assets/db/schema.sql, a store of an
// earlier version the changes made since, keeping every row it holds. A
// current store (or one of a later version) is left untouched. On failure
// nothing is changed and StoreError is raised with the engine's message.
void BringUpToDate(const QSqlDatabase &db);

// The version a store stands at.
int StoreVersion(const QSqlDatabase &db);

// Runs a script of statements separated by ";" (a trigger's body whole); lines
// starting with "--" are comments. Returns the first error, empty on success.
QString RunSqlScript(const QSqlDatabase &db, const QString &script);

} // namespace zq
