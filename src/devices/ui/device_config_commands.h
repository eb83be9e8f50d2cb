#pragma once
// The device configuration commands of the main window that open windows of
// this library: the parameters and settings editors, the clock commands and
// (with the configuration read) the writes and the device setup.
// InstallDeviceConfigCommands puts them, and the adapter inputs and outputs
// commands, into the main window's command registry; the main window checks
// the rights of the items that need them before it runs them.

#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;
class TformKOFIGCZYT;
class TformUSTAWCZAS;

namespace devices::ui {

// Reads the device clock and shows it; weekdayName gives the name of a
// device weekday 0..7.
void ReadClockCommand(const std::function<QString(int)>& weekdayName);
// Sets the device clock from the date and seconds of `now` (the moment the
// dialog opens) and the hour and minute chosen in the dialog.
void SetClockCommand(TformUSTAWCZAS* dialog, const QDateTime& now);

// "Zapis parametrów" / "Zapis ustawień": the question, the configuration
// read, the editor unless configEdited, the write; the busy state during
// the read and the write, and the closing message only after a write that
// succeeded.
void WriteParametersCommand(QWidget* owner, bool configEdited);
void WriteSettingsCommand(QWidget* owner, bool configEdited);

// The device setup of a kind (0 recorder or seal, 2 adapter, 3 collector):
// administrators only; the dialog, then the setup; on success the panel's
// number and reading mode and IDS_250.
void ConfigureDeviceCommand(TformKOFIGCZYT* dialog, int kind);
// The read-out's call when the numbers of device and configuration differ:
// the dialog preset with the device's number, its initialisation disabled,
// the setup of a recorder or seal.
void ConfigureDeviceWithNumber(TformKOFIGCZYT* dialog, int deviceNumber);

void InstallDeviceConfigCommands();
void RemoveDeviceConfigCommands();

}  // namespace devices::ui
