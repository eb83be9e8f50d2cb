#pragma once
// The program block: one running copy, the help file, the database client
// check, the long-lived windows and the message loop.
//
// Errors: a refused start says why in a plain box and returns; an exception
// while the long-lived windows are created or the loop runs ends the
// program without a message (result 1).

#include <QString>

namespace platform::instance {
class SingleInstance;
}

namespace app {

// The message of a refused second start.
inline constexpr const char* kAlreadyRunning = "Jest już uruchomiona kopia Harvexa !";
// The message of a missing database client.
inline constexpr const char* kNoDatabaseClient = "Nie zainstalowano klienta Interbase.";

// The one line said instead of starting when there is no display to show
// the windows on (neither DISPLAY nor WAYLAND_DISPLAY for Qt's default
// platform, no DISPLAY for "xcb"); empty when the platform chosen has what
// it needs. The arguments are the values of QT_QPA_PLATFORM, DISPLAY and
// WAYLAND_DISPLAY.
QString MissingDisplayText(const QString& platform, const QString& display, const QString& waylandDisplay);

// Takes the single-instance lock. When another copy holds it (or no safe
// lock folder exists), says so in a plain message box and returns false.
bool TakeSingleInstance(platform::instance::SingleInstance& instance);

// True when the database client library loads; otherwise says so in a plain
// message box.
bool CheckDatabaseClient(const QString& library);

// True when the installation settings (the cipher key of stored passwords)
// can be read from the program folder; otherwise shows why.
bool CheckInstallSettings(const QString& programFolder);

// Creates the long-lived windows in their order, shows the main window and
// runs the message loop; frees the windows when the loop has ended. An
// exception while they are created or the loop runs ends it silently
// (result 1).
int RunWindows();

// The whole program: no arguments are used; returns the process's exit code
// (1 when there is no display).
int ProgramMain(int argc, char** argv);

}  // namespace app
