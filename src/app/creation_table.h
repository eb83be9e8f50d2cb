#pragma once
// The data modules and long-lived windows created at start, in their fixed
// order. Each entry creates one of them under its global name, at its place
// in the start-up order.

#include <vector>

namespace core {
struct Session;
}

namespace app {

struct CreationEntry {
  int position;            // place in the start-up order (1 to 22)
  const char* className;   // e.g. "TformMAIN"
  const char* globalName;  // e.g. "formMAIN"
  void (*create)(core::Session& session);
  void (*destroy)();
};

const std::vector<CreationEntry>& CreationTable();

// Creates every entry in order, handing the program's session to the windows
// that need it. An exception stops the creation and passes on.
void CreateLongLivedWindows(core::Session& session);
// Frees them in reverse order (after the message loop has ended).
void DestroyLongLivedWindows();

}  // namespace app
