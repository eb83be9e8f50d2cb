/*
 * Prepares the Firebird client's configuration folder beside the program and points the client at
 * it through the FIREBIRD environment variable. SetUpFirebird first loads the client, so that
 * LibraryPath tells where the installed intl library lives. Then, unless FIREBIRD is already
 * non-empty, WriteConfigFolder creates "<programDir>/firebird/intl", writes firebird.conf from
 * ConfigText, and copies libfbintl.so (and fbintl.conf when present) into it; only then is
 * FIREBIRD set. The sequence runs once per process under std::call_once, with its result kept in a
 * static SetupState. Files are replaced through a temporary name and a rename, and skipped when
 * already current, so parallel processes can prepare the same folder.
 */
#include "platform/fbclient/firebird_setup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/fbclient/fbclient.h"

namespace platform::fbclient {
namespace {

constexpr const char* kIntlLibrary = "libfbintl.so";
constexpr const char* kIntlConfig = "fbintl.conf";

// Where the client packages keep intl/ relative to the client library:
// Debian (<libdir>/firebird/3.0/intl), the Firebird archive
// (<root>/lib/libfbclient.so beside <root>/intl) and a flat folder.
QStringList IntlCandidates(const QString& clientLibrary) {
  const QString dir = QFileInfo(clientLibrary).absolutePath();
  // The first candidate holding the library wins; for a client at "/usr/lib/libfbclient.so.2" the
  // order is "/usr/lib/firebird/3.0/intl", "/usr/lib/../intl", "/usr/lib/intl".
  return {dir + "/firebird/3.0/intl", dir + "/../intl", dir + "/intl"};
}

}  // namespace

QString ConfigDirFor(const QString& programDir) {
  // A relative programDir is made absolute against the current folder: "bin" run from "/opt/x"
  // gives "/opt/x/bin/firebird".
  return QDir(QFileInfo(programDir).absoluteFilePath()).filePath("firebird");
}

QByteArray ConfigText(const QString& programDir) {
  const QString udf = QDir(QFileInfo(programDir).absoluteFilePath()).filePath("udf");
  QByteArray text;
  text += "# Written by the program at every start from its own folder; edits are lost.\n";
  // cleanPath drops a trailing "/" or "..": programDir "/opt/x/bin/" gives "UdfAccess = Restrict
  // /opt/x/bin/udf".
  text += "UdfAccess = Restrict " + QDir::cleanPath(udf).toLocal8Bit() + "\n";
  return text;
}

QString InstalledIntlLibrary() {
  const QString client = LibraryPath();
  if (client.isEmpty()) return {};
  for (const QString& dir : IntlCandidates(client)) {
    const QString file = QDir(dir).filePath(kIntlLibrary);
    // The canonical path makes the copy source the real file rather than a link to it.
    if (QFileInfo::exists(file)) return QFileInfo(file).canonicalFilePath();
  }
  return {};
}

bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error) {
  QFile existing(path);
  // An identical file is left alone, so parallel starts do not keep replacing it; a file that
  // cannot be read is simply rewritten.
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == data) return true;
  existing.close();
  QSaveFile file(path);
  // A short write is checked explicitly; when commit is not reached, QSaveFile discards its
  // temporary when it is destroyed.
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
    if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

bool CopyFileAtomically(const QString& source, const QString& target, QString* error) {
  const QFileInfo from(source), to(target);
  // Being current is judged only by equal size and a modification time not older than the
  // source's.
  if (to.exists() && to.size() == from.size() && to.lastModified() >= from.lastModified())
    return true;
  const QString temporary =
      target + ".tmp-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
  if (!QFile::copy(source, temporary)) {
    if (error) *error = QStringLiteral("Cannot copy %1 to %2").arg(source, temporary);
    return false;
  }
  // std::rename replaces an existing target in one step, which QFile::rename will not do.
  if (std::rename(QFile::encodeName(temporary).constData(),
                  QFile::encodeName(target).constData()) != 0) {
    QFile::remove(temporary);
    if (error) *error = QStringLiteral("Cannot replace %1").arg(target);
    return false;
  }
  return true;
}

namespace {

bool WriteConfigFolder(const QString& programDir, QString* error) {
  const QString dir = ConfigDirFor(programDir);
  // Creates the folder and its intl/ subfolder in one call; a folder that already exists counts as
  // success.
  if (!QDir().mkpath(dir + "/intl")) {
    if (error) *error = QStringLiteral("Cannot create the folder %1").arg(dir);
    return false;
  }
  // firebird.conf is written before the intl library is looked up, so a missing intl library still
  // leaves a fresh firebird.conf while setup fails.
  if (!WriteFileAtomically(dir + "/firebird.conf", ConfigText(programDir), error)) return false;
  const QString intl = InstalledIntlLibrary();
  if (intl.isEmpty()) {
    if (error)
      *error = QStringLiteral("The character-set library %1 of the Firebird client %2 was not found.")
                   .arg(QLatin1String(kIntlLibrary), LibraryPath());
    return false;
  }
  if (!CopyFileAtomically(intl, dir + "/intl/" + kIntlLibrary, error)) return false;
  // fbintl.conf is looked for beside the canonical intl library and is optional.
  const QString intlConfig = QFileInfo(intl).absoluteDir().filePath(kIntlConfig);
  if (QFileInfo::exists(intlConfig) &&
      !CopyFileAtomically(intlConfig, dir + "/intl/" + kIntlConfig, error))
    return false;
  return true;
}

struct SetupState {
  std::once_flag once;
  bool ok = false;
  QString error;
};

}  // namespace

bool SetUpFirebird(const QString& programDir, QString* error) {
  static SetupState state;
  std::call_once(state.once, [&] {
    // Loading the library reads no configuration yet; the client reads
    // FIREBIRD at its first call, so the folder may be written after dlopen
    // (which tells where the installed intl library lives).
    if (!Load(&state.error)) return;
    // An empty FIREBIRD counts as unset; a non-empty one leaves the user's folder untouched.
    const char* userSet = std::getenv("FIREBIRD");
    if (userSet && *userSet) {
      state.ok = true;
      return;
    }
    if (!WriteConfigFolder(programDir, &state.error)) return;
    // FIREBIRD is set only after every file was written; on failure it stays as it was and ok
    // stays false.
    setenv("FIREBIRD", QFile::encodeName(ConfigDirFor(programDir)).constData(), 1);
    state.ok = true;
  });
  if (!state.ok && error) *error = state.error;
  return state.ok;
}

}  // namespace platform::fbclient
