#pragma once
// The program's long-lived windows on a program folder of the test's own:
// created through the program's creation table (so in the program's order),
// with a responder that answers every message box and modal dialog, and
// freed again at the end of the test.
//
//   test_support::ProgramFolder folder;
//   test_support::MainWindowFixture windows(folder);
//   TformMAIN* main = windows.CreateAndShow();   // first display has run

#include <functional>
#include <memory>

#include "core/session.h"
#include "platform/ui/message_box.h"
#include "support/program_folder.h"

class TformMAIN;

namespace testsupport {
class PtyPair;
}

namespace test_support {

// Runs the event loop until the condition holds or the time is up; returns
// the condition.
bool ProcessEventsUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

class MainWindowFixture {
 public:
  explicit MainWindowFixture(const ProgramFolder& folder);
  ~MainWindowFixture();
  MainWindowFixture(const MainWindowFixture&) = delete;
  MainWindowFixture& operator=(const MainWindowFixture&) = delete;

  // The windows are created (the main window runs its creation steps).
  // Unless the test stored a port of its own, the device port is a
  // pseudo-terminal the fixture holds, so that the first display opens it
  // instead of a serial port of the machine.
  TformMAIN* Create();
  // Created, shown, and the first display has run from the event loop
  // (its login answered with the administrator added to the database).
  TformMAIN* CreateAndShow();
  // Frees the windows (as the program block does after its loop).
  void Destroy();

  platform::ui::Responder& Answers() { return responder_; }
  // The session the windows are created on, installed as the program's.
  core::Session& Session() { return session_; }
  // The held pseudo-terminal's path ("" when the test stored its own port).
  QString HeldPortName() const;

 private:
  platform::ui::Responder responder_;
  core::Session session_;
  core::SessionScope installed_{session_};
  bool created_ = false;
  std::unique_ptr<testsupport::PtyPair> port_;
};

}  // namespace test_support
