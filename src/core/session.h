#pragma once
// The session of the running program: who is logged in, the settings in
// force, the installation settings and the state of the database connection.
//
// The program block owns the one session for the whole run and hands it to
// the windows that need it. Logic that is called without a window (rights
// checks, the activity log) reads the session the program block installed.

#include <QString>

#include "core/install_settings.h"
#include "core/settings.h"

namespace core {

// The user of the last successful login; id 0 before any.
struct LoggedInUser {
  int id = 0;
  QString login;
  QString name;
  QString rights;
  QString password;  // in clear, for the record-deletion check; never shown or logged
};

// What became of the database connection made at start and of the settings
// dialog's reconnection.
struct ConnectionState {
  bool failed = false;           // the connection at start failed
  bool reconnectFailed = false;  // the settings dialog's reconnection failed
  bool reconnected = false;      // the settings dialog connected anew
};

struct Session {
  LoggedInUser user;
  ProgramSettings settings;  // the settings in force (read at start, changed by the settings dialog)
  InstallSettings install;
  ConnectionState connection;
  // Protocol settings the device layer takes: Mazovia conversion of device
  // texts and the number of attempts of a framed exchange.
  bool mazoviaConversion = true;
  int retryCount = 100;
};

// The session the program block installed; nullptr before and after the run.
Session* ProgramSession();
void SetProgramSession(Session* session);

// The export folder of the settings in force (the program folder's EXPORT
// when none is set or no session is installed), with a trailing "/".
QString ExportFolder();

// Installs a session for the life of this object (and puts back the one
// before it).
class SessionScope {
 public:
  explicit SessionScope(Session& session);
  ~SessionScope();
  SessionScope(const SessionScope&) = delete;
  SessionScope& operator=(const SessionScope&) = delete;

 private:
  Session* previous_;
};

}  // namespace core
