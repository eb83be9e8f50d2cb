/*
 * Maps registry-style key paths onto sections of one IniFile. Each method turns the key into a
 * section name with Section and forwards to the matching IniFile call. Reads and writes work on
 * that file object alone until Save makes the folder and writes it out.
 */
#include "platform/registry/registry.h"

#include <QDir>
#include <QFileInfo>

namespace platform::registry {
namespace {

// Drops a leading "HKEY_CURRENT_USER\" in any case, then every leading and trailing backslash. For
// example, "hkey_current_user\Software\Dornik\" becomes "Software\Dornik". Inner backslashes stay,
// so each key path is a section of its own.
QString Section(QString key) {
  static const QString root = QStringLiteral("HKEY_CURRENT_USER\\");
  if (key.startsWith(root, Qt::CaseInsensitive)) key.remove(0, root.size());
  while (key.startsWith(u'\\')) key.remove(0, 1);
  while (key.endsWith(u'\\')) key.chop(1);
  return key;
}

}  // namespace

QString StorePath() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  // An empty or relative XDG_CONFIG_HOME falls back to ~/.config. For example,
  // XDG_CONFIG_HOME=/tmp/cfg gives /tmp/cfg/Dornik/registry.ini.
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + "/.config";
  return base + QStringLiteral("/Dornik/registry.ini");
}

Registry::Registry() : Registry(StorePath()) {}

Registry::Registry(const QString& storePath) : ini_(storePath) {}

bool Registry::KeyExists(const QString& key) const { return ini_.SectionExists(Section(key)); }

bool Registry::ValueExists(const QString& key, const QString& name) const {
  return ini_.ValueExists(Section(key), name);
}

QStringList Registry::ValueNames(const QString& key) const { return ini_.KeyNames(Section(key)); }

QString Registry::ReadString(const QString& key, const QString& name,
                             const QString& defaultValue) const {
  return ini_.ReadString(Section(key), name, defaultValue);
}

int Registry::ReadInteger(const QString& key, const QString& name, int defaultValue) const {
  return ini_.ReadInteger(Section(key), name, defaultValue);
}

bool Registry::WriteString(const QString& key, const QString& name, const QString& value) {
  return ini_.WriteString(Section(key), name, value);
}

void Registry::WriteInteger(const QString& key, const QString& name, int value) {
  ini_.WriteInteger(Section(key), name, value);
}

void Registry::DeleteValue(const QString& key, const QString& name) {
  ini_.DeleteKey(Section(key), name);
}

void Registry::DeleteKey(const QString& key) { ini_.EraseSection(Section(key)); }

bool Registry::Save(QString* error) const {
  const QString folder = QFileInfo(ini_.Path()).absolutePath();
  // The store's folder need not exist yet, so it is made first. QDir::mkpath also returns true
  // when the folder is already there.
  if (!QDir().mkpath(folder)) {
    if (error) *error = QStringLiteral("%1: cannot create the folder").arg(folder);
    return false;
  }
  return ini_.Save(error);
}

}  // namespace platform::registry
