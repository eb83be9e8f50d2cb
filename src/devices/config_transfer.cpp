#include "devices/config_transfer.h"

#include <algorithm>

#include "devices/byte_protocol.h"
#include "devices/device_messages.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "devices/frame.h"
#include "devices/framed_protocol.h"
#include "platform/serial/com_port.h"
#include "platform/text/text_helpers.h"

namespace devices {

namespace {

quint8 Banked(quint8 command, bool bank) { return bank ? static_cast<quint8>(command + cmd::kBankOffset) : command; }

bool Mazovia() {
  ApplySessionProtocolSettings();
  return Protocol().MazoviaConversion;
}

// Reads `count` blocks from `first` into out (32 bytes each). A reply that
// is not 32 bytes of the command asked for fails the read.
bool ReadBlocks(quint8 command, int first, int count, quint8* out) {
  for (int i = 0; i < count; ++i) {
    TDeviceFrame frame = TDeviceFrame::Request(command, static_cast<quint16>(first + i), 0);
    if (!DeviceExchange(frame)) return false;
    if (frame.length != kBlockSize || frame.command != command) return false;
    std::copy_n(frame.data.begin(), kBlockSize, out + i * kBlockSize);
  }
  return true;
}

bool WriteBlocks(quint8 command, int first, int count, const quint8* bytes, const std::function<void()>& afterBlock = {}) {
  for (int i = 0; i < count; ++i) {
    TDeviceFrame frame = TDeviceFrame::Request(command, static_cast<quint16>(first + i), kBlockSize);
    std::copy_n(bytes + i * kBlockSize, kBlockSize, frame.data.begin());
    if (!DeviceExchange(frame)) return false;
    if (afterBlock) afterBlock();
  }
  return true;
}

// The text of an entry's buffer (up to its first zero byte) converted from
// Mazovia and put back; the bytes after the terminator stay as read. Raw
// entries (parameters holding binary values) go through the same
// conversion, as the device's own program does.
void EntryFromDevice(TKonfiguracjaCzytnika& entry) {
  if (!Mazovia()) return;
  const QByteArray text = platform::text::MazoviaToCp1250(entry.Text());
  std::copy(text.begin(), text.end(), entry.buffer.begin());
}

void EntryToDevice(TKonfiguracjaCzytnika& entry) {
  if (!Mazovia()) return;
  const QByteArray text = platform::text::Cp1250ToMazovia(entry.Text());
  std::copy(text.begin(), text.end(), entry.buffer.begin());
}

// The random-schedule entry detects unless a protocol is known already (a
// type of 0, before any detection, detects too).
bool DetectUnlessKnown() {
  DeviceState& d = Device();
  if (d.ConnectionType != kConnectionByte && d.ConnectionType != kConnectionFramed) {
    d.ConnectionType = DetectConnectionType(true);
  }
  return d.ConnectionType == kConnectionByte || d.ConnectionType == kConnectionFramed;
}

void ReopenComPort() {
  if (platform::serial::ComPort* com = ByteProtocolPort()) {
    com->Close();
    com->Open();
  }
}

}  // namespace

TListaKonfiguracjiCzytnika ReadConfigurationList(bool& ok, const Progress& progress, bool bank) {
  ok = false;
  TListaKonfiguracjiCzytnika list;
  if (!DetectWhenUndetermined()) return list;
  OpenDeviceSession();
  if (Device().ConnectionType == kConnectionFramed) {
    const quint8 command = Banked(cmd::kReadConfigBlock, bank);
    for (int n = 1; n <= kEntryCount; ++n) {
      TKonfiguracjaCzytnika entry;
      if (!ReadBlocks(command, 3 * n - 3, 3, entry.buffer.data())) return list;
      EntryFromDevice(entry);
      list.push_back(entry);
      if (progress) progress(n);
    }
    ok = true;
    return list;
  }
  ReopenComPort();
  std::vector<TByteRecord> records;
  const ReadConversationResult result =
      RunReadConversation(bytecmd::kReadConfig, [&](const TByteRecord& record) {
        records.push_back(record);
        if (records.size() < 10) return;
        TKonfiguracjaCzytnika entry;
        for (int i = 0; i < 10; ++i) std::copy_n(records[i].Data(), kByteRecordData, entry.buffer.begin() + 10 * i);
        records.clear();
        EntryFromDevice(entry);
        list.push_back(entry);
        if (progress) progress(static_cast<int>(list.size()));
      });
  if (!result.commandWritten) ShowDeviceMessage(QStringLiteral("IDS_67"));
  ok = result.ok;
  return list;
}

bool WriteConfigurationList(TListaKonfiguracjiCzytnika* list, const Progress& progress, bool settingsArea, bool bank) {
  if (!list) {
    ShowDeviceMessage(QStringLiteral("IDS_26"));
    return false;
  }
  if (list->empty()) return false;
  if (!DetectWhenUndetermined()) return false;
  OpenDeviceSession();
  const int areaSize = settingsArea ? 20 : 50;
  if (static_cast<int>(list->size()) > areaSize) return false;  // past the area's last entry
  if (Device().ConnectionType == kConnectionFramed) {
    const quint8 command =
        Banked(settingsArea ? cmd::kWriteSettingsBlock : cmd::kWriteParametersBlock, bank);
    int blocks = 0;
    for (size_t k = 0; k < list->size(); ++k) {
      TKonfiguracjaCzytnika& entry = (*list)[k];
      EntryToDevice(entry);
      if (!WriteBlocks(command, static_cast<int>(3 * k), 3, entry.buffer.data(), [&] {
            if (progress) progress(++blocks);
          })) {
        return false;
      }
    }
    return true;
  }
  ReopenComPort();
  std::vector<TByteRecord> records;
  for (TKonfiguracjaCzytnika& entry : *list) {
    EntryToDevice(entry);
    for (int i = 0; i < 10; ++i) records.push_back(TByteRecord::WithData(entry.buffer.data() + 10 * i));
  }
  const WriteConversationResult result =
      RunWriteConversation(settingsArea ? bytecmd::kWriteSettings : bytecmd::kWriteParameters, records, [&](int i) {
        if ((i + 1) % 10 == 0 && progress) progress((i + 1) / 10);
      });
  if (!result.commandWritten) {
    ShowDeviceMessage(QStringLiteral("IDS_67"));
    return false;
  }
  if (!result.Ready()) {
    ShowDeviceMessage(QStringLiteral("IDS_22"), QString::number(result.readyAnswer));
    return false;
  }
  // A record or the end record written short: the bytes that went out.
  if (result.shortWriteCount >= 0) ShowDeviceMessage(QStringLiteral("IDS_23"), QString::number(result.shortWriteCount));
  if (result.endWriteCount < kByteRecordSize) {
    ShowDeviceMessage(QStringLiteral("IDS_55"), QString::number(result.endWriteCount));
  }
  if (!result.Ok()) {
    ShowDeviceMessage(QStringLiteral("IDS_62"));
    return false;
  }
  return true;
}

bool ReadConfigEntry(int entry, QByteArray& text) {
  if (entry < 1 || entry > kEntryCount) return false;
  TKonfiguracjaCzytnika buffer;
  if (!ReadBlocks(cmd::kReadConfigBlock, 3 * entry - 3, 3, buffer.buffer.data())) return false;
  const QByteArray read = buffer.Text();
  text = Mazovia() ? platform::text::MazoviaToCp1250(read) : read;
  return true;
}

std::array<quint8, TKonfiguracjaCzytnika::kSize> ConfigEntryBuffer(const QByteArray& text) {
  constexpr int kTextMax = 95;
  std::array<quint8, TKonfiguracjaCzytnika::kSize> buffer{};
  const QByteArray cut = text.left(kTextMax);
  const QByteArray sent = Mazovia() ? platform::text::Cp1250ToMazovia(cut) : cut;
  std::copy(sent.begin(), sent.end(), buffer.begin());
  // Two zero bytes after the text, blanks up to byte 94, zeros after.
  for (int i = static_cast<int>(sent.size()) + 2; i < kTextMax; ++i) buffer[i] = ' ';
  return buffer;
}

bool WriteConfigEntry(int k, const QByteArray& text) {
  if (k < 0 || k >= 20) return false;
  const QByteArray plain = platform::text::UnescapeControlChars(text);
  if (plain.size() > TKonfiguracjaCzytnika::kSize) {
    ShowDeviceMessage(QStringLiteral("IDS_373"));
    return false;
  }
  const auto buffer = ConfigEntryBuffer(plain);
  return WriteBlocks(cmd::kWriteSettingsBlock, 3 * k, 3, buffer.data());
}

void ReadDeviceTolerance(QString& text) {
  if (!DetectWhenUndetermined() || Device().ConnectionType != kConnectionFramed) return;
  OpenDeviceSession();
  QByteArray entry;
  if (!ReadConfigEntry(kToleranceEntry, entry)) return;
  text = entry.isEmpty() ? QStringLiteral("0") : QString::number(static_cast<quint8>(entry[0]));
}

bool WriteDeviceTolerance(const QString& text) {
  bool number = false;
  const int value = text.trimmed().toInt(&number);
  if (!number || value < 0 || value > 255) return false;
  if (!DetectWhenUndetermined() || Device().ConnectionType != kConnectionFramed) return false;
  OpenDeviceSession();
  return WriteConfigEntry(kToleranceEntry - 61, QByteArray(1, static_cast<char>(value)));
}

void ReadDeviceRandomSchedules(QByteArray& text) {
  if (!DetectUnlessKnown()) return;
  OpenDeviceSession();
  if (Device().ConnectionType == kConnectionFramed) ReadConfigEntry(kRandomSchedulesEntry, text);
}

bool WriteDeviceRandomSchedules(const QByteArray& text) {
  if (!DetectUnlessKnown() || Device().ConnectionType != kConnectionFramed) return false;
  OpenDeviceSession();
  return WriteConfigEntry(kRandomSchedulesEntry - 61, text);
}

TScheduleImage EncodeScheduleImage(const TDeviceSchedule& schedule) {
  TScheduleImage image;
  image.fill(0xFF);
  const int count = std::min<int>(static_cast<int>(schedule.elements.size()), TDeviceSchedule::kMaxElements);
  image[0] = static_cast<quint8>(count >> 8);
  image[1] = static_cast<quint8>(count & 0xFF);
  for (int i = 0; i < count; ++i) {
    const auto& e = schedule.elements[i];
    image[2 + 3 * i] = e.minutes;
    image[3 + 3 * i] = static_cast<quint8>(e.pointCode >> 8);
    image[4 + 3 * i] = static_cast<quint8>(e.pointCode & 0xFF);
  }
  image[1022] = static_cast<quint8>((schedule.roundTime >> 8) & 0xFF);
  image[1023] = static_cast<quint8>(schedule.roundTime & 0xFF);
  return image;
}

bool DecodeScheduleImage(const TScheduleImage& image, TDeviceSchedule& schedule, bool& empty) {
  empty = image[0] == 0xFF;
  schedule.elements.clear();
  if (empty) return true;
  const int count = image[0] << 8 | image[1];
  if (count > TDeviceSchedule::kMaxElements) return false;
  for (int i = 0; i < count; ++i) {
    schedule.elements.push_back({image[2 + 3 * i], static_cast<quint16>(image[3 + 3 * i] << 8 | image[4 + 3 * i])});
  }
  schedule.roundTime = image[1022] << 8 | image[1023];
  return true;
}

bool WriteScheduleToDevice(const TDeviceSchedule& schedule, bool bank) {
  if (schedule.number < 1 || schedule.number > kScheduleSlots) return false;
  if (static_cast<int>(schedule.elements.size()) > TDeviceSchedule::kMaxElements) return false;
  OpenDeviceSession();
  const TScheduleImage image = EncodeScheduleImage(schedule);
  return WriteBlocks(Banked(cmd::kWriteScheduleBlock, bank), (schedule.number - 1) * 32, 32, image.data());
}

bool ReadScheduleFromDevice(TDeviceSchedule& schedule, int number, bool& empty, bool bank) {
  empty = false;
  if (number < 1 || number > kScheduleSlots) return false;
  OpenDeviceSession();
  TScheduleImage image{};
  if (!ReadBlocks(Banked(cmd::kReadScheduleBlock, bank), (number - 1) * 32, 32, image.data())) return false;
  TDeviceSchedule read;
  read.number = number;
  bool readEmpty = false;
  if (!DecodeScheduleImage(image, read, readEmpty)) return false;
  schedule = read;
  empty = readEmpty;
  return true;
}

void TWarunek::SetValues(const Values& v) {
  Clear();
  bytes_[0] = static_cast<quint8>(v.startDay);
  bytes_[1] = static_cast<quint8>(v.startTime.hour());
  bytes_[2] = static_cast<quint8>(v.startTime.minute());
  bytes_[3] = static_cast<quint8>(v.endDay);
  bytes_[4] = static_cast<quint8>(v.endTime.hour());
  bytes_[5] = static_cast<quint8>(v.endTime.minute());
  bytes_[6] = static_cast<quint8>((v.roundType & 0x0F) | (v.timeType & 0x0F) << 4);
  const QByteArray rounds = platform::text::UnescapeControlChars(v.rounds);
  // The rounds parameter has 32 bytes (7..38); a longer list is cut there
  // rather than run into the times parameter.
  const int roundsMax = v.roundType == 1 ? 2 : (v.roundType == 2 ? 32 : 0);
  const int nr = std::min<int>(static_cast<int>(rounds.size()), roundsMax);
  for (int i = 0; i < nr; ++i) bytes_[7 + i] = static_cast<quint8>(rounds[i]);
  const QByteArray times = platform::text::UnescapeControlChars(v.times);
  const int timesMax = v.timeType == 1 ? 1 : (v.timeType == 2 ? 2 : 0);
  const int nt = std::min<int>(static_cast<int>(times.size()), timesMax);
  for (int i = 0; i < nt; ++i) bytes_[39 + i] = static_cast<quint8>(times[i]);
}

TWarunek::Values TWarunek::GetValues() const {
  Values v;
  v.startDay = bytes_[0];
  v.endDay = bytes_[3];
  v.startTime = QTime(bytes_[1], bytes_[2]);
  v.endTime = QTime(bytes_[4], bytes_[5]);
  v.roundType = bytes_[6] & 0x0F;
  v.timeType = bytes_[6] >> 4;
  const auto ch = [this](int i) { return static_cast<char>(bytes_[i]); };
  QByteArray rounds;
  if (v.roundType == 1) {
    rounds = QByteArray() + ch(7) + ch(8);
  } else if (v.roundType == 2) {
    for (int i = 0; i < 16; ++i) {
      if (bytes_[7 + 2 * i] != 0) rounds += QByteArray() + ch(7 + 2 * i) + ch(8 + 2 * i);
    }
  }
  QByteArray times;
  if (v.timeType == 1) {
    times = QByteArray(1, ch(39));
  } else if (v.timeType == 2) {
    times = QByteArray() + ch(39) + ch(40);
  }
  v.rounds = platform::text::EscapeControlChars(rounds);
  v.times = platform::text::EscapeControlChars(times);
  return v;
}

int ConditionPairBlock(int firstNumber) {
  if (firstNumber < 1 || firstNumber % 2 == 0) return -1;
  return 3 * firstNumber / 2 - 1;
}

bool TWarunek::WritePair(const TWarunek& second, int first) const {
  const int block = ConditionPairBlock(first);
  if (block < 0) return false;
  std::array<quint8, 2 * kSize> bytes{};
  std::copy(bytes_.begin(), bytes_.end(), bytes.begin());
  std::copy(second.bytes_.begin(), second.bytes_.end(), bytes.begin() + kSize);
  return WriteBlocks(cmd::kWriteScheduleBlock, block, 3, bytes.data());
}

bool ReadConditionPair(TWarunek& first, TWarunek& second, int firstNumber) {
  const int block = ConditionPairBlock(firstNumber);
  if (block < 0) return false;
  std::array<quint8, 2 * TWarunek::kSize> bytes{};
  if (!ReadBlocks(cmd::kReadScheduleBlock, block, 3, bytes.data())) return false;
  std::copy_n(bytes.begin(), TWarunek::kSize, first.Bytes().begin());
  std::copy_n(bytes.begin() + TWarunek::kSize, TWarunek::kSize, second.Bytes().begin());
  return true;
}

}  // namespace devices
