#include "devices/device_memory.h"

#include <QDate>
#include <QThread>
#include <algorithm>

#include "devices/busy.h"
#include "devices/byte_protocol.h"
#include "devices/device_messages.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "devices/frame.h"
#include "devices/protocol_settings.h"
#include "platform/lang/lang.h"

namespace devices {

namespace {

constexpr int kBytePointLimit = 235;
constexpr int kTagCodeLength = 14;
constexpr int kEventRecordBytes = 16;
constexpr int kFastReadEmptyRun = 10;
constexpr int kByteReadTimeoutLimit = 10;
constexpr int kReadingModeDelayMs = 30;
constexpr quint8 kInitialise = 0xFF;

quint8 Banked(quint8 command, bool bank) { return bank ? static_cast<quint8>(command + cmd::kBankOffset) : command; }

bool Framed() { return Device().ConnectionType == kConnectionFramed; }

bool Mazovia() {
  ApplySessionProtocolSettings();
  return Protocol().MazoviaConversion;
}

void Call(const Progress& progress, int n) {
  if (progress) progress(n);
}

// Detection when needed, then the device port.
bool Prepare() {
  if (!DetectWhenUndetermined()) return false;
  OpenDeviceSession();
  return true;
}

bool Exchange(quint8 command, quint16 address, TDeviceFrame& frame) {
  frame = TDeviceFrame::Request(command, address, 0);
  return DeviceExchange(frame);
}

void ShowPointSkipped(int item) {
  ShowDeviceMessage(QStringLiteral("IDS_27"),
                    QString::number(item) + platform::lang::Tr(QLatin1String(kMainWindowTable), QStringLiteral("IDS_38")));
}

// --- events --------------------------------------------------------------------

enum class SlotReply { Failed, Event, Empty, Skipped };

// One event slot. A record reply that is not a whole record counts as a
// failed exchange, so nothing half-read becomes an event.
SlotReply ReadEventSlot(quint8 command, int slot, TOpisZdarzeniaCzytnika& event, const EventUnitTexts& units) {
  TDeviceFrame frame;
  if (!Exchange(command, static_cast<quint16>(slot), frame)) return SlotReply::Failed;
  if (frame.command == cmd::kEventSlotEmpty) return SlotReply::Empty;
  if (frame.command == cmd::kEventSlotSkipped) return SlotReply::Skipped;
  if (frame.length < kEventRecordBytes) return SlotReply::Failed;
  TEventRecord record{};
  std::copy_n(frame.data.begin(), kEventRecordBytes, record.begin());
  event = IsTagReading(record) ? DecodeTagEventRecord(record) : DecodeCodeEventRecord(record, units);
  return SlotReply::Event;
}

TListaZdarzenCzytnika ThoroughRead(bool& ok, quint8 command, const Progress& progress, int& position,
                                   const Progress& progress2) {
  TListaZdarzenCzytnika list;
  const EventUnitTexts units = EventUnitTexts::FromMainTable();
  const int capacity = Device().EventCapacity;
  for (int j = 0; j < capacity; ++j) {
    TOpisZdarzeniaCzytnika event;
    const SlotReply reply = ReadEventSlot(command, j, event, units);
    if (reply == SlotReply::Failed) return list;
    if (reply == SlotReply::Event) {
      list.push_back(event);
      position = j;
      Call(progress, static_cast<int>(list.size()));
    }
    Call(progress2, j + 1);
  }
  // The device expects the read to end at slot 0.
  TDeviceFrame frame;
  ok = Exchange(command, 0, frame);
  return list;
}

TListaZdarzenCzytnika FastRead(bool& ok, quint8 command, const Progress& progress, int& position,
                               const Progress& progress2) {
  TListaZdarzenCzytnika list;
  const EventUnitTexts units = EventUnitTexts::FromMainTable();
  const int capacity = Device().EventCapacity;
  if (capacity <= 0) return list;
  if (position < 0 || position >= capacity) position = 0;
  const int start = position;
  int j = start;
  int emptyRun = 0;
  bool found = false;
  for (int exchanges = 1;; ++exchanges) {
    TOpisZdarzeniaCzytnika event;
    switch (ReadEventSlot(command, j, event, units)) {
      case SlotReply::Failed:
        return list;
      case SlotReply::Empty:
        ++emptyRun;
        break;
      case SlotReply::Skipped:
        break;
      case SlotReply::Event:
        list.push_back(event);
        Call(progress, static_cast<int>(list.size()));
        position = j;
        emptyRun = 0;
        found = true;
        break;
    }
    if (found && emptyRun >= kFastReadEmptyRun) break;
    if (++j == capacity) j = 0;
    Call(progress2, j);
    if (j == (found ? position : start)) break;
    // A full ring whose device serves every slot as an event never shows
    // an empty run nor comes back to the last event: one round is enough.
    if (exchanges >= capacity) break;
  }
  ok = true;
  return list;
}

TListaZdarzenCzytnika ByteEventRead(bool& ok, quint8 command, const Progress& progress) {
  TListaZdarzenCzytnika list;
  if (SendCommandByte(command) != 1) {
    ShowDeviceMessage(QStringLiteral("IDS_46"));
    return list;
  }
  int timeouts = 0;
  for (;;) {
    Call(progress, static_cast<int>(list.size()));
    TByteRecord record;
    int count = 0;
    ReadByteRecord(count, record);
    if (count == 0) {
      if (++timeouts >= kByteReadTimeoutLimit) {
        ShowDeviceMessage(QStringLiteral("IDS_50"));
        return list;
      }
      continue;
    }
    if (count < kByteRecordSize) {
      // A record cut short is never taken for an event (its missing bytes
      // would read as zeros): the read ends here, and the device keeps the
      // rest for the next read.
      ShowDeviceMessage(QStringLiteral("IDS_73"), QString::number(count) + QStringLiteral(")."));
      SendCommandByte(ack::kEndReceived);
      return list;
    }
    if (ClassifyByteRecord(record) == ByteRecordKind::End) {
      SendCommandByte(ack::kEndReceived);
      ok = true;
      return list;
    }
    SendCommandByte(ack::kDataReceived);
    TByteEventRecord data{};
    std::copy_n(record.Data(), kByteRecordData, data.begin());
    list.push_back(DecodeByteEventRecord(data));
    Call(progress, static_cast<int>(list.size()));
  }
}

// The status reply of command 26: battery and temperature.
bool ReadStatus(quint8& battery, quint8& temperature) {
  if (!Prepare()) return false;
  TDeviceFrame frame;
  if (!Exchange(cmd::kReadStatus, 0, frame) || frame.length < 2) return false;
  battery = frame.data[0];
  temperature = frame.data[1];
  return true;
}

// The byte protocol's single-record writes report a wrong first answer and
// a short write with these texts.
void ReportSingleWrite(const SingleWriteResult& result) {
  if (result.recordWriteCount < kByteRecordSize) {
    ShowDeviceMessage(QStringLiteral("IDS_23"), QString::number(result.recordWriteCount));
  }
}

}  // namespace

TListaPunktowCzytnika ReadPointList(bool& ok, const Progress& progress, bool bank) {
  ok = false;
  TListaPunktowCzytnika list;
  if (!DetectWhenUndetermined()) return list;
  DeviceState& d = Device();
  d.FPointCapacity = Framed() ? d.PointCapacity : kBytePointLimit;
  OpenDeviceSession();
  const bool mazovia = Mazovia();
  if (Framed()) {
    const quint8 command = Banked(cmd::kReadPointSlot, bank);
    for (int n = 1; n <= d.PointCapacity; ++n) {
      if (BusyUi* ui = InstalledBusyUi()) ui->ShowProgress(-1, panel::kPoints, n, true);
      TDeviceFrame frame;
      if (!Exchange(command, static_cast<quint16>(n), frame) || frame.length < 32) return list;
      TPointSlot slot{};
      std::copy_n(frame.data.begin(), slot.size(), slot.begin());
      list.push_back(DecodeFramedPointSlot(slot, mazovia));
      Call(progress, n);
    }
    Call(progress, d.PointCapacity + 1);
    ok = true;
    return list;
  }
  std::vector<TRecordBody> parts;
  const ReadConversationResult result = RunReadConversation(bytecmd::kReadPoints, [&](const TByteRecord& record) {
    TRecordBody body{};
    std::copy_n(record.Data(), kByteRecordData, body.begin());
    parts.push_back(body);
    if (parts.size() < 3) return;
    list.push_back(DecodeBytePointSlot(JoinPointRecord(parts[0], parts[1], parts[2]), mazovia));
    parts.clear();
    Call(progress, static_cast<int>(list.size()));
  });
  if (!result.commandWritten) ShowDeviceMessage(QStringLiteral("IDS_67"));
  ok = result.ok;
  return list;
}

bool WritePointList(const TListaPunktowCzytnika* list, const Progress& progress, bool bank) {
  if (!DetectWhenUndetermined()) return false;
  if (!list) {
    ShowDeviceMessage(QStringLiteral("IDS_26"));
    return false;
  }
  if (list->empty()) return false;
  OpenDeviceSession();
  const bool mazovia = Mazovia();
  if (Framed()) {
    const int n = std::min(static_cast<int>(list->size()), Device().PointCapacity);
    const quint8 command = Banked(cmd::kWritePointSlot, bank);
    for (int i = 0; i < n; ++i) {
      const TOpisPunktuCzytnika& point = (*list)[i];
      if (point.code.size() != kTagCodeLength) {
        ShowPointSkipped(i + 1);
        continue;
      }
      const TPointSlot slot = EncodeFramedPointSlot(point, mazovia);
      TDeviceFrame frame = TDeviceFrame::Request(command, static_cast<quint16>(i + 1), kBlockSize);
      std::copy(slot.begin(), slot.end(), frame.data.begin());
      if (!DeviceExchange(frame)) return false;
      Call(progress, i + 1);
    }
    return true;
  }
  std::vector<TByteRecord> records;
  const int n = std::min(static_cast<int>(list->size()), kBytePointLimit);
  for (int i = 0; i < n; ++i) {
    const TOpisPunktuCzytnika& point = (*list)[i];
    if (point.code.size() != kTagCodeLength) {
      ShowPointSkipped(i + 1);
      continue;
    }
    for (const TRecordBody& body : SplitPointRecord(EncodeBytePointSlot(point, mazovia))) {
      records.push_back(TByteRecord::WithData(body.data()));
    }
  }
  const WriteConversationResult result = RunWriteConversation(bytecmd::kWritePoints, records, [&](int r) {
    if ((r + 1) % 3 == 0) Call(progress, (r + 1) / 3);
  });
  if (!result.commandWritten || result.readyAnswer < 0) return false;
  if (!result.Ready()) {
    ShowDeviceMessage(QStringLiteral("IDS_22"), QString::number(result.readyAnswer));
    return false;
  }
  if (result.shortWriteCount >= 0) ShowDeviceMessage(QStringLiteral("IDS_23"), QString::number(result.shortWriteCount));
  if (result.endWriteCount < kByteRecordSize) {
    ShowDeviceMessage(QStringLiteral("IDS_55"), QString::number(result.endWriteCount));
  }
  return result.Ok();
}

TListaZdarzenCzytnika ReadEventList(bool& ok, bool allEvents, const Progress& progress, bool thorough,
                                    int& position, const Progress& progress2) {
  ok = false;
  if (!Prepare()) return {};
  if (!Framed()) return ByteEventRead(ok, allEvents ? bytecmd::kReadAllEvents : bytecmd::kReadNewEvents, progress);
  const quint8 command = allEvents ? cmd::kReadEvent : cmd::kReadNewEvent;
  return thorough ? ThoroughRead(ok, command, progress, position, progress2)
                  : FastRead(ok, command, progress, position, progress2);
}

void ReadDeviceClock(bool& ok, TDeviceClock& clock) {
  ok = false;
  if (!Prepare()) return;
  if (Framed()) {
    TDeviceFrame frame;
    if (!Exchange(cmd::kReadClock, 0, frame) || frame.length < 7) return;
    clock = DecodeFramedClock(frame.data.data());
    ok = true;
    return;
  }
  const ClockReadResult result = RunClockRead();
  if (result.count != kByteRecordSize) return;
  if (!result.dataRecord) {
    ShowDeviceMessage(QStringLiteral("IDS_20"));
    return;
  }
  clock = DecodeByteClock(result.record.Data(), QDate::currentDate().year());
  ok = true;
}

bool SetDeviceClock(const TDeviceClock& clock) {
  if (!Prepare()) return false;
  if (Framed()) {
    TDeviceFrame frame = TDeviceFrame::Request(cmd::kSetClock, 0, 7);
    const auto bytes = EncodeFramedClock(clock);
    std::copy(bytes.begin(), bytes.end(), frame.data.begin());
    return DeviceExchange(frame);
  }
  const SingleWriteResult result =
      RunSingleRecordWrite(bytecmd::kSetClock, TByteRecord::WithData(EncodeByteClock(clock).data()));
  if (!result.commandWritten) return false;
  // The record goes out even after a wrong first answer.
  if (!result.Ready()) ShowDeviceMessage(QStringLiteral("IDS_22"), QString::number(result.readyAnswer));
  ReportSingleWrite(result);
  return result.Ok();
}

int ReadReadingMode() {
  if (!Prepare() || !Framed()) return -1;
  QThread::msleep(kReadingModeDelayMs);
  TDeviceFrame frame;
  if (!Exchange(cmd::kReadReadingMode, 0, frame) || frame.length < 6) return -1;
  return frame.data[5];
}

int ReadBatteryLevel(bool* ok) {
  quint8 battery = 0, temperature = 0;
  const bool read = ReadStatus(battery, temperature);
  if (ok) *ok = read;
  return read ? battery : 0;
}

int ReadDeviceTemperature(bool* ok) {
  quint8 battery = 0, temperature = 0;
  const bool read = ReadStatus(battery, temperature);
  if (ok) *ok = read;
  return read ? static_cast<qint8>(temperature) : 0;
}

std::array<quint8, 16> EncodeFramedSetup(const TDeviceSetup& setup) {
  std::array<quint8, 16> data{};
  data.fill(0x20);
  data[0] = 0;
  data[1] = 0;
  data[2] = static_cast<quint8>(setup.number / 256);
  data[3] = static_cast<quint8>(setup.number % 256);
  data[4] = setup.initialise ? kInitialise : 0;
  data[5] = static_cast<quint8>(setup.readingMode);
  return data;
}

TRecordBody EncodeByteSetup(const TDeviceSetup& setup) {
  TRecordBody body{};
  body[2] = setup.numberByte;
  body[3] = setup.initialise ? kInitialise : 0;
  body[4] = setup.year;
  return body;
}

bool SendDeviceSetup(const TDeviceSetup& setup) {
  if (!Prepare()) return false;
  if (Framed()) {
    TDeviceFrame frame = TDeviceFrame::Request(cmd::kDeviceSetup, 0, 16);
    const auto data = EncodeFramedSetup(setup);
    std::copy(data.begin(), data.end(), frame.data.begin());
    return DeviceExchange(frame);
  }
  if (Device().ConnectionType != kConnectionByte) return false;
  const SingleWriteResult result =
      RunSingleRecordWrite(bytecmd::kDeviceSetup, TByteRecord::WithData(EncodeByteSetup(setup).data()));
  if (!result.commandWritten) return false;
  if (!result.Ready()) {
    ShowDeviceMessage(QStringLiteral("IDS_22"), QString::number(result.readyAnswer));
    return false;
  }
  ReportSingleWrite(result);
  return result.Ok();
}

}  // namespace devices
