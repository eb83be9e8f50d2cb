/*
 * Maps the MAIL section of the settings file to MailSettings and back, and keeps the running
 * program's copy in a function-local static. LoadMailSettings reads every key with a default,
 * deciphers the password with the installation key and collects body lines until the end marker.
 * StoreMailSettings writes the same keys, turning line breaks in texts into blanks and enciphering
 * the password. ReadMailSettings and WriteMailSettings tie both to the program folder's file and
 * the session's key. The bodyExtent carried between a read and a write decides how many stale body
 * keys the write must overwrite.
 */
#include "reports/mail_settings.h"

#include "core/application.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/ini/ini_file.h"
#include "platform/text/cp1250.h"
#include "platform/text/text_helpers.h"

namespace reports {
namespace {

using platform::ini::IniFile;

constexpr const char* kSection = "MAIL";
constexpr const char* kPassHexKey = "PASSHEX";

QString BodyKey(int n) { return QStringLiteral("MESBODY%1").arg(n); }
QString AddressKey(int n) { return QStringLiteral("ADR%1").arg(n); }
QString FlagKey(int n) { return QStringLiteral("SEND%1").arg(n); }

// True only for the exact text "1"; the default applies when the key is missing, so AUTOSEND
// starts off and UWIERZYTELNIENIE starts on.
bool IsOne(const IniFile& ini, const QString& key, const char* defaultValue) {
  return ini.ReadString(kSection, key, QString::fromLatin1(defaultValue)).toUpper() == QLatin1String("1");
}

QString Digit(bool flag) { return flag ? QStringLiteral("1") : QStringLiteral("0"); }

QString ReadCipherText(const IniFile& ini) {
  // PASSHEX counts only when it is non-empty and survives a hex round trip (case ignored);
  // anything that does not reproduce itself falls back to PASS with its escapes undone.
  const QByteArray hex = platform::text::ToCp1250(ini.ReadString(kSection, kPassHexKey, QString()));
  const QByteArray fromHex = QByteArray::fromHex(hex);
  if (!hex.isEmpty() && fromHex.toHex().toUpper() == hex.toUpper()) return platform::text::FromCp1250(fromHex);
  return platform::text::UnescapeControlChars(ini.ReadString(kSection, QStringLiteral("PASS"), QString()));
}

void WriteCipherText(IniFile& ini, const QString& cipher) {
  const QString escaped = platform::text::EscapeControlChars(cipher);
  // The escaped form goes to PASS only if the file keeps it verbatim and unescaping gives the
  // cipher back. A stale PASSHEX is then deleted, because reading prefers it.
  if (IniFile::StoresExactly(escaped) && platform::text::UnescapeControlChars(escaped) == cipher) {
    ini.WriteString(kSection, QStringLiteral("PASS"), escaped);
    ini.DeleteKey(kSection, kPassHexKey);
  } else {
    ini.WriteString(kSection, QStringLiteral("PASS"), QString());
    ini.WriteString(kSection, kPassHexKey, QString::fromLatin1(platform::text::ToCp1250(cipher).toHex().toUpper()));
  }
}

// A text of a line edit: a line of the file cannot hold a line break.
void WriteText(IniFile& ini, const QString& key, const QString& value) {
  QString line = value;
  // "\r\n" becomes two blanks; NUL characters are dropped rather than replaced.
  line.replace(u'\r', u' ').replace(u'\n', u' ').remove(QChar(0));
  ini.WriteString(kSection, key, line);
}

}  // namespace

MailSettings LoadMailSettings(const IniFile& ini, const core::PasswordKey& key) {
  MailSettings s;
  s.senderAddress = ini.ReadString(kSection, QStringLiteral("SENDERADR"), QString());
  s.smtpServer = ini.ReadString(kSection, QStringLiteral("SMTPSERW"), QString());
  s.userName = ini.ReadString(kSection, QStringLiteral("USERNAME"), QString());
  s.password = core::DecryptText(ReadCipherText(ini), key);
  s.subject = ini.ReadString(kSection, QStringLiteral("MESTITLE"), QString());
  s.autoSend = IsOne(ini, QStringLiteral("AUTOSEND"), "0");
  s.authentication = IsOne(ini, QStringLiteral("UWIERZYTELNIENIE"), "1");
  const QString end = QString::fromLatin1(kBodyEnd);
  // Stops at the first key that is missing (its default is the marker) or that holds the marker.
  // With MESBODY1 and MESBODY2 set and MESBODY3 = "___", body has two lines and bodyExtent is 3.
  int n = 1;
  for (;; ++n) {
    const QString line = ini.ReadString(kSection, BodyKey(n), end);
    if (line == end) break;
    s.body << line;
  }
  s.bodyExtent = n;
  for (int i = 0; i < kRecipientCount; ++i) {
    s.addresses[i] = ini.ReadString(kSection, AddressKey(i + 1), QString());
    s.sendTo[i] = IsOne(ini, FlagKey(i + 1), "0");
  }
  return s;
}

void StoreMailSettings(IniFile& ini, const MailSettings& s, const core::PasswordKey& key) {
  WriteText(ini, QStringLiteral("SENDERADR"), s.senderAddress);
  WriteText(ini, QStringLiteral("SMTPSERW"), s.smtpServer);
  WriteText(ini, QStringLiteral("USERNAME"), s.userName);
  WriteCipherText(ini, core::EncryptText(s.password, key));
  WriteText(ini, QStringLiteral("MESTITLE"), s.subject);
  ini.WriteString(kSection, QStringLiteral("AUTOSEND"), Digit(s.autoSend));
  ini.WriteString(kSection, QStringLiteral("UWIERZYTELNIENIE"), Digit(s.authentication));
  const int k = static_cast<int>(s.body.size());
  for (int n = 1; n <= k; ++n) WriteText(ini, BodyKey(n), s.body[n - 1]);
  // Overwrites the keys a longer earlier body used. Read with extent 5 and now 2 lines,
  // MESBODY3..MESBODY5 become "___". A body longer than the extent writes no marker and relies on
  // the next missing key to end it.
  for (int n = k + 1; n <= s.bodyExtent; ++n) ini.WriteString(kSection, BodyKey(n), QString::fromLatin1(kBodyEnd));
  for (int i = 0; i < kRecipientCount; ++i) {
    WriteText(ini, AddressKey(i + 1), s.addresses[i]);
    ini.WriteString(kSection, FlagKey(i + 1), Digit(s.sendTo[i]));
  }
}

MailSettings& ProgramMailSettings() {
  static MailSettings settings;
  return settings;
}

namespace {
core::PasswordKey ProgramKey() {
  const core::Session* session = core::ProgramSession();
  // Without a session the default key is used, for both reading and writing.
  return session ? session->install.passwordKey : core::PasswordKey{};
}
}  // namespace

void ReadMailSettings() {
  const IniFile ini(core::SettingsFilePath(core::ProgramFolder()));
  // Replaces the whole program copy, so unsaved edits to it are lost.
  ProgramMailSettings() = LoadMailSettings(ini, ProgramKey());
}

bool WriteMailSettings(QString* error) {
  IniFile ini(core::SettingsFilePath(core::ProgramFolder()));
  MailSettings& s = ProgramMailSettings();
  StoreMailSettings(ini, s, ProgramKey());
  if (!ini.Save(error)) return false;
  // Only after a successful save: the next write then still covers every key this one wrote, plus
  // the one after it.
  s.bodyExtent = std::max(s.bodyExtent, static_cast<int>(s.body.size()) + 1);
  return true;
}

}  // namespace reports
