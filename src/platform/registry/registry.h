#pragma once
// The current user's registry keys (HKEY_CURRENT_USER) as a profile file of
// the user's own: $XDG_CONFIG_HOME/Dornik/registry.ini (~/.config when
// XDG_CONFIG_HOME is unset), one section per key path such as
// "Software\Dornik\ComPort", each value a key of that section. Strings are
// stored as they are, integers in decimal.
//
// Like the settings file, the store is read when the object is made and
// written only by Save().
//
//   platform::registry::Registry reg;
//   QString port = reg.ReadString("Software\\Dornik\\ComPort", "Port").trimmed();
//   reg.WriteString("Software\\Dornik\\ComPort", "Port", "COM1");
//   reg.Save();
//
// Errors: as the profile files: reading never fails, Save returns false with
// the system's text.

#include <QString>
#include <QStringList>

#include "platform/ini/ini_file.h"

namespace platform::registry {

// Where the current user's store lives (the folder need not exist yet).
QString StorePath();

class Registry {
 public:
  // The current user's store.
  Registry();
  explicit Registry(const QString& storePath);

  const QString& Path() const { return ini_.Path(); }
  // Empty unless the store exists but could not be read.
  const QString& ErrorText() const { return ini_.ErrorText(); }

  // Key paths compare without regard to case; a leading "\" or
  // "HKEY_CURRENT_USER\" is ignored.
  bool KeyExists(const QString& key) const;
  bool ValueExists(const QString& key, const QString& name) const;
  QStringList ValueNames(const QString& key) const;

  QString ReadString(const QString& key, const QString& name,
                     const QString& defaultValue = QString()) const;
  // A missing value or one that is not a number gives the default.
  int ReadInteger(const QString& key, const QString& name, int defaultValue) const;

  // False when the text cannot be stored (a line break in it).
  bool WriteString(const QString& key, const QString& name, const QString& value);
  void WriteInteger(const QString& key, const QString& name, int value);
  void DeleteValue(const QString& key, const QString& name);
  // Deletes the key with its values (keys below it stay, as their own paths).
  void DeleteKey(const QString& key);

  // Writes the store atomically, creating its folder when needed.
  bool Save(QString* error = nullptr) const;

 private:
  ini::IniFile ini_;
};

}  // namespace platform::registry
