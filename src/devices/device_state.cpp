#include "devices/device_state.h"

namespace devices {

DeviceState& Device() {
  static DeviceState state;
  return state;
}

bool IsAdapterModel() { return Device().ModelId == QLatin1String(kAdapterModelId); }
bool IsCollectorModel() { return Device().ModelId == QLatin1String(kCollectorModelId); }

}  // namespace devices
