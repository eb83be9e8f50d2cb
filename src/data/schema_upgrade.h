#pragma once
// The schema version of the database and the upgrade from version 1 to 2.
//
// The upgrade is built from the scripts that create a new database (sql/,
// compiled into the program as ":/sql/"), so that an upgraded database and
// a new one cannot drift apart. It can run again after a failure and then
// completes what the first run left:
//  - definitions (external functions, tables and their columns, primary
//    keys, generators, triggers, indexes, the view, the exception) are
//    created only when the system tables lack them; a text column shorter
//    than its definition is widened; a work table that is a plain table is
//    made the global temporary table of the definition;
//  - UDF_SECONDSBETWEEN is dropped and declared again (version 1 declared
//    it with another result);
//  - procedure bodies are always replaced: first every procedure gets its
//    signature with an empty body, so that bodies may call one another and
//    old parameter lists give way, then the full bodies follow;
//  - the data migration (sql/upgrade.sql) runs in one transaction with the
//    version row, so it is done exactly once.
// The upgrade needs the database to itself: with other attachments it
// changes nothing.
//
// Errors: ReadDatabaseVersion swallows database errors (code 3); the
// upgrade reports its failure in the result, with the server's text.

#include <QString>

namespace platform::db {
class Connection;
}

namespace data {

// WERSJA.NUMER of the schema this program works on.
inline constexpr int kSchemaNumber = 2;
// The schema version the upgrade starts from.
inline constexpr int kUpgradableSchemaNumber = 1;
// The program's name in the version row.
inline constexpr const char* kSchemaOwnerName = "TORMIC";

// Codes of ReadDatabaseVersion.
inline constexpr int kVersionCurrent = 1;     // NUMER is 2
inline constexpr int kVersionUpgradable = 2;  // NUMER is 1
inline constexpr int kVersionOther = 3;       // anything else, no table, no number

// The version code of the data module's database; number is the NUMER
// read (0 when it is no number or cannot be read).
int ReadDatabaseVersion(int& number);

// The version as shown to the user: NUMER 1 is "2.01", 2 is "2.1", any
// other value unknownText (the main window's "(poniżej 2.01)").
QString DatabaseVersionText(int number, const QString& unknownText);

struct UpgradeResult {
  enum class Status {
    Done,              // the schema is at version 2 and the version row is written
    OtherConnections,  // other attachments: nothing was changed
    Failed,            // a statement failed: error holds the server's text
  };
  Status status = Status::Failed;
  QString error;
  int otherConnections = 0;
  bool ok() const { return status == Status::Done; }
};

// Upgrades the database of the connection from version 1 to 2 (see above).
UpgradeResult UpgradeSchema(platform::db::Connection& connection);

// The upgrade on the data module's connection: its datasets are closed and
// the connection made anew before (so that no prepared statement holds an
// object the upgrade alters) and after (so that every statement sees the new
// schema); tbCONFIG is open again afterwards. A failed reconnection after
// the upgrade is reported as a failure with the server's text.
UpgradeResult UpgradeDataModuleDatabase();

}  // namespace data
