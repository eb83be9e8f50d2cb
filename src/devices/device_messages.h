#pragma once
// The few messages the protocol layer shows itself: plain message boxes
// with texts of the main window's translation table.

#include <QString>

namespace devices {

// The name of the main window's translation table.
inline constexpr char kMainWindowTable[] = "main_window";

// Shows the text of key (followed by suffix) in a plain message box.
void ShowDeviceMessage(const QString& key, const QString& suffix = {});

}  // namespace devices
