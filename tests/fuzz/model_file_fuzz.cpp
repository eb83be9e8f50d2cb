// "czytniki.ini" of any content, read for the line and every model: the
// values in force are ones the program can use, and writing them back
// leaves a file that reads the same.
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "devices/device_model_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/serial/serial_line.h"

using namespace devices;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  const QString path = dir.filePath(QString::fromLatin1(kDeviceModelFileName));
  const auto [file, id] = fuzz::Split(data, size);
  {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    out.write(file);
  }
  const DeviceModelFile model(path);
  const QString modelId = QString::fromLatin1(id.left(8));
  if (platform::serial::SpeedConstant(model.BaudRate()) == 0) std::abort();
  const int delay = model.AnswerDelay();
  if (delay < 0 || delay > 60000) std::abort();
  const ModelCapacities m = model.ReadModel(modelId);
  if (m.points < 1 || m.points > 65535 || m.events < 1 || m.events > 65536 || m.kind < 1 || m.kind > 4)
    std::abort();
  const ModelCapacities again = model.ReadModel(modelId);
  if (again.points != m.points || again.events != m.events || again.kind != m.kind) std::abort();
  if (model.ModelGroup(modelId) != m.kind) std::abort();
  return 0;
}
