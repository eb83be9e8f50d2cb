#include "core/cipher.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "core/install_settings.h"
#include "platform/text/cp1250.h"
#include "support/program_folder.h"

using namespace core;

namespace {

const PasswordKey kKey{58647, 54417, 22750};  // the values install.ini ships with

QByteArray Encrypt(const QByteArray& t, const PasswordKey& k = kKey) {
  return EncryptText(t, k.startKey, k.multiplier, k.addend);
}
QByteArray Decrypt(const QByteArray& t, const PasswordKey& k = kKey) {
  return DecryptText(t, k.startKey, k.multiplier, k.addend);
}

}  // namespace

TEST(Cipher, EmptyTextStaysEmpty) {
  EXPECT_TRUE(Encrypt(QByteArray()).isEmpty());
  EXPECT_TRUE(Decrypt(QByteArray()).isEmpty());
  EXPECT_TRUE(EncryptText(QString(), kKey).isEmpty());
}

TEST(Cipher, WorkedExamples) {
  // start 0100h, multiplier 1, addend 0: every byte is XOR-ed with 01h while
  // the key stays below 0200h.
  EXPECT_EQ(Encrypt("ABC", {0x0100, 1, 0}), QByteArray("\x40\x43\x42"));
  // The key wraps modulo 65536: FFFFh -> (FFh + FFFFh) * 2 + 3 = 01FFh -> 0403h.
  EXPECT_EQ(Encrypt(QByteArray(3, '\0'), {0xFFFF, 2, 3}), QByteArray("\xFF\x01\x04"));
  EXPECT_EQ(Decrypt("\xFF\x01\x04", {0xFFFF, 2, 3}), QByteArray(3, '\0'));
}

TEST(Cipher, TextOf255CharactersIsEncipheredWhole) {
  QByteArray text;
  for (int i = 0; i < 255; ++i) text.append(char('a' + i % 26));
  const QByteArray cipher = Encrypt(text);
  ASSERT_EQ(cipher.size(), 255);
  EXPECT_NE(cipher.right(10), text.right(10));
  EXPECT_EQ(Decrypt(cipher), text);
}

TEST(Cipher, EveryByteValueRoundTrips) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) {
    const QByteArray one(1, char(b));
    EXPECT_EQ(Decrypt(Encrypt(one)), one) << b;
    all.append(char(b));
  }
  EXPECT_EQ(Decrypt(Encrypt(all.left(255))), all.left(255));
  EXPECT_EQ(Decrypt(Encrypt(all)), all);  // longer texts work the same way
  // Any byte may come out of the cipher, NUL and line breaks included.
  QSet<char> seen;
  for (int b = 0; b < 256; ++b) seen.insert(Encrypt(QByteArray(1, char(b)))[0]);
  EXPECT_EQ(seen.size(), 256);
}

TEST(Cipher, ChangedCipherByteChangesThatAndEveryLaterByte) {
  const QByteArray plain = "haslo-administratora";
  const QByteArray cipher = Encrypt(plain);
  for (int at : {0, 7, int(plain.size()) - 1}) {
    QByteArray damaged = cipher;
    damaged[at] = char(damaged[at] ^ 0x01);
    const QByteArray out = Decrypt(damaged);
    EXPECT_EQ(out.left(at), plain.left(at)) << at;
    EXPECT_EQ(char(out[at] ^ 0x01), plain[at]) << at;  // the byte itself, as XOR-ed
    for (int i = at + 1; i < plain.size(); ++i) EXPECT_NE(out[i], plain[i]) << at << " " << i;
  }
}

TEST(Cipher, KeyMatters) {
  const QByteArray text = "quillbend";
  EXPECT_NE(Encrypt(text, {1, 2, 3}), Encrypt(text, {1, 2, 4}));
  EXPECT_NE(Decrypt(Encrypt(text), {kKey.startKey, kKey.multiplier, 0}), text);
}

TEST(Cipher, TextsWorkOnTheirCp1250Bytes) {
  const QString password = QString::fromUtf8("Źdźbło-€");
  const QString cipher = EncryptText(password, kKey);
  EXPECT_EQ(platform::text::ToCp1250(cipher), Encrypt(platform::text::ToCp1250(password)));
  EXPECT_EQ(DecryptText(cipher, kKey), password);
}

TEST(InstallSettings, ShippedFileGivesKeyAndStockPassword) {
  test_support::ProgramFolder folder;
  InstallSettings s;
  QString error;
  ASSERT_TRUE(LoadInstallSettings(folder.AppDir(), &s, &error)) << error.toStdString();
  EXPECT_EQ(s.passwordKey.startKey, kKey.startKey);
  EXPECT_EQ(s.passwordKey.multiplier, kKey.multiplier);
  EXPECT_EQ(s.passwordKey.addend, kKey.addend);
  EXPECT_EQ(s.stockDatabasePassword, "quillbend");
}

TEST(InstallSettings, BadFilesAreRefusedWithTheReason) {
  struct Case { QByteArray file; const char* mentions; };
  const Case cases[] = {
      {"[DATABASE]\r\nStockPassword=x\r\n", "StartKey"},
      {"[PASSWORD_KEY]\r\nStartKey=1\r\nMultiplier=65536\r\nAddend=3\r\n", "Multiplier"},
      {"[PASSWORD_KEY]\r\nStartKey=1\r\nMultiplier=2\r\nAddend=-1\r\n", "Addend"},
      {"[PASSWORD_KEY]\r\nStartKey=1\r\nMultiplier=2\r\nAddend=trzy\r\n", "Addend"},
      {"[PASSWORD_KEY]\r\nStartKey=1\r\nMultiplier=2\r\nAddend=3\r\n", "StockPassword"},
  };
  for (const Case& c : cases) {
    test_support::ProgramFolder folder;
    folder.WriteFile("install.ini", c.file);
    InstallSettings s;
    QString error;
    EXPECT_FALSE(LoadInstallSettings(folder.AppDir(), &s, &error));
    EXPECT_TRUE(error.contains(c.mentions)) << error.toStdString();
  }
  test_support::ProgramFolder empty;
  QFile::remove(empty.Path("install.ini"));
  InstallSettings s;
  QString error;
  EXPECT_FALSE(LoadInstallSettings(empty.AppDir(), &s, &error));
  EXPECT_TRUE(error.contains("install.ini"));
}
