#pragma once
// Settings of the installation, read from "install.ini" in the program
// folder (shipped from resources/install.ini): the key of the password
// cipher and the stock database password, the database server's factory
// password of its administrator account. They are kept out of the code so
// that an installation can choose its own.
//
//   [PASSWORD_KEY]
//   StartKey=...      three numbers 0..65535
//   Multiplier=...
//   Addend=...
//   [DATABASE]
//   StockPassword=...
//   [MAIL]
//   CaFile=...        optional: certificates (PEM) the mail server's may be
//                     signed by, trusted beside the system store; a relative
//                     name is taken in the program folder

#include <QString>

#include "core/cipher.h"

namespace core {

inline constexpr const char* kInstallSettingsFile = "install.ini";

struct InstallSettings {
  PasswordKey passwordKey;
  QString stockDatabasePassword;
  QString mailCaFile;  // absolute path, empty when none is named
};

// Reads the file in appDir (a folder with a trailing "/"). False, with error
// naming the file and the key, when the file is missing or unreadable or a
// value is missing or out of range: without the key no stored password could
// be read, so there is no default to fall back on.
bool LoadInstallSettings(const QString& appDir, InstallSettings* settings, QString* error);

}  // namespace core
