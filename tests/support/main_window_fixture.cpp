#include "support/main_window_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "app/creation_table.h"
#include "core/application.h"
#include "core/ui/main_window.h"
#include "core/settings.h"
#include "data/current_group.h"
#include "platform/lang/lang.h"
#include "platform/registry/registry.h"
#include "support/data_module_fixture.h"
#include "support/devsim_process.h"
#include "support/program_windows.h"

namespace test_support {

bool ProcessEventsUntil(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

MainWindowFixture::MainWindowFixture(const ProgramFolder& folder)
{
  core::SetProgramFolder(folder.AppDir());
  core::ResetProgramEnding();
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
}

MainWindowFixture::~MainWindowFixture() {
  Destroy();
  core::SetProgramFolder(QString());
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
}

TformMAIN* MainWindowFixture::Create() {
  // The start-up connects to the database its settings name; by default a
  // database in the program folder.
  testsupport::PlaceSchemaDatabase(core::DefaultLocalDatabase(core::ProgramFolder()));
  testsupport::AddStartupAdministrator(core::DefaultLocalDatabase(core::ProgramFolder()), core::ProgramFolder());
  platform::registry::Registry registry;
  const QString key = QString::fromLatin1(core::kPortRegistryKey);
  if (!registry.ValueExists(key, QStringLiteral("Port"))) {
    port_ = std::make_unique<testsupport::PtyPair>();
    registry.WriteString(key, QStringLiteral("Port"), port_->SlavePath());
    QString error;
    if (!registry.Save(&error)) ADD_FAILURE() << "the test port was not stored: " << error.toStdString();
  }
  // As at the program's start, no group is current (a group of an earlier
  // test with the same id would keep that test's mode).
  data::ProgramCurrentGroup() = data::CurrentGroup();
  app::CreateLongLivedWindows(session_);
  created_ = true;
  return formMAIN;
}

TformMAIN* MainWindowFixture::CreateAndShow() {
  TformMAIN* window = Create();
  responder_.QueueDialog(testsupport::StartupLogin());
  window->show();
  EXPECT_TRUE(ProcessEventsUntil([window] { return window->windowTitle().startsWith(QLatin1String("VELMARA")); }))
      << "the first display did not run";
  return window;
}

QString MainWindowFixture::HeldPortName() const { return port_ ? port_->SlavePath() : QString(); }

void MainWindowFixture::Destroy() {
  if (!created_) return;
  app::DestroyLongLivedWindows();
  created_ = false;
}

}  // namespace test_support
