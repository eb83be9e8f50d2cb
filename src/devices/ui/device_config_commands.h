#pragma once
// The device configuration commands of the main window that open windows of
// this library: the parameters and settings editors, the clock commands and
// (with the configuration read) the writes and the device setup.
// InstallDeviceConfigCommands puts them into the main window's command
// registry; the main window checks the rights before it runs them.

#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;
class TformUSTAWCZAS;

namespace devices::ui {

// Reads the device clock and shows it; weekdayName gives the name of a
// device weekday 0..7.
void ReadClockCommand(const std::function<QString(int)>& weekdayName);
// Sets the device clock from the date and seconds of `now` (the moment the
// dialog opens) and the hour and minute chosen in the dialog.
void SetClockCommand(TformUSTAWCZAS* dialog, const QDateTime& now);

void InstallDeviceConfigCommands();
void RemoveDeviceConfigCommands();

}  // namespace devices::ui
