#pragma once
// SIGTERM and SIGINT (a desktop logout, `kill`, Ctrl+C) as events of the
// program's event loop.
//
// The database client installs handlers of its own for both signals at its
// first attach, after which they no longer end the process. The program
// names what a termination request does (close its main window the normal
// way); every attach then takes the two signals back: their handler only
// writes a byte into a pipe, and the event loop reads it and runs the
// program's handler on the main thread.

#include <signal.h>

#include <functional>

namespace platform::instance {

// What a SIGTERM or SIGINT does once reclaimed; runs on the main thread from
// the event loop (a nested one included). Without a handler nothing is
// reclaimed and the signals keep whatever handler they have.
void SetTerminationHandler(std::function<void()> handler);

// Installs the program's handler for SIGTERM and SIGINT again (a library may
// have replaced it since). Does nothing without a termination handler or a
// QCoreApplication. Main thread only.
void ReclaimTerminationSignals();

// Wraps a call into the database client: while it lives, SIGTERM and SIGINT
// wait in this thread (threads the client starts meanwhile never take them),
// so that the client's own handlers never see one; at its end the signals
// are reclaimed and a signal that came meanwhile reaches the program's
// handler. Without a termination handler it does nothing.
class TerminationSignalGuard {
 public:
  TerminationSignalGuard();
  ~TerminationSignalGuard();
  TerminationSignalGuard(const TerminationSignalGuard&) = delete;
  TerminationSignalGuard& operator=(const TerminationSignalGuard&) = delete;

 private:
  bool held_ = false;
  sigset_t savedMask_{};
};

}  // namespace platform::instance
