#include "schedules/schedule_transfer.h"

#include <QCoreApplication>
#include <QThread>
#include <map>

#include "data/db_tormic.h"
#include "data/sql_helpers.h"
#include "devices/config_transfer.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "platform/dataset/dataset.h"
#include "schedules/patrol_schedules.h"

namespace schedules {

namespace {

using devices::TDeviceSchedule;

// The device speaks the framed protocol; for a chosen group after closing
// the port and detecting the connection anew. The detected type is kept, so
// that the port opens with the object of that protocol.
bool FramedConnection(bool bank) {
  devices::DeviceState& device = devices::Device();
  if (bank || device.ConnectionType != devices::kConnectionFramed) {
    devices::CloseDeviceSession();
    device.ConnectionType = devices::DetectConnectionType(true);
  }
  return device.ConnectionType == devices::kConnectionFramed;
}

struct StoredSlot {
  int id = 0;
  QString name;
  int random = 0;
  QVariant tolerance;
  bool blanked = false;
  int roundTime = 0;
};

std::map<int, StoredSlot> StoredSlots(int group) {
  std::map<int, StoredSlot> groupSlots;
  auto rows = data::OpenQuery(QStringLiteral("select * from harmonogram_n where hn_grupa = :P0 "
                                             "and hn_numer between 1 and 16 order by hn_numer"),
                              {group});
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const auto f = [&rows](const char* name) { return rows->FieldByName(QLatin1String(name)); };
    StoredSlot s;
    s.id = f("HARMONOGRAM_N_ID").AsInteger();
    s.name = f("HN_NAZWA").AsString().trimmed();
    s.random = f("HN_LOSOWANY").AsInteger();
    s.tolerance = f("HN_TOLERANCJA").Value();
    s.blanked = f("HN_SKASOWANY").AsInteger() == 1;
    s.roundTime = f("HN_CZASOBCHODOW").AsInteger();
    groupSlots.emplace(f("HN_NUMER").AsInteger(), s);
  }
  return groupSlots;
}

// The device record of a stored slot; false when it does not fit.
bool DeviceRecord(int number, const StoredSlot& slot, TDeviceSchedule& record) {
  record = TDeviceSchedule{};
  record.number = number;
  if (slot.roundTime < 0 || slot.roundTime > 0xFFFF) return false;
  record.roundTime = slot.roundTime;
  if (slot.blanked) return true;
  auto rows = data::OpenQuery(QStringLiteral("select he_nrpunktu, he_czaspomiedzy from harmonogram_e "
                                             "where he_naglowekid = :P0 and he_konczacy <> :P1 "
                                             "order by he_konczacy, he_kolejnosc"),
                              {slot.id, kStartOfRoundRow});
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const int point = rows->FieldByName(QStringLiteral("HE_NRPUNKTU")).AsInteger();
    const int minutes = rows->FieldByName(QStringLiteral("HE_CZASPOMIEDZY")).AsInteger();
    if (point < 0 || point > 0xFFFF || minutes < 0 || minutes > 0xFF) return false;
    record.elements.push_back({static_cast<quint8>(minutes), static_cast<quint16>(point)});
  }
  return static_cast<int>(record.elements.size()) <= TDeviceSchedule::kMaxElements;
}

void Report(const SlotProgress& progress, int slot) {
  QCoreApplication::processEvents();
  if (progress) progress(slot);
}

}  // namespace

TransferResult WriteSchedulesToDevice(int group, bool bank, const SlotProgress& progress, int* failedSlot) {
  group = ResolveGroup(group);
  if (!FramedConnection(bank)) return TransferResult::WrongConnection;
  if (bank) EnsureDeviceSlots(group);
  const std::map<int, StoredSlot> groupSlots = StoredSlots(group);
  if (groupSlots.empty()) return TransferResult::NoSchedules;
  std::vector<TDeviceSchedule> records;
  for (const auto& [number, slot] : groupSlots) {
    records.emplace_back();
    if (!DeviceRecord(number, slot, records.back())) {
      if (failedSlot) *failedSlot = number;
      return TransferResult::TooLarge;
    }
  }
  devices::OpenDeviceSession();
  QThread::msleep(50);
  for (const TDeviceSchedule& record : records) {
    if (!devices::WriteScheduleToDevice(record, bank)) {
      if (failedSlot) *failedSlot = record.number;
      return TransferResult::Failed;
    }
    Report(progress, record.number);
  }
  return TransferResult::Done;
}

TransferResult ReadSchedulesFromDevice(int group, bool bank, const SlotProgress& progress, int* failedSlot) {
  group = ResolveGroup(group);
  StagingLock lock;
  if (!lock.Acquired()) return TransferResult::StagedElsewhere;
  if (!FramedConnection(bank)) return TransferResult::WrongConnection;
  devices::OpenDeviceSession();
  const std::map<int, StoredSlot> stored = StoredSlots(group);
  const QString groupTolerance = ReadGroupTolerance(group);
  std::vector<StagedSchedule> staged;
  for (int r = 1; r <= kDeviceSlots; ++r) {
    TDeviceSchedule record;
    bool empty = false;
    if (!devices::ReadScheduleFromDevice(record, r, empty, bank)) {
      if (failedSlot) *failedSlot = r;
      return TransferResult::Failed;
    }
    StagedSchedule s;
    s.number = r;
    s.interval = record.roundTime;
    s.blanked = record.elements.empty() ? 1 : 0;
    const auto it = stored.find(r);
    if (it != stored.end()) {
      s.name = it->second.name;
      s.random = it->second.random;
      s.tolerance = it->second.tolerance;
      s.previousId = it->second.id;
    } else {
      s.name = BlankSlotName();
      s.random = 0;
      s.tolerance = groupTolerance.toInt();
    }
    const int count = static_cast<int>(record.elements.size());
    for (int pos = 1; pos <= count; ++pos) {
      const auto& e = record.elements[pos - 1];
      const bool completion = pos == count && e.pointCode == r;
      s.elements.push_back({e.pointCode, pos, e.minutes, completion ? kRoundCompletionRow : kPointRow, 0});
    }
    staged.push_back(std::move(s));
    Report(progress, r);
  }
  StageAndReplace(staged, group, 1, kDeviceSlots);
  return TransferResult::Done;
}

bool WriteRandomFlagsToDevice(int group) { return devices::WriteDeviceRandomSchedules(RandomFlagsText(group)); }

bool ReadRandomFlagsFromDevice(int group) {
  QByteArray text;
  devices::ReadDeviceRandomSchedules(text);
  if (text.isNull()) return false;
  ApplyRandomFlags(text.trimmed(), group);
  return true;
}

bool WriteToleranceToDevice(int group) { return devices::WriteDeviceTolerance(ReadGroupTolerance(group)); }

bool ReadToleranceFromDevice(int group) {
  QString text;
  devices::ReadDeviceTolerance(text);
  if (text.isNull()) return false;
  group = ResolveGroup(group);
  data::SetConfigValue(text, devices::kToleranceEntry, group);
  StoreGroupTolerance(text, group);
  return true;
}

}  // namespace schedules
