// tormic-createdb: creates a new program database with its first
// administrator and points the program's settings file at it.
//
//   tormic-createdb [--program-dir DIR] [--database NAME] [--password PW]
//
// DIR (default: the tool's own folder) holds install.ini and gets
// harvex2.ini; NAME defaults to DIR/dornik.gdb; without --password a
// password is generated and printed once.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "createdb/create_database.h"
#include "platform/db/db_error.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Creates a new database of schema version 2 with the administrator ADMIN.");
  parser.addHelpOption();
  const QCommandLineOption programDir(
      "program-dir", "Program folder (install.ini, harvex2.ini); default: this tool's folder.",
      "DIR", QCoreApplication::applicationDirPath());
  const QCommandLineOption database("database", "Database to create; default: DIR/dornik.gdb.",
                                    "NAME");
  const QCommandLineOption password(
      "password", "Password of ADMIN; default: a generated one, printed once.", "PW");
  parser.addOptions({programDir, database, password});
  parser.process(app);

  createdb::Options options;
  options.programDir = QDir(parser.value(programDir)).absolutePath();
  options.toolDir = QCoreApplication::applicationDirPath();
  options.database = parser.isSet(database) ? parser.value(database)
                                            : QDir(options.programDir).filePath("dornik.gdb");
  options.adminPassword = parser.value(password);
  try {
    const createdb::Result result = createdb::CreateProgramDatabase(options);
    std::printf("Created the database %s.\n", qPrintable(result.database));
    if (result.passwordGenerated)
      std::printf("Administrator login: %s\nPassword (shown only now): %s\n",
                  createdb::kAdminLogin, qPrintable(result.adminPassword));
    else
      std::printf("Administrator login: %s\n", createdb::kAdminLogin);
    return 0;
  } catch (const platform::db::DbError& e) {
    std::fprintf(stderr, "tormic-createdb: %s\n", qPrintable(e.message()));
    return 1;
  }
}
