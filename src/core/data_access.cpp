/*
 * Holds the installed data-module pointers and the statement runner in one file-level struct,
 * which install replaces whole and remove resets to empty. Every accessor goes through Required,
 * which turns a missing pointer into a DbError instead of a null dereference.
 */
#include "core/data_access.h"

#include "platform/db/db_error.h"

namespace core {

namespace {

DataModuleAccess g_access;

template <typename T>
T& Required(T* object) {
  if (!object) throw platform::db::DbError(QStringLiteral("The data module is not available."));
  return *object;
}

}  // namespace

void InstallDataModuleAccess(const DataModuleAccess& access) { g_access = access; }
void RemoveDataModuleAccess() { g_access = DataModuleAccess(); }
// Only the connection pointer is checked, so an install that sets dbDORNIK but leaves other
// members null still counts as installed.
bool DataModuleInstalled() { return g_access.dbDORNIK != nullptr; }

platform::dataset::Database& MainDatabase() { return Required(g_access.dbDORNIK); }
platform::db::Transaction& SharedTransaction() { return Required(g_access.trDORNIK); }
platform::dataset::Dataset& UsersQuery() { return Required(g_access.tbUSERS); }
platform::dataset::Dataset& ConfigQuery() { return Required(g_access.tbCONFIG); }
platform::dataset::Dataset& UserUpdateQuery() { return Required(g_access.quUPD_USER); }

void RunStatement(const QString& sql, const QVariantList& values) {
  if (!g_access.execSql) throw platform::db::DbError(QStringLiteral("The data module is not available."));
  g_access.execSql(sql, values);
}

}  // namespace core
