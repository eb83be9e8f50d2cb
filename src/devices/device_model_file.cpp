#include "devices/device_model_file.h"

#include <QRegularExpression>

#include "platform/ini/ini_file.h"
#include "platform/serial/serial_line.h"

namespace devices {

namespace {
const QString kMain = QStringLiteral("MAIN");
const QString kDefaultSection = QStringLiteral("err");

// What the program can use; anything else in the file reads as the default
// (and the default is what is written back). Slots are addressed by the
// frame's 16-bit address: points 1 to 65535, events 0 to 65535.
constexpr int kMaxPoints = 65535;
constexpr int kMaxEvents = 65536;
constexpr int kMaxAnswerDelayMs = 60000;

bool IsUsableBaudRate(int rate) { return platform::serial::SpeedConstant(rate) != 0; }

int ReadIn(const platform::ini::IniFile& file, const QString& section, const QString& key, int defaultValue,
           int low, int high) {
  const int value = file.ReadInteger(section, key, defaultValue);
  return value >= low && value <= high ? value : defaultValue;
}
}  // namespace

QString DeviceModelFile::SectionOf(const QString& modelId) {
  // The whole id: "$" alone would also match before a final line break.
  static const QRegularExpression kModelId(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]{4}")));
  return kModelId.match(modelId).hasMatch() ? modelId : kDefaultSection;
}

int DeviceModelFile::DefaultRecordCapacity(const QString& modelId) {
  return modelId.trimmed().toUpper() == QLatin1String("10C0") ? 65536 : 4096;
}

int DeviceModelFile::ReadBack(const QString& section, const QString& key, int defaultValue,
                              bool (*usable)(int)) const {
  platform::ini::IniFile file(path_);
  int value = file.ReadInteger(section, key, defaultValue);
  if (!usable(value)) value = defaultValue;
  // A file that exists but cannot be read is not overwritten.
  if (file.ErrorText().isEmpty()) {
    file.WriteInteger(section, key, value);
    file.Save();
  }
  return value;
}

int DeviceModelFile::BaudRate() const { return ReadBack(kMain, QStringLiteral("predkosc"), 57600, IsUsableBaudRate); }

int DeviceModelFile::AnswerDelay() const {
  return ReadBack(kMain, QStringLiteral("zwloka"), 30, [](int ms) { return ms >= 0 && ms <= kMaxAnswerDelayMs; });
}

ModelCapacities DeviceModelFile::ReadModel(const QString& modelId) const {
  const QString section = SectionOf(modelId);
  platform::ini::IniFile file(path_);
  ModelCapacities m;
  m.points = ReadIn(file, section, QStringLiteral("punkty"), 511, 1, kMaxPoints);
  m.events = ReadIn(file, section, QStringLiteral("zapisy"), DefaultRecordCapacity(modelId), 1, kMaxEvents);
  m.kind = ReadIn(file, section, QStringLiteral("grupa"), kKindRecorder, kKindAdapter, kKindSeal);
  if (file.ErrorText().isEmpty()) {
    file.WriteInteger(section, QStringLiteral("punkty"), m.points);
    file.WriteInteger(section, QStringLiteral("zapisy"), m.events);
    file.WriteInteger(section, QStringLiteral("grupa"), m.kind);
    file.Save();
  }
  return m;
}

int DeviceModelFile::ModelGroup(const QString& modelId) const {
  platform::ini::IniFile file(path_);
  if (!file.ErrorText().isEmpty()) return kKindRecorder;
  return ReadIn(file, SectionOf(modelId), QStringLiteral("grupa"), kKindRecorder, kKindAdapter, kKindSeal);
}

}  // namespace devices
