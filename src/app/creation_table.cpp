#include "app/creation_table.h"

#include <QApplication>

#include "core/common.h"
#include "core/session.h"
#include "core/ui/device_panel.h"
#include "core/ui/main_window.h"
#include "core/ui/settings_dialog.h"
#include "core/ui/user_edit_dialog.h"
#include "data/dm.h"
#include "devices/device_dialogs.h"
#include "devices/ui/com_dialog.h"
#include "devices/ui/read_method_dialog.h"
#include "devices/ui/set_clock_dialog.h"
#include "devices/ui/transfer_notice.h"
#include "devices/ui/warning_dialog.h"

namespace app {

namespace {

template <typename T>
void Free(T*& global) {
  delete global;
  global = nullptr;
}

}  // namespace

const std::vector<CreationEntry>& CreationTable() {
  // Windows created after the data module link to its datasets; the
  // settings dialog's creation loads the settings that later windows read.
  static const std::vector<CreationEntry> table = {
      {1, "Tdm", "dm", [](core::Session&) { dm = new Tdm; }, [] { Free(dm); }},
      {2, "TformMAIN", "formMAIN", [](core::Session& s) { formMAIN = new TformMAIN(s); }, [] { Free(formMAIN); }},
      {3, "TformKONFIG", "formKONFIG", [](core::Session& s) { formKONFIG = new TformKONFIG(s, formMAIN); }, [] { Free(formKONFIG); }},
      {8, "TformUSEREDIT", "formUSEREDIT", [](core::Session&) { formUSEREDIT = new TformUSEREDIT(formMAIN); },
       [] { Free(formUSEREDIT); }},
      {9, "TformCZYTNIKDANE", "formCZYTNIKDANE", [](core::Session&) { formCZYTNIKDANE = new TformCZYTNIKDANE; },
       [] { Free(formCZYTNIKDANE); }},
      {10, "TformUSTAWCZAS", "formUSTAWCZAS", [](core::Session&) { formUSTAWCZAS = new TformUSTAWCZAS(formMAIN); },
       [] { Free(formUSTAWCZAS); }},
      {16, "TformKOMUNIKAT", "formKOMUNIKAT", [](core::Session&) { formKOMUNIKAT = new TformKOMUNIKAT(formMAIN); },
       [] { Free(formKOMUNIKAT); }},
      {21, "TCommon", "Common", [](core::Session&) { Common = new TCommon; }, [] { Free(Common); }},
  };
  return table;
}

void CreateLongLivedWindows(core::Session& session) {
  // The device dialogs that the main window's commands open.
  devices::SetDeviceDialogs({[](QWidget* owner, QString& name) { return SelectComPort(owner, name); },
                             [](QWidget* owner) { return ShowReadMethodDialog(owner); },
                             [](QWidget* owner, int kind) { return ShowWarningDialog(owner, kind); }});
  for (const CreationEntry& entry : CreationTable()) entry.create(session);
}

void DestroyLongLivedWindows() {
  devices::SetDeviceDialogs({});
  const auto& table = CreationTable();
  for (auto it = table.rbegin(); it != table.rend(); ++it) it->destroy();
}

}  // namespace app
