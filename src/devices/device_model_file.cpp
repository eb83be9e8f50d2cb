#include "devices/device_model_file.h"

#include <QRegularExpression>

#include "platform/ini/ini_file.h"

namespace devices {

namespace {
const QString kMain = QStringLiteral("MAIN");
const QString kDefaultSection = QStringLiteral("err");
}  // namespace

QString DeviceModelFile::SectionOf(const QString& modelId) {
  // The whole id: "$" alone would also match before a final line break.
  static const QRegularExpression kModelId(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]{4}")));
  return kModelId.match(modelId).hasMatch() ? modelId : kDefaultSection;
}

int DeviceModelFile::DefaultRecordCapacity(const QString& modelId) {
  return modelId.trimmed().toUpper() == QLatin1String("10C0") ? 65536 : 4096;
}

int DeviceModelFile::ReadBack(const QString& section, const QString& key, int defaultValue) const {
  platform::ini::IniFile file(path_);
  const int value = file.ReadInteger(section, key, defaultValue);
  // A file that exists but cannot be read is not overwritten.
  if (file.ErrorText().isEmpty()) {
    file.WriteInteger(section, key, value);
    file.Save();
  }
  return value;
}

int DeviceModelFile::BaudRate() const { return ReadBack(kMain, QStringLiteral("predkosc"), 57600); }

int DeviceModelFile::AnswerDelay() const { return ReadBack(kMain, QStringLiteral("zwloka"), 30); }

ModelCapacities DeviceModelFile::ReadModel(const QString& modelId) const {
  const QString section = SectionOf(modelId);
  platform::ini::IniFile file(path_);
  ModelCapacities m;
  m.points = file.ReadInteger(section, QStringLiteral("punkty"), 511);
  m.events = file.ReadInteger(section, QStringLiteral("zapisy"), DefaultRecordCapacity(modelId));
  m.kind = file.ReadInteger(section, QStringLiteral("grupa"), kKindRecorder);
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
  return file.ReadInteger(SectionOf(modelId), QStringLiteral("grupa"), kKindRecorder);
}

}  // namespace devices
