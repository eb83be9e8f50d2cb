#pragma once
// The configuration read of the connected device and what follows it: the
// device panel, the model's limits from the device-model file, the device's
// group made current (a device in no group is first assigned to a group the
// user chooses), and the entries stored for that group when device and group
// agree.
//
// Errors: device failures are results (false); database errors of the
// membership and the stores pass up (platform::db::DbError) to the command,
// which reports them.

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

namespace devices {

struct DevicePanelTexts;

// The window side of the device panel: the main window installs it.
class DevicePanelUi {
 public:
  virtual ~DevicePanelUi() = default;
  // Shows the texts, docks the panel (height 155) and repaints it.
  virtual void ShowDevicePanel(const DevicePanelTexts& texts) = 0;
  // Repaints the main window, the panel and the transfer notice when it is
  // visible (after a dialog closed over them).
  virtual void RepaintAfterDialog() = 0;
};
void SetDevicePanelUi(DevicePanelUi* ui);
DevicePanelUi* InstalledDevicePanelUi();

// A device in no group when no group of its kind exists: nothing is
// assigned; the command reports it.
class NoDeviceGroupError : public std::runtime_error {
 public:
  NoDeviceGroupError() : std::runtime_error("no group of the device's kind") {}
};

// The configuration read. bankGroup 0: the ordinary read of the connected
// device (panel, capacities, kind, group membership, and the entries moved
// to the current group when device and group match and moveToCurrentGroup
// is set); a group id above 0: the collector's memory bank read into that
// group, nothing else. modelId := the device's model id (ordinary read).
// True when all 80 entries were read, also when device and group do not
// match. Entries are staged in group -1; their raw-or-text form follows the
// mode of the group they are stored for (the device's group, known after
// the membership step, or the bank group).
bool ReadDeviceConfiguration(QString& modelId, int bankGroup, bool moveToCurrentGroup);

// True when the device read last fits the current group; on a mismatch the
// composed warning when showReason. Refreshes CurrentGroupClass.
bool CheckDeviceMatchesGroup(bool showReason);
// The warning text for a device kind and reading mode in a group of that
// mode; none when they fit. Only the first failing test reports.
std::optional<QString> DeviceGroupMismatchText(int deviceKind, bool anyPointsDevice, int groupMode);
// Connection type other than the byte protocol and reading mode 2.
bool IsAnyPointsDevice();

// Makes the device's group current; a device in no group is first assigned
// to the group chosen in the device-group choice (however it closes, the
// group selected then). A stored device takes the panel's name unless the
// panel shows none, else the panel shows the stored one.
void AssignDeviceToGroup(int deviceNumber);

// A fresh detection, then the configuration read inside the busy state; a
// failure (database and port errors included) shows IDS_411 with its text.
bool ReadConfigurationReportingFailure(bool moveToCurrentGroup);

// The command "Odczyt ustawień" / "Odczyt parametrów": the read with the
// busy state, then IDS_411 or the device check and IDS_410.
void ReadSettingsCommand();

// Pieces of the read, for their tests.
// Entry 80 ("#" number "#" CR): the text between its first two "#" ("21"
// when there is no second one); *number := that text as an integer, 0 when
// it is not one.
QString DeviceNumberText(const QByteArray& entry80, int* number);
// The battery label of a reading r in tenths of a volt (with the voltage
// below 240); *red for readings up to 34.
QString BatteryLabel(int reading, bool* red);
QString SealBatteryLabel(int code);

// The model file's kind ("grupa") of a model id: the section [modelId] of
// the device-model file ("err" for an empty or unusable id); 2 when it is
// missing or the file cannot be read. Nothing is written.
int ModelGroupFromIni(const QString& modelId);

// 65536 for the collector "10C0" (trimmed, any letter case), else 4096.
int DefaultRecordCapacity(const QString& modelId);

}  // namespace devices
