#pragma once
// The device dialogs that windows of lower layers open (the main window's
// port command, the read-out): the window layer installs them at start, so
// that their callers need not depend on it. Without an installed one a
// dialog counts as cancelled.

#include <QString>
#include <functional>

class QWidget;

namespace devices {

struct DeviceDialogs {
  // True and the chosen port name on OK.
  std::function<bool(QWidget* owner, QString& portName)> selectComPort;
  // True when the thorough read was chosen.
  std::function<bool(QWidget* owner)> readMethod;
  // True when Yes was pressed; kind 0 before reading all events, 1 before
  // writing point descriptions.
  std::function<bool(QWidget* owner, int kind)> warning;
  // The device-group choice for a device in no group (name field disabled):
  // the id of the group selected when it closed, however it closed (-1 when
  // no group of the model's kind is listed); deviceName := the trimmed name.
  std::function<int(QWidget* owner, const QString& modelId, const QString& presetName, QString& deviceName)>
      chooseDeviceGroup;
};

void SetDeviceDialogs(DeviceDialogs dialogs);
const DeviceDialogs& InstalledDeviceDialogs();

}  // namespace devices
