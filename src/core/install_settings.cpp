#include "core/install_settings.h"

#include <QDir>
#include <QFileInfo>

#include "platform/ini/ini_file.h"

namespace core {
namespace {

constexpr const char* kKeySection = "PASSWORD_KEY";
constexpr const char* kDatabaseSection = "DATABASE";
constexpr const char* kMailSection = "MAIL";

bool ReadKeyPart(const platform::ini::IniFile& ini, const char* name, std::uint16_t* value,
                 QString* error) {
  int number = -1;
  if (!platform::ini::ParseInteger(ini.ReadString(kKeySection, name, QString()), &number) ||
      number < 0 || number > 0xFFFF) {
    *error = QStringLiteral("%1: [%2] %3 must be a number from 0 to 65535")
                 .arg(ini.Path(), kKeySection, name);
    return false;
  }
  *value = static_cast<std::uint16_t>(number);
  return true;
}

}  // namespace

bool LoadInstallSettings(const QString& appDir, InstallSettings* settings, QString* error) {
  QString ignored;
  if (!error) error = &ignored;
  const QString path = appDir + kInstallSettingsFile;
  if (!QFileInfo::exists(path)) {
    *error = QStringLiteral("%1: the installation settings file is missing").arg(path);
    return false;
  }
  const platform::ini::IniFile ini(path);
  if (!ini.ErrorText().isEmpty()) {
    *error = QStringLiteral("%1: %2").arg(path, ini.ErrorText());
    return false;
  }
  InstallSettings read;
  if (!ReadKeyPart(ini, "StartKey", &read.passwordKey.startKey, error) ||
      !ReadKeyPart(ini, "Multiplier", &read.passwordKey.multiplier, error) ||
      !ReadKeyPart(ini, "Addend", &read.passwordKey.addend, error))
    return false;
  read.stockDatabasePassword = ini.ReadString(kDatabaseSection, "StockPassword", QString());
  if (read.stockDatabasePassword.isEmpty()) {
    *error = QStringLiteral("%1: [%2] StockPassword is missing").arg(path, kDatabaseSection);
    return false;
  }
  const QString caFile = ini.ReadString(kMailSection, "CaFile", QString()).trimmed();
  if (!caFile.isEmpty()) read.mailCaFile = QDir(appDir).absoluteFilePath(caFile);
  *settings = read;
  return true;
}

}  // namespace core
