// The program block: one running copy (against the real program running as
// a child process), the start-up checks, the creation table and the loop.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <QProcess>
#include <QTimer>

#include "app/creation_table.h"
#include "app/program_block.h"
#include "core/application.h"
#include "core/ui/main_window.h"
#include "platform/instance/single_instance.h"
#include "platform/ui/message_box.h"
#include "core/settings.h"
#include "support/data_module_fixture.h"
#include "support/main_window_fixture.h"
#include "support/program_folder.h"
#include "support/program_windows.h"

namespace {

using platform::instance::SingleInstance;
using test_support::ProcessEventsUntil;

// The real program, started from a copy in the test's program folder with
// the test's config and runtime folders.
class RunningProgram {
 public:
  explicit RunningProgram(const test_support::ProgramFolder& folder) {
    if (!QFileInfo::exists(folder.Path("tormic"))) folder.CopyFromProgram("tormic");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(folder.Path("tormic"), {});
  }
  ~RunningProgram() { End(); }

  bool Running() const { return process_.state() == QProcess::Running; }

  // Until the program holds the single-instance lock.
  bool WaitForLock() {
    return ProcessEventsUntil(
        [this] {
          SingleInstance probe;
          return Running() && probe.Acquire() == SingleInstance::Result::Running;
        },
        15000);
  }

  void End() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
  }

  // Until the program has the file open (its embedded engine attached it).
  bool WaitForOpenFile(const QString& path) {
    const QString fds = QStringLiteral("/proc/%1/fd").arg(process_.processId());
    return ProcessEventsUntil(
        [&] {
          for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (QFile::symLinkTarget(fds + QLatin1Char('/') + fd) == path) return true;
          return false;
        },
        15000);
  }

  // Sends the signal until the program ends (the first may come while the
  // database client still holds it), for up to 20 s.
  bool SignalUntilEnded(int signal) {
    for (int i = 0; i < 100 && process_.state() != QProcess::NotRunning; ++i) {
      ::kill(static_cast<pid_t>(process_.processId()), signal);
      process_.waitForFinished(200);
    }
    return process_.state() == QProcess::NotRunning;
  }
  QProcess::ExitStatus ExitStatus() const { return process_.exitStatus(); }
  int ExitCode() const { return process_.exitCode(); }

 private:
  QProcess process_;
};

TEST(ProgramBlock, ASecondCopyIsRefusedWhileTheFirstRunsAndStartsAfterItEnded) {
  test_support::ProgramFolder folder;
  RunningProgram first(folder);
  ASSERT_TRUE(first.WaitForLock());

  platform::ui::Responder answers;
  {
    SingleInstance second;
    EXPECT_FALSE(app::TakeSingleInstance(second));
    ASSERT_EQ(answers.Texts(), QStringList({"Jest już uruchomiona kopia Harvexa !"}));
    EXPECT_EQ(answers.Messages()[0].icon, platform::ui::Icon::None);
  }
  EXPECT_TRUE(first.Running());  // the first copy is unaffected

  first.End();
  {
    SingleInstance second;
    EXPECT_TRUE(app::TakeSingleInstance(second));
    EXPECT_EQ(answers.Texts().size(), 1);
  }
  RunningProgram third(folder);  // and the real program starts again
  EXPECT_TRUE(third.WaitForLock());
}

TEST(ProgramBlock, TheProgramStartsOnADamagedSettingsFileAndKeepsRunning) {
  test_support::ProgramFolder folder;
  const QByteArray garbage("[PASKI\r\nWIDACBAZY\r\n\x81\x98=\xff\r\n[PARAMETRY]\r\nLANG=-7\r\n");
  folder.WriteFile("harvex2.ini", garbage);
  RunningProgram program(folder);
  ASSERT_TRUE(program.WaitForLock());
  EXPECT_FALSE(ProcessEventsUntil([&] { return !program.Running(); }, 1500)) << "the program ended by itself";
  program.End();
  EXPECT_EQ(folder.ReadFile("harvex2.ini"), garbage);  // not closed normally: nothing written
}

TEST(ProgramBlock, WithoutADisplayTheProgramSaysSoInOneLineAndFails) {
  test_support::ProgramFolder folder;
  folder.CopyFromProgram("tormic");
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
  program.setProcessEnvironment(env);
  program.start(folder.Path("tormic"), {});
  ASSERT_TRUE(program.waitForFinished(15000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);  // no abort
  EXPECT_NE(program.exitCode(), 0);
  const QStringList lines = QString::fromLocal8Bit(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].contains("DISPLAY")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].contains("QT_QPA_PLATFORM=offscreen")) << lines[0].toStdString();
  EXPECT_FALSE(folder.Exists("harvex2.ini"));
}

