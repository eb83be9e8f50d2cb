#include "devices/device_configuration.h"

#include "devices/device_model_file.h"
#include "devices/device_state.h"

namespace devices {

int ModelGroupFromIni(const QString& modelId) {
  const QString& path = Device().modelFilePath;
  if (path.isEmpty()) return kKindRecorder;
  return DeviceModelFile(path).ModelGroup(modelId);
}

int DefaultRecordCapacity(const QString& modelId) { return DeviceModelFile::DefaultRecordCapacity(modelId); }

}  // namespace devices
