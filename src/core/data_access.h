#pragma once
// What the login, user administration, activity log and settings dialog take
// from the data module: the connection dbDORNIK, the shared transaction
// trDORNIK, the users query tbUSERS (with U_AKTYWNY_CALC), the installation
// query tbCONFIG, the user update quUPD_USER, and the shared statement
// runner ExecSql. The data module lives in a library built after this one,
// so the program installs them here once the module exists (the creation of
// the long-lived windows does; tests do the same).

#include <QString>
#include <QVariantList>
#include <functional>

namespace platform::dataset {
class Database;
class Dataset;
}  // namespace platform::dataset
namespace platform::db {
class Transaction;
}

namespace core {

struct DataModuleAccess {
  platform::dataset::Database* dbDORNIK = nullptr;
  platform::db::Transaction* trDORNIK = nullptr;
  platform::dataset::Dataset* tbUSERS = nullptr;
  platform::dataset::Dataset* tbCONFIG = nullptr;
  platform::dataset::Dataset* quUPD_USER = nullptr;
  // Runs one statement with positional values (:P0, :P1 ...) and commits it.
  std::function<void(const QString& sql, const QVariantList& values)> execSql;
};

void InstallDataModuleAccess(const DataModuleAccess& access);
// Forgets it (the data module is going away).
void RemoveDataModuleAccess();
bool DataModuleInstalled();

// Each throws platform::db::DbError while none is installed.
platform::dataset::Database& MainDatabase();
platform::db::Transaction& SharedTransaction();
platform::dataset::Dataset& UsersQuery();
platform::dataset::Dataset& ConfigQuery();
platform::dataset::Dataset& UserUpdateQuery();
void RunStatement(const QString& sql, const QVariantList& values);

}  // namespace core
