#include "data/config_entries.h"

#include "data/kinds.h"
#include "platform/text/cp1250.h"
#include "platform/text/text_helpers.h"

namespace data {

namespace {

using namespace config;

struct EntryRange {
  int first, last;
  const char* meaning;
  ConfigArea area;
  EntryForm form;
  int rawBytes;
  int adapterRawBytes;
  bool byteProtocol;
  const char* captionKey;
};

constexpr auto P = ConfigArea::Parameters;
constexpr auto S = ConfigArea::System;
constexpr auto K = ConfigArea::Settings;
constexpr auto T = EntryForm::Text;

// clang-format off
constexpr EntryRange kRanges[] = {
    { 1, 50, "device parameter",                               P, T,                  0,  0, true,  "IDS_426"},
    {51, 51, "serial number; its first four characters: the model id", S, T,          0,  0, true,  "IDS_428"},
    {52, 52, "system entry",                                   S, T,                  0,  0, true,  "IDS_428"},
    {53, 53, "firmware version",                               S, T,                  0,  0, true,  "IDS_428"},
    {54, 60, "system entry",                                   S, T,                  0,  0, true,  "IDS_428"},
    {61, 61, "clock correction, seconds per week (-25..25)",   K, EntryForm::ClockBcd, 0, 0, true,  "IDS_431"},
    {62, 62, "default tolerance, minutes",                     K, EntryForm::Bcd,     0,  0, true,  "IDS_432"},
    {63, 63, "name block: name 1..64, extra text 65..96",      K, EntryForm::Raw,   kBlockBytes, 0, true, "IDS_433"},
    {64, 64, "random schedules: 16 characters 0 or 1",         K, T,                  0,  0, true,  "IDS_430"},
    {65, 65, "reserve",                                        K, T,                  0,  0, true,  "IDS_430"},
    {66, 66, "adapters: configuration of the 8 inputs; else reserve", K, T,           0, kInputsBytes, true, "IDS_430"},
    {67, 74, "adapters: configuration of one output; else reserve",   K, T,           0, kBlockBytes, true,  "IDS_430"},
    {75, 78, "reserve",                                        K, T,                  0,  0, true,  "IDS_430"},
    {79, 79, "advanced settings block",                        K, EntryForm::Raw,   kBlockBytes, 0, false, "IDS_430"},
    {80, 80, "device number: # number # CR",                   K, T,                  0,  0, true,  "IDS_434"},
};
// clang-format on

std::array<ConfigEntryInfo, kEntryCount> BuildTable() {
  std::array<ConfigEntryInfo, kEntryCount> table{};
  for (const EntryRange& r : kRanges) {
    for (int n = r.first; n <= r.last; ++n) {
      table[n - 1] = {n, r.meaning, r.area, r.form, r.rawBytes, r.adapterRawBytes, r.byteProtocol, r.captionKey};
    }
  }
  return table;
}

QByteArray ZeroFilled(QByteArray bytes, int size) {
  bytes.truncate(size);
  if (bytes.size() < size) bytes.append(size - bytes.size(), '\0');
  return bytes;
}

int DecimalOrZero(const QString& stored) {
  bool ok = false;
  const int value = platform::text::UnescapeControlChars(stored).trimmed().toInt(&ok);
  return ok ? value : 0;
}

}  // namespace

const std::array<ConfigEntryInfo, kEntryCount>& ConfigEntries() {
  static const std::array<ConfigEntryInfo, kEntryCount> table = BuildTable();
  return table;
}

const ConfigEntryInfo& ConfigEntry(int number) {
  Q_ASSERT(number >= 1 && number <= kEntryCount);
  if (number < 1 || number > kEntryCount) number = 1;
  return ConfigEntries()[number - 1];
}

QString AreaText(ConfigArea area) {
  switch (area) {
    case ConfigArea::Parameters: return QStringLiteral("K1");
    case ConfigArea::System: return QStringLiteral("SYS");
    case ConfigArea::Settings: break;
  }
  return QStringLiteral("K2");
}

QString AreaTextOfEntry(int number) { return AreaText(ConfigEntry(number).area); }

int AreaIndex(int number) {
  switch (ConfigEntry(number).area) {
    case ConfigArea::Parameters: return number - 1;
    case ConfigArea::System: return -1;
    case ConfigArea::Settings: break;
  }
  return number - kFirstSetting;
}

EntryForm FormInGroup(int number, int groupMode) {
  const ConfigEntryInfo& e = ConfigEntry(number);
  if (e.adapterRawBytes > 0 && groupMode == kModeAdapter) return EntryForm::Raw;
  return e.form;
}

int RawBytesInGroup(int number, int groupMode) {
  const ConfigEntryInfo& e = ConfigEntry(number);
  if (FormInGroup(number, groupMode) != EntryForm::Raw) return 0;
  return e.form == EntryForm::Raw ? e.rawBytes : e.adapterRawBytes;
}

QByteArray BufferToText(const QByteArray& buffer, bool raw, int length) {
  const QByteArray bytes = buffer.left(length);
  if (raw) return bytes;
  const int zero = bytes.indexOf('\0');
  return zero < 0 ? bytes : bytes.left(zero);
}

QString StoredValueFromDevice(int number, int groupMode, const QByteArray& buffer) {
  const quint8 first = buffer.isEmpty() ? 0 : static_cast<quint8>(buffer.at(0));
  switch (FormInGroup(number, groupMode)) {
    case EntryForm::ClockBcd: {
      const int value = platform::text::BcdToInt(first);
      return QString::number(value == 0 ? 0 : value - kClockCorrectionOffset);
    }
    case EntryForm::Bcd:
      return QString::number(platform::text::BcdToInt(first));
    case EntryForm::Raw: {
      const int size = RawBytesInGroup(number, groupMode);
      return platform::text::FromCp1250(ZeroFilled(BufferToText(buffer, true, size), size));
    }
    case EntryForm::Text: break;
  }
  return platform::text::FromCp1250(BufferToText(buffer, false, buffer.size()));
}

QByteArray DeviceBytesFromStored(int number, int groupMode, const QString& stored) {
  switch (FormInGroup(number, groupMode)) {
    case EntryForm::ClockBcd:
      return QByteArray(1, static_cast<char>(platform::text::IntToBcd(DecimalOrZero(stored) + kClockCorrectionOffset)));
    case EntryForm::Bcd:
      return QByteArray(1, static_cast<char>(platform::text::IntToBcd(DecimalOrZero(stored))));
    case EntryForm::Raw:
      return ZeroFilled(platform::text::UnescapeAllChars(platform::text::ToCp1250(stored)),
                        RawBytesInGroup(number, groupMode));
    case EntryForm::Text: break;
  }
  const QByteArray bytes = platform::text::ToCp1250(stored);
  return number >= kFirstSetting ? platform::text::UnescapeAllChars(bytes)
                                 : platform::text::UnescapeControlChars(bytes);
}

}  // namespace data
