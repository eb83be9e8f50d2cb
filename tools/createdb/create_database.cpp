#include "createdb/create_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "core/cipher.h"
#include "core/install_settings.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/script.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/fbclient/firebird_setup.h"
#include "platform/ini/ini_file.h"
#include "platform/text/cp1250.h"

namespace createdb {

using platform::db::ConnectParams;
using platform::db::Connection;
using platform::db::DbError;
using platform::db::Statement;
using platform::db::Transaction;

namespace {

constexpr const char* kSettingsFile = "harvex2.ini";
constexpr const char* kSection = "BAZY";
constexpr const char* kUser = "SYSDBA";
constexpr const char* kCharset = "WIN1250";

QString WithSlash(const QString& dir) {
  return dir.endsWith('/') ? dir : dir + '/';
}

void AddAdministrator(Transaction& tr, const QString& password, const core::PasswordKey& key) {
  Statement s(tr);
  s.Prepare(QStringLiteral("INSERT INTO USERS (U_PASS, U_RIGHTS, U_NAZWISKO, U_AKTYWNY, U_LOGIN) "
                           "VALUES (:P0, :P1, :P2, :P3, :P4)"));
  const QByteArray enciphered = core::EncryptText(platform::text::ToCp1250(password),
                                                  key.startKey, key.multiplier, key.addend);
  s.BindList({enciphered, QByteArray(kAdminRights), QByteArray("Administrator"), 1,
              QByteArray(kAdminLogin)});
  s.Execute();
}

// The BAZY keys as the program writes them at close.
void WriteSettings(const QString& programDir, const QString& database,
                   const core::InstallSettings& install) {
  platform::ini::IniFile ini(QDir(programDir).filePath(kSettingsFile));
  if (!ini.ErrorText().isEmpty()) throw DbError(ini.ErrorText());
  const bool local = platform::db::IsLocalDatabaseName(database);
  const qsizetype colon = database.indexOf(':');
  ini.WriteString(kSection, "Lokalna", local ? "Tak" : "Nie");
  ini.WriteString(kSection, "Serwer", local ? QString() : database.left(colon));
  ini.WriteString(kSection, "Baza", local ? database : database.mid(colon + 1));
  ini.WriteString(kSection, "User", kUser);
  // The stock password enciphered, or in clear (which the program also
  // reads) when its cipher bytes cannot stand in a line of the file.
  const QString& stock = install.stockDatabasePassword;
  const QString enciphered = core::EncryptText(stock, install.passwordKey);
  if (!platform::ini::IniFile::StoresExactly(enciphered) ||
      !ini.WriteString(kSection, "Pass", enciphered))
    ini.WriteString(kSection, "Pass", stock);
  ini.WriteString(kSection, "CharSet", kCharset);
  QString error;
  if (!ini.Save(&error)) throw DbError(error);
}

}  // namespace

QString GeneratePassword() {
  // No look-alike characters (0/O, 1/l/I), since the password is read off a screen.
  static const char kAlphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  QString password;
  for (int i = 0; i < 12; ++i)
    password += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(int(sizeof kAlphabet - 1))]);
  return password;
}

Result CreateProgramDatabase(const Options& options) {
  core::InstallSettings install;
  QString error;
  if (!core::LoadInstallSettings(WithSlash(options.programDir), &install, &error))
    throw DbError(error);

  Result result;
  result.database = options.database;
  const bool local = platform::db::IsLocalDatabaseName(options.database);
  if (local) {
    result.database = QFileInfo(options.database).absoluteFilePath();
    if (QFileInfo::exists(result.database))
      throw DbError(QStringLiteral("The database %1 exists already; it is left as it is.")
                        .arg(result.database));
  }
  result.adminPassword = options.adminPassword;
  if (result.adminPassword.isEmpty()) {
    result.adminPassword = GeneratePassword();
    result.passwordGenerated = true;
  }

  if (!platform::fbclient::SetUpFirebird(options.toolDir, &error)) throw DbError(error);
  const QString list = QDir(options.toolDir).filePath("sql/create.list");
  const ConnectParams params{result.database, kUser, install.stockDatabasePassword, kCharset};
  Connection connection;
  connection.Create(params);
  try {
    Transaction tr(connection);
    platform::db::RunScriptList(tr, list);
    AddAdministrator(tr, result.adminPassword, install.passwordKey);
    tr.Commit();
  } catch (const DbError&) {
    try {
      connection.Drop();
    } catch (const DbError&) {
    }
    throw;
  }
  connection.Close();
  WriteSettings(options.programDir, result.database, install);
  return result;
}

}  // namespace createdb
