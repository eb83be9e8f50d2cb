// tormic-createdb: a new database with its administrator and settings.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/cipher.h"
#include "core/install_settings.h"
#include "createdb/create_database.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ini/ini_file.h"
#include "support/db_fixture.h"

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Statement;
using platform::db::Transaction;

namespace {

class CreateDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::SetUpFirebirdForTest();
    ASSERT_TRUE(QFile::copy(testsupport::ProgramDir() + "/install.ini", dir_.filePath("install.ini")));
    QString error;
    ASSERT_TRUE(core::LoadInstallSettings(dir_.path() + "/", &install_, &error)) << error.toStdString();
  }
  // Runs the built tool; returns its exit code, its output in *out.
  int RunTool(const QStringList& args, QString* out) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(testsupport::ProgramDir() + "/tormic-createdb",
               QStringList{"--program-dir", dir_.path()} + args);
    EXPECT_TRUE(tool.waitForFinished(60000));
    *out = QString::fromLocal8Bit(tool.readAll());
    return tool.exitCode();
  }
  QString DatabasePath() const { return dir_.filePath("dornik.gdb"); }
  QList<platform::db::Row> Select(const QString& sql) {
    Connection c;
    c.Open({DatabasePath(), "SYSDBA", install_.stockDatabasePassword});
    Transaction tr(c);
    Statement s(tr);
    s.Prepare(sql);
    s.Execute();
    return s.FetchAll();
  }
  QString StoredAdminPassword() {
    const auto rows = Select("select u_pass, u_rights, u_aktywny from users where u_login = 'ADMIN'");
    EXPECT_EQ(rows.size(), 1);
    if (rows.isEmpty()) return {};
    EXPECT_EQ(rows[0].value(1).toByteArray(), QByteArray("AK"));
    EXPECT_EQ(rows[0].value(2).toInt(), 1);
    const auto& k = install_.passwordKey;
    return QString::fromLatin1(core::DecryptText(rows[0].value(0).toByteArray(), k.startKey,
                                                 k.multiplier, k.addend));
  }

  QTemporaryDir dir_;
  core::InstallSettings install_;
};

}  // namespace

TEST_F(CreateDbTest, GeneratedPasswordIsPrintedOnceAndStoredEnciphered) {
  QString out;
  ASSERT_EQ(RunTool({}, &out), 0) << out.toStdString();
  const QString marker = "Password (shown only now): ";
  ASSERT_TRUE(out.contains(marker)) << out.toStdString();
  const QString password = out.mid(out.indexOf(marker) + marker.size()).trimmed();
  EXPECT_EQ(password.size(), 12);
  EXPECT_EQ(StoredAdminPassword(), password);
  EXPECT_EQ(Select("select numer from wersja").first().value(0).toInt(), 2);
  EXPECT_EQ(Select("select count(*) from konfig").first().value(0).toInt(), 1);

  platform::ini::IniFile ini(dir_.filePath("harvex2.ini"));
  EXPECT_EQ(ini.ReadString("BAZY", "Lokalna", ""), "Tak");
  EXPECT_EQ(ini.ReadString("BAZY", "Baza", ""), DatabasePath());
  EXPECT_EQ(ini.ReadString("BAZY", "User", ""), "SYSDBA");
  EXPECT_EQ(ini.ReadString("BAZY", "CharSet", ""), "WIN1250");
  const QString pass = ini.ReadString("BAZY", "Pass", "");
  EXPECT_TRUE(pass == install_.stockDatabasePassword ||
              core::DecryptText(pass, install_.passwordKey) == install_.stockDatabasePassword);
}

TEST_F(CreateDbTest, GivenPasswordIsStoredAndNotPrinted) {
  QString out;
  ASSERT_EQ(RunTool({"--password", "Tajne-Has\u0142o"}, &out), 0) << out.toStdString();
  EXPECT_FALSE(out.contains("Tajne")) << out.toStdString();
  const auto rows = Select("select u_pass from users");
  ASSERT_EQ(rows.size(), 1);
  const auto& k = install_.passwordKey;
  EXPECT_EQ(core::DecryptText(rows[0].value(0).toByteArray(), k.startKey, k.multiplier, k.addend),
            QByteArray("Tajne-Has\xB3o"));  // the cp1250 bytes of the password
}

TEST_F(CreateDbTest, AnExistingDatabaseIsLeftAlone) {
  QFile existing(DatabasePath());
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("not a database");
  existing.close();
  QString out;
  EXPECT_EQ(RunTool({}, &out), 1);
  EXPECT_TRUE(out.contains("exists already")) << out.toStdString();
  QFile check(DatabasePath());
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  EXPECT_EQ(check.readAll(), QByteArray("not a database"));
  EXPECT_FALSE(QFile::exists(dir_.filePath("harvex2.ini")));
}

TEST_F(CreateDbTest, FailingScriptLeavesNoDatabase) {
  QTemporaryDir tool;
  QDir(tool.path()).mkpath("sql");
  QFile list(tool.filePath("sql/create.list"));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write("broken.sql\n");
  list.close();
  QFile broken(tool.filePath("sql/broken.sql"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("create table a (x integer);\ncreate tabel b (y integer);\n");
  broken.close();
  createdb::Options options{dir_.path(), tool.path(), DatabasePath(), "pw"};
  try {
    createdb::CreateProgramDatabase(options);
    FAIL() << "a broken script created a database";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.message().contains("Token unknown")) << e.message().toStdString();
  }
  EXPECT_FALSE(QFile::exists(DatabasePath()));
  EXPECT_FALSE(QFile::exists(dir_.filePath("harvex2.ini")));
}
