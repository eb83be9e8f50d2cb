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
};

void SetDeviceDialogs(DeviceDialogs dialogs);
const DeviceDialogs& InstalledDeviceDialogs();

}  // namespace devices
