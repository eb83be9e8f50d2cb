#include "schedules/condition_transfer.h"

#include <QCoreApplication>
#include <algorithm>

#include "devices/config_transfer.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "schedules/conditions.h"
#include "schedules/patrol_schedules.h"

namespace schedules {

namespace {

using devices::TWarunek;

constexpr int kPairs = kMaxConditions / 2;

// The adapter on a freshly detected connection, its port open.
ConditionTransferResult ConnectAdapter() {
  devices::CloseDeviceSession();
  const int type = devices::DetectConnectionType(true);
  if (type != devices::kConnectionByte && type != devices::kConnectionFramed)
    return ConditionTransferResult::WrongConnection;
  if (!devices::IsAdapterModel()) return ConditionTransferResult::NotAdapter;
  devices::OpenDeviceSession();
  return ConditionTransferResult::Done;
}

void Report(const ConditionProgress& progress, int done) {
  QCoreApplication::processEvents();
  if (progress) progress(done);
}

}  // namespace

ConditionTransferResult WriteConditionsToDevice(int group, const ConditionProgress& progress) {
  const ConditionTransferResult connected = ConnectAdapter();
  if (connected != ConditionTransferResult::Done) return connected;
  const std::vector<StoredCondition> conditions = GroupConditions(group);
  const int count = std::min<int>(static_cast<int>(conditions.size()), kMaxConditions);
  for (int pair = 0; pair < kPairs; ++pair) {
    TWarunek first, second;
    const int i = 2 * pair;
    if (i < count) first.SetValues(conditions[i].values);
    if (i + 1 < count) second.SetValues(conditions[i + 1].values);
    if (!first.WritePair(second, i + 1)) return ConditionTransferResult::Failed;
    Report(progress, i + 2);
  }
  return ConditionTransferResult::Done;
}

ConditionTransferResult ReadConditionsFromDevice(int group, const ConditionProgress& progress) {
  const ConditionTransferResult connected = ConnectAdapter();
  if (connected != ConditionTransferResult::Done) return connected;
  StagingLock lock;
  if (!lock.Acquired()) return ConditionTransferResult::StagedElsewhere;
  std::vector<StoredCondition> read;
  for (int pair = 0; pair < kPairs; ++pair) {
    TWarunek first, second;
    if (!devices::ReadConditionPair(first, second, 2 * pair + 1)) return ConditionTransferResult::Failed;
    for (const TWarunek* record : {&first, &second}) {
      StoredCondition c;
      c.values = record->GetValues();
      if (c.values.startDay == 0) continue;
      if (!ConditionValuesValid(c.values)) return ConditionTransferResult::BadCondition;
      read.push_back(std::move(c));
    }
    Report(progress, 2 * pair + 2);
  }
  ReplaceGroupConditions(group, read);
  return ConditionTransferResult::Done;
}

}  // namespace schedules
