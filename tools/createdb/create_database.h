#pragma once
// Creation of a new program database (schema version 2) with its first
// administrator, and the settings file that points the program at it.
// Used by tormic-createdb; kept apart from its main() for tests.

#include <QString>

namespace createdb {

struct Options {
  QString programDir;     // holds install.ini and receives harvex2.ini
  QString toolDir;        // holds sql/ and udf/ (the tool's own folder)
  QString database;       // a local path, or "host:path" for a server
  QString adminPassword;  // empty: one is generated
};

struct Result {
  QString database;               // as written to the settings file
  QString adminPassword;          // the one stored (generated or given)
  bool passwordGenerated = false;
};

// The administrator every new database starts with.
inline constexpr const char* kAdminLogin = "ADMIN";
inline constexpr const char* kAdminRights = "AK";

// Creates the database from toolDir/sql/create.list, adds the administrator
// (password enciphered with the installation's password key) and writes the
// BAZY section of programDir/harvex2.ini. Refuses an existing local file.
// A failure after the file was created removes it again, so nothing half
// made is left. Throws platform::db::DbError with the reason.
Result CreateProgramDatabase(const Options& options);

// A password of 12 letters and digits from the system's random source.
QString GeneratePassword();

}  // namespace createdb
