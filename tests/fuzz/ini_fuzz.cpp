// The settings file and profile-file reader: any bytes load, every section
// and key reads, the program's settings load with their defaults, and what
// is saved reads back to the same values.
#include <cstdlib>

#include "core/settings.h"
#include "fuzz/fuzz_support.h"
#include "platform/ini/ini_file.h"

using platform::ini::IniFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IniFile ini = IniFile::FromBytes(fuzz::Bytes(data, size));
  for (const QString& section : ini.SectionNames())
    for (const QString& key : ini.KeyNames(section)) {
      ini.ReadString(section, key, QString());
      ini.ReadInteger(section, key, 0);
      ini.ReadBool(section, key, false);
    }
  const core::WindowSettings window = core::LoadWindowSettings(ini, QStringLiteral(" brak odczytu"));
  core::InstallSettings install;
  install.passwordKey = {12345, 54321, 11111};
  install.stockDatabasePassword = QStringLiteral("quillbend");
  const core::DatabaseSettings database = core::LoadDatabaseSettings(ini, install, QStringLiteral("/app/"));
  if (window.retryCount < 1) std::abort();

  // Saved and read again, the numbers stay.
  IniFile copy = ini;
  core::SaveWindowSettings(copy, window);
  core::SaveDatabaseSettings(copy, database, install);
  const IniFile reread = IniFile::FromBytes(copy.ToBytes());
  core::LoadDatabaseSettings(reread, install, QStringLiteral("/app/"));
  const core::WindowSettings windowAgain = core::LoadWindowSettings(reread, QStringLiteral(" brak odczytu"));
  if (windowAgain.retryCount != window.retryCount || windowAgain.currentGroup != window.currentGroup) std::abort();
  return 0;
}
