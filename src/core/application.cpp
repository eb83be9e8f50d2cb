/*
 * Keeps the program folder, title, help file and end request in file-level globals that the
 * windows read and set through these functions. EndProgram raises the end flag, hides and disables
 * every top-level window, then leaves the event loop without asking any window to close.
 */
#include "core/application.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "platform/ui/message_box.h"

namespace core {

namespace {
QString g_program_folder;
QString g_title;
QString g_help_file;
bool g_ending = false;
}  // namespace

QString ProgramFolder() {
  // An empty stored folder means none was set, so each call recomputes it from the running program
  // file's folder.
  if (!g_program_folder.isEmpty()) return g_program_folder;
  return QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
}

void SetProgramFolder(const QString& folder) {
  // The slash is added only when missing, so "/opt/x" becomes "/opt/x/" and "/opt/x/" stays as it
  // is. An empty folder stays empty, which sends ProgramFolder back to the program file's folder.
  g_program_folder = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString ApplicationTitle() { return g_title; }
void SetApplicationTitle(const QString& title) { g_title = title; }

QString ApplicationHelpFile() { return g_help_file; }
void SetApplicationHelpFile(const QString& path) { g_help_file = path; }

void ShowPlainMessage(QWidget* parent, const QString& text) {
  platform::ui::ShowMessage(parent, g_title, text, platform::ui::Icon::None, platform::ui::Buttons::Ok);
}

void EndProgram() {
  g_ending = true;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    window->setEnabled(false);
    window->hide();
  }
  // exit() rather than quit(): quit() would first ask the windows to close,
  // which runs the main window's close handling.
  QCoreApplication::exit(0);
}

bool ProgramEnding() { return g_ending; }
void ResetProgramEnding() { g_ending = false; }

}  // namespace core
