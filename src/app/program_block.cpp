#include "app/program_block.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <exception>

#include "app/creation_table.h"
#include "core/application.h"
#include "core/client_check.h"
#include "core/interface_language.h"
#include "core/install_settings.h"
#include "core/session.h"
#include "core/ui/main_window.h"
#include "platform/instance/single_instance.h"
#include "reports/mail_settings.h"
#include "platform/instance/termination_signals.h"

namespace app {

namespace {

void PlainMessage(const QString& text) { core::ShowPlainMessage(nullptr, text); }

// Initialisation of the units, before the program block runs: the place of
// the report engine's Polish interface texts and the framed protocol's port
// object; none of them needs setting up yet. The mail settings are read
// once the windows exist (RunWindows).
void InitialiseUnits() {}

}  // namespace

QString MissingDisplayText(const QString& platform, const QString& display, const QString& waylandDisplay) {
  // "xcb:<options>;wayland": the first platform named is the one Qt tries.
  const QString chosen = platform.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0).trimmed();
  const bool hasDisplay = !display.trimmed().isEmpty();
  const bool hasWayland = !waylandDisplay.trimmed().isEmpty();
  bool found = true;  // offscreen, vnc, linuxfb, ... need neither
  if (chosen.isEmpty()) found = hasDisplay || hasWayland;  // Qt's default: X11 or Wayland
  else if (chosen == QLatin1String("xcb")) found = hasDisplay;
  if (found) return QString();
  return QStringLiteral(
      "tormic: no display to show the windows on: set DISPLAY (or WAYLAND_DISPLAY), "
      "or QT_QPA_PLATFORM=offscreen to run without one");
}

bool TakeSingleInstance(platform::instance::SingleInstance& instance) {
  switch (instance.Acquire()) {
    case platform::instance::SingleInstance::Result::Acquired:
      return true;
    case platform::instance::SingleInstance::Result::Running:
      PlainMessage(QString::fromUtf8(kAlreadyRunning));
      return false;
    case platform::instance::SingleInstance::Result::Failed:
      PlainMessage(instance.ErrorText());
      return false;
  }
  return false;
}

bool CheckDatabaseClient(const QString& library) {
  if (core::DatabaseClientInstalled(library)) return true;
  PlainMessage(QString::fromUtf8(kNoDatabaseClient));
  return false;
}

bool CheckInstallSettings(const QString& programFolder) {
  core::InstallSettings install;
  QString error;
  if (core::LoadInstallSettings(programFolder, &install, &error)) return true;
  PlainMessage(error);
  return false;
}

// A SIGTERM or SIGINT closes the main window the normal way (settings
// written, logout logged), which ends the loop. One that comes while the
// windows are still being created (in a message box of the creation) ends
// that box and every later one, and the window is closed once they are all
// there.
bool g_loopRunning = false;
bool g_terminationPending = false;

void OnTermination() {
  if (g_loopRunning && formMAIN) {
    formMAIN->close();
    return;
  }
  g_terminationPending = true;
  QCoreApplication::exit(0);
}

int RunWindows() {
  int result = 0;
  // The session of the run: filled by the main window's creation and login,
  // read by every window and the logic they call.
  core::Session session;
  core::SessionScope installed(session);
  platform::instance::SetTerminationHandler(OnTermination);
  try {
    CreateLongLivedWindows(session);
    // The mail settings need the installation's key, which the main
    // window's creation has read.
    reports::ReadMailSettings();
    if (g_terminationPending) {
      formMAIN->close();
    } else {
      // Maximized; without a window manager the available area is the size.
      if (const QScreen* screen = formMAIN->screen()) formMAIN->setGeometry(screen->availableGeometry());
      formMAIN->showMaximized();
      g_loopRunning = true;
      result = QApplication::exec();
      g_loopRunning = false;
    }
  } catch (const std::exception&) {
    result = 1;
  }
  platform::instance::SetTerminationHandler(nullptr);
  DestroyLongLivedWindows();
  return result;
}

int ProgramMain(int argc, char** argv) {
  // Qt would abort with a long text of its own.
  const QString noDisplay = MissingDisplayText(qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
                                               qEnvironmentVariable("WAYLAND_DISPLAY"));
  if (!noDisplay.isEmpty()) {
    std::fprintf(stderr, "%s\n", noDisplay.toLocal8Bit().constData());
    return 1;
  }
  InitialiseUnits();
  QApplication application(argc, argv);
  // Qt's own texts and the shown dates follow the interface language.
  core::FollowInterfaceLanguage();
  QCoreApplication::setApplicationVersion(QStringLiteral(TORMIC_VERSION));
  core::SetApplicationTitle(QStringLiteral("Dornik"));
  QCoreApplication::processEvents();

  platform::instance::SingleInstance instance;
  if (!TakeSingleInstance(instance)) return 0;

  core::SetApplicationHelpFile(core::ProgramFolder() + QStringLiteral("HARVEX.HLP"));

  if (!CheckDatabaseClient(QString::fromLatin1(core::kDatabaseClientLibrary))) return 0;
  // Without the installation's key no stored password can be read or
  // written, so the program does not start.
  if (!CheckInstallSettings(core::ProgramFolder())) return 0;

  const int result = RunWindows();
  instance.Release();
  return result;
}

}  // namespace app
