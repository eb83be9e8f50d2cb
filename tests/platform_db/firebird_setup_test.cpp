// The program's own Firebird configuration folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/fbclient/fbclient.h"
#include "platform/fbclient/firebird_setup.h"

using namespace platform::fbclient;

namespace {

// A file that cannot be opened reads as empty, so it compares unequal to any non-empty expected
// text.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The trailing slash given to ConfigText must not lead to a doubled slash in the UdfAccess path.
TEST(FirebirdSetup, ConfigurationAllowsTheProgramsUdfFolder) {
  EXPECT_EQ(ConfigDirFor("/opt/tormic"), "/opt/tormic/firebird");
  const QByteArray text = ConfigText("/opt/tormic/");
  EXPECT_TRUE(text.contains("\nUdfAccess = Restrict /opt/tormic/udf\n")) << text.constData();
}

// Setting up changes the process (FIREBIRD, the loaded client), so each case
// runs in a child process of its own.
TEST(FirebirdSetup, WritesTheFolderAndPointsTheClientAtIt) {
  QTemporaryDir program;
  // EXPECT_EXIT sees only the child's exit code, so every check is folded into one boolean that
  // decides it. The empty pattern accepts any output on stderr.
  EXPECT_EXIT(
      {
        unsetenv("FIREBIRD");
        QString error;
        const bool ok = SetUpFirebird(program.path(), &error);
        const QString dir = program.path() + "/firebird";
        const bool written =
            ReadAll(dir + "/firebird.conf") == ConfigText(program.path()) &&
            QFileInfo(dir + "/intl/libfbintl.so").isFile() &&
            !QFileInfo(dir + "/intl/libfbintl.so").isSymLink() &&
            QFileInfo(dir + "/intl/libfbintl.so").size() ==
                QFileInfo(InstalledIntlLibrary()).size();
        const bool pointed = QString::fromLocal8Bit(std::getenv("FIREBIRD")) == dir;
        std::exit(ok && written && pointed && IsLoaded() && !LibraryPath().isEmpty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// When FIREBIRD is already set, setup still succeeds, but it creates no folder in the program
// directory, writes nothing into the user's folder and leaves the variable unchanged.
TEST(FirebirdSetup, AFolderTheUserSetIsLeftAsItIs) {
  QTemporaryDir program, own;
  EXPECT_EXIT(
      {
        setenv("FIREBIRD", own.path().toLocal8Bit().constData(), 1);
        const bool ok = SetUpFirebird(program.path());
        const bool untouched = !QFileInfo::exists(program.path() + "/firebird") &&
                               QDir(own.path()).isEmpty() &&
                               QString::fromLocal8Bit(std::getenv("FIREBIRD")) == own.path();
        std::exit(ok && untouched ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Writing identical content leaves the modification time untouched. Different content replaces the
// file. Afterwards the folder holds only the target file, with no temporary left behind.
TEST(FirebirdSetup, ConfigurationFilesAreReplacedOnlyWhenTheyDiffer) {
  QTemporaryDir dir;
  const QString path = dir.filePath("firebird.conf");
  QString error;
  ASSERT_TRUE(WriteFileAtomically(path, "A = 1\n", &error)) << error.toStdString();
  const auto written = QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
  ASSERT_TRUE(WriteFileAtomically(path, "A = 1\n", &error));
  EXPECT_EQ(QFileInfo(path).fileTime(QFileDevice::FileModificationTime), written);
  ASSERT_TRUE(WriteFileAtomically(path, "A = 2\n", &error));
  EXPECT_EQ(ReadAll(path), QByteArray("A = 2\n"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"firebird.conf"});
}
