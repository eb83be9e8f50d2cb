#pragma once
// Program-wide state of the running application that the windows share: its
// title, its help file and the request to end the program.

#include <QString>

class QWidget;

namespace core {

// The program folder (FAppDir): the folder of the program file, with a
// trailing "/". A program block run inside another process (a test) sets it.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// The application title (the program block sets "Dornik"; the main window's
// title replaces it).
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// The help file that the help command shows.
QString ApplicationHelpFile();
void SetApplicationHelpFile(const QString& path);

// A plain message box: captioned with the application title, no icon, OK.
void ShowPlainMessage(QWidget* parent, const QString& text);

// Ends the program: hides and disables every window, so none stays usable,
// and asks every running event loop to leave. The caller's handler goes on
// to its end; no close handling of the main window runs.
void EndProgram();
// True once EndProgram has been called.
bool ProgramEnding();
// Forgets an earlier EndProgram (for a new run in the same process).
void ResetProgramEnding();

}  // namespace core
