#pragma once
// The mail settings: section MAIL of the settings file "harvex2.ini", and
// the settings of the running program that the sending uses (read at start,
// when the mail settings window opens and before every sending).
//
//   [MAIL]
//   SENDERADR=  SMTPSERW=  USERNAME=  PASS=  MESTITLE=
//   AUTOSEND=0|1  UWIERZYTELNIENIE=0|1
//   MESBODY1=... MESBODYn=...   the body lines; the first "___" (or a
//                               missing key) ends them
//   ADR1..ADR5=  SEND1..SEND5=0|1   recipients and their flags
//
// SMTPSERW may carry ":port" (port 25 when it does not). PASS holds the
// password enciphered with the installation's key, control characters
// written as "\x" + two hexadecimal digits. A cipher text that this form
// would not bring back exactly (a blank at either end, a "\x" of its own)
// goes to PASSHEX as hexadecimal instead, with PASS left empty; PASSHEX is
// preferred on reading.
//
// Errors: reading never fails (defaults); writing returns false with the
// system's text.

#include <QString>
#include <QStringList>
#include <array>

#include "core/cipher.h"

namespace platform::ini {
class IniFile;
}

namespace reports {

inline constexpr int kRecipientCount = 5;
// The value that ends the body lines.
inline constexpr const char* kBodyEnd = "___";

struct MailSettings {
  QString senderAddress;     // SENDERADR
  QString smtpServer;        // SMTPSERW
  QString userName;          // USERNAME
  QString password;          // PASS, in clear here
  QString subject;           // MESTITLE
  bool autoSend = false;     // AUTOSEND
  bool authentication = true;  // UWIERZYTELNIENIE
  QStringList body;          // MESBODY1...
  // The number of the MESBODY key that ended the body at the last reading:
  // writing a shorter body ends it with "___" up to there.
  int bodyExtent = 1;
  std::array<QString, kRecipientCount> addresses;  // ADR1..ADR5
  std::array<bool, kRecipientCount> sendTo{};     // SEND1..SEND5

  bool operator==(const MailSettings&) const = default;
};

MailSettings LoadMailSettings(const platform::ini::IniFile& ini, const core::PasswordKey& key);
void StoreMailSettings(platform::ini::IniFile& ini, const MailSettings& settings, const core::PasswordKey& key);

// The settings of the running program.
MailSettings& ProgramMailSettings();
// Reads them from the settings file of the program folder, with the key of
// the program session's installation.
void ReadMailSettings();
// Writes them there (the body extent is then the one written).
bool WriteMailSettings(QString* error = nullptr);

}  // namespace reports