TEST(ProgramBlock, ADisplayIsNeededOnlyByThePlatformsThatShowOnOne) {
  struct Case {
    const char* platform;
    const char* display;
    const char* wayland;
    bool refused;
  };
  const Case cases[] = {{"", "", "", true},          {"", ":0", "", false},
                        {"", "", "wayland-0", false}, {"xcb", "", "wayland-0", true},
                        {"xcb", ":1", "", false},      {"xcb:nomitshm;wayland", "", "", true},
                        {"offscreen", "", "", false},  {"vnc:size=800x600", "", "", false},
                        {"", "  ", "", true}};
  for (const Case& c : cases)
    EXPECT_EQ(app::MissingDisplayText(c.platform, c.display, c.wayland).isEmpty(), !c.refused)
        << c.platform << "|" << c.display << "|" << c.wayland;
}

// Once the database client has attached it keeps SIGTERM and SIGINT for
// itself; the program takes them back and closes its main window the normal
// way, so a logout or `kill` ends it with its settings written.
TEST(ProgramBlock, TerminationSignalsCloseTheMainWindowTheNormalWay) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    test_support::ProgramFolder folder;
    const QString database = core::DefaultLocalDatabase(folder.AppDir());
    testsupport::PlaceSchemaDatabase(database);
    testsupport::AddStartupAdministrator(database, folder.AppDir());
    RunningProgram program(folder);  // waits in its login dialog
    ASSERT_TRUE(program.WaitForLock());
    ASSERT_TRUE(program.WaitForOpenFile(QFileInfo(database).canonicalFilePath()));
    EXPECT_FALSE(folder.Exists("harvex2.ini"));
    ASSERT_TRUE(program.SignalUntilEnded(signal));
    EXPECT_EQ(program.ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_TRUE(folder.ReadFile("harvex2.ini").contains("[BAZY]"));
  }
}

TEST(ProgramBlock, AMissingDatabaseClientIsReported) {
  platform::ui::Responder answers;
  EXPECT_FALSE(app::CheckDatabaseClient("libno-such-client.so.2"));
  EXPECT_EQ(answers.Texts(), QStringList({"Nie zainstalowano klienta Interbase."}));
  EXPECT_TRUE(app::CheckDatabaseClient("libfbclient.so.2"));
  EXPECT_EQ(answers.Texts().size(), 1);
}

TEST(ProgramBlock, MissingInstallationSettingsStopTheStart) {
  test_support::ProgramFolder folder;
  platform::ui::Responder answers;
  EXPECT_TRUE(app::CheckInstallSettings(folder.AppDir()));
  QFile::remove(folder.Path("install.ini"));
  EXPECT_FALSE(app::CheckInstallSettings(folder.AppDir()));
  ASSERT_EQ(answers.Messages().size(), 1u);
  EXPECT_TRUE(answers.Messages()[0].text.contains("install.ini"));
}

TEST(ProgramBlock, TheCreationTableKeepsTheStartUpOrder) {
  const auto& table = app::CreationTable();
  ASSERT_FALSE(table.empty());
  int previous = 0;
  std::set<std::string> names;
  for (const auto& entry : table) {
    EXPECT_GT(entry.position, previous) << entry.className;
    EXPECT_LE(entry.position, 22) << entry.className;
    EXPECT_TRUE(names.insert(entry.globalName).second) << entry.globalName;
    previous = entry.position;
  }
  const std::map<std::string, int> known = {{"TformMAIN", 2}, {"TformCZYTNIKDANE", 9}, {"TCommon", 21}};
  for (const auto& entry : table) {
    if (known.count(entry.className)) {
      EXPECT_EQ(known.at(entry.className), entry.position) << entry.className;
    }
  }
}

TEST(ProgramBlock, TheLoopRunsUntilTheMainWindowClosesAndThenFreesTheWindows) {
  test_support::ProgramFolder folder;
  core::SetProgramFolder(folder.AppDir());
  testsupport::PlaceSchemaDatabase(core::DefaultLocalDatabase(folder.AppDir()));
  testsupport::AddStartupAdministrator(core::DefaultLocalDatabase(folder.AppDir()), folder.AppDir());
  platform::ui::Responder answers;
  answers.QueueDialog(testsupport::StartupLogin());
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (formMAIN && formMAIN->windowTitle().startsWith("VELMARA")) formMAIN->close();
  });
  closer.start(10);
  EXPECT_EQ(app::RunWindows(), 0);
  EXPECT_EQ(formMAIN, nullptr);
  EXPECT_TRUE(folder.Exists("harvex2.ini"));
  EXPECT_TRUE(answers.Messages().empty());
  core::SetProgramFolder(QString());
}

}  // namespace
