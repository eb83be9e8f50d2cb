// Section MAIL of the settings file: the exact bytes written, the body's
// end marker, the enciphered password, and the defaults.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/cipher.h"
#include "platform/ini/ini_file.h"
#include "platform/text/text_helpers.h"
#include "reports/mail_settings.h"

namespace {

using platform::ini::IniFile;
using reports::MailSettings;

// A fixed key makes each password's cipher text the same on every run, which FindPassword relies
// on.
const core::PasswordKey kKey{58647, 54417, 22750};

// A password of printable letters whose cipher text has the property asked for.
QString FindPassword(const std::function<bool(const QString& cipher)>& wanted) {
  // Tries h0, h1 and so on up to h99999 and returns the first whose cipher text passes wanted; if
  // none does, the test fails and an empty password comes back.
  for (int n = 0; n < 100000; ++n) {
    const QString candidate = QStringLiteral("h%1").arg(n);
    if (wanted(core::EncryptText(candidate, kKey))) return candidate;
  }
  ADD_FAILURE() << "no such password found";
  return QString();
}

TEST(MailSettings, AreWrittenKeyByKeyInTheirOrder) {
  MailSettings s;
  s.senderAddress = QStringLiteral("biuro@example.com");
  s.smtpServer = QStringLiteral("smtp.example.com:2525");
  s.userName = QStringLiteral("biuro");
  s.password = QString();
  s.subject = QStringLiteral("Zdarzenia ąę");
  s.autoSend = true;
  s.authentication = false;
  s.body = {QStringLiteral("Linia 1"), QStringLiteral("Linia 2")};
  s.addresses = {QStringLiteral("a@x.pl"), QString(), QStringLiteral("c@x.pl"), QString(), QString()};
  s.sendTo = {true, false, true, false, false};
  IniFile ini;
  reports::StoreMailSettings(ini, s, kKey);
  // Keys come in a fixed order with CRLF line ends. An empty password gives an empty PASS, and the
  // subject takes one byte per letter. Flags are 1 or 0, body lines start at MESBODY1, and each
  // ADRn is followed by its SENDn.
  EXPECT_EQ(ini.ToBytes(),
            QByteArray("[MAIL]\r\nSENDERADR=biuro@example.com\r\nSMTPSERW=smtp.example.com:2525\r\nUSERNAME=biuro\r\n"
                       "PASS=\r\nMESTITLE=Zdarzenia \xB9\xEA\r\nAUTOSEND=1\r\nUWIERZYTELNIENIE=0\r\n"
                       "MESBODY1=Linia 1\r\nMESBODY2=Linia 2\r\n"
                       "ADR1=a@x.pl\r\nSEND1=1\r\nADR2=\r\nSEND2=0\r\nADR3=c@x.pl\r\nSEND3=1\r\n"
                       "ADR4=\r\nSEND4=0\r\nADR5=\r\nSEND5=0\r\n"));
  EXPECT_EQ(reports::LoadMailSettings(IniFile::FromBytes(ini.ToBytes()), kKey).body, s.body);
}

TEST(MailSettings, AShorterBodyEndsWhereTheLongerOneDid) {
  // The stored body ends at the first "___" line: five lines are read and bodyExtent is 6, the
  // marker's number.
  IniFile ini = IniFile::FromBytes(
      "[MAIL]\r\nMESBODY1=a\r\nMESBODY2=b\r\nMESBODY3=c\r\nMESBODY4=d\r\nMESBODY5=e\r\nMESBODY6=___\r\n");
  MailSettings s = reports::LoadMailSettings(ini, kKey);
  ASSERT_EQ(s.body, (QStringList{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(s.bodyExtent, 6);
  s.body = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
  // Storing three lines fills MESBODY4 to MESBODY6 with the marker, so the old d and e cannot come
  // back on the next load.
  reports::StoreMailSettings(ini, s, kKey);
  for (int n = 4; n <= 6; ++n) EXPECT_EQ(ini.ReadString("MAIL", QStringLiteral("MESBODY%1").arg(n), ""), "___") << n;
  EXPECT_EQ(reports::LoadMailSettings(ini, kKey).body, (QStringList{"x", "y", "z"}));
}

TEST(MailSettings, PasswordsComeBackWhateverTheirCipherTextHolds) {
  const auto hasControl = [](const QString& c) {
    return std::any_of(c.begin(), c.end(), [](QChar ch) { return ch.unicode() < 0x20; });
  };
  const auto edgeBlank = [](const QString& c) { return c.startsWith(u' ') || c.endsWith(u' '); };
  const struct {
    const char* name;
    QString password;
    const char* passPart;  // what PASS holds
  } cases[] = {
      {"control bytes", FindPassword(hasControl), "\\x"},
      {"blank at an end", FindPassword(edgeBlank), ""},
      {"Polish letters", QStringLiteral("zażółć"), nullptr},
  };
  for (const auto& c : cases) {
    MailSettings s;
    s.password = c.password;
    IniFile ini;
    reports::StoreMailSettings(ini, s, kKey);
    const QString pass = ini.ReadString("MAIL", "PASS", "?");
    if (c.passPart && *c.passPart) {
      EXPECT_TRUE(pass.contains(QLatin1String(c.passPart))) << c.name;
    }
    if (c.passPart && !*c.passPart) {
      EXPECT_TRUE(pass.isEmpty()) << c.name;
      EXPECT_FALSE(ini.ReadString("MAIL", "PASSHEX", "").isEmpty()) << c.name;
    }
    EXPECT_NE(pass, c.password) << c.name;
    EXPECT_EQ(reports::LoadMailSettings(IniFile::FromBytes(ini.ToBytes()), kKey).password, c.password) << c.name;
  }
}

TEST(MailSettings, AMissingFileGivesTheDefaults) {
  // Loading an empty file gives autoSend off, authentication on, no body with bodyExtent 1, no
  // server and no recipient flagged.
  const MailSettings s = reports::LoadMailSettings(IniFile(), kKey);
  EXPECT_FALSE(s.autoSend);
  EXPECT_TRUE(s.authentication);
  EXPECT_TRUE(s.body.isEmpty());
  EXPECT_EQ(s.bodyExtent, 1);
  EXPECT_TRUE(s.smtpServer.isEmpty());
  EXPECT_EQ(s.sendTo, (std::array<bool, 5>{}));
}

}  // namespace
