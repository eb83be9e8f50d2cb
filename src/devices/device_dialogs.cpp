#include "devices/device_dialogs.h"

namespace devices {

namespace {
DeviceDialogs& Dialogs() {
  static DeviceDialogs dialogs;
  return dialogs;
}
}  // namespace

void SetDeviceDialogs(DeviceDialogs dialogs) { Dialogs() = std::move(dialogs); }
const DeviceDialogs& InstalledDeviceDialogs() { return Dialogs(); }

}  // namespace devices
