#pragma once
// What the users, login, activity-log and settings windows take from the data
// module: the connection dbDORNIK, the shared transaction trDORNIK, the users
// query tbUSERS (with U_AKTYWNY_CALC), the installation query tbCONFIG, the
// user update quUPD_USER, and the shared statement runner.

#include <QString>
#include <QVariantList>

namespace platform::dataset {
class Database;
class Dataset;
}  // namespace platform::dataset
namespace platform::db {
class Transaction;
}

namespace core {

platform::dataset::Database& MainDatabase();        // dbDORNIK
platform::db::Transaction& SharedTransaction();      // trDORNIK
platform::dataset::Dataset& UsersQuery();            // tbUSERS
platform::dataset::Dataset& ConfigQuery();           // tbCONFIG
platform::dataset::Dataset& UserUpdateQuery();       // quUPD_USER
// Runs one statement with positional values (:P0, :P1 ...) and commits it.
// Errors (platform::db::DbError) go to the caller.
void RunStatement(const QString& sql, const QVariantList& values);

}  // namespace core
