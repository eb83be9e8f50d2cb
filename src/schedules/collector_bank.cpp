#include "schedules/collector_bank.h"

#include "core/message_boxes.h"
#include "core/rights.h"
#include "data/kinds.h"
#include "devices/busy.h"
#include "devices/config_write.h"
#include "devices/device_configuration.h"
#include "devices/device_messages.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "devices/readout_commands.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/serial/com_port.h"
#include "schedules/patrol_schedules.h"
#include "schedules/schedule_transfer.h"

namespace schedules {

namespace {

using devices::BusyScope;

QString Text(const char* key) {
  return platform::lang::Tr(QLatin1String(devices::kMainWindowTable), QLatin1String(key));
}

void ShowResult(bool ok, const char* success, const char* failure, QWidget* owner) {
  if (ok)
    core::ShowInfo(Text(success), owner);
  else
    core::ShowWarning(Text(failure), owner);
}

// Runs a transfer; a database or port error counts as its failure.
template <typename Transfer>
bool Guarded(Transfer transfer) {
  try {
    return transfer();
  } catch (const platform::db::DbError&) {
    return false;
  } catch (const platform::serial::SerialError&) {
    return false;
  } catch (const devices::NoDeviceGroupError&) {
    return false;
  }
}

void ShowScheduleProgress(int slot) {
  if (devices::BusyUi* ui = devices::InstalledBusyUi())
    ui->ShowProgress(devices::ProgressPercent(slot, kDeviceSlots), devices::panel::kConfig, slot, false);
}

void WriteStrings(int group, QWidget* owner) {
  bool ok = false;
  {
    devices::CloseDeviceSession();
    devices::Device().ConnectionType = devices::DetectConnectionType(true);
    BusyScope busy;
    ok = Guarded([group] {
      devices::OpenDeviceSession();
      return devices::WriteDeviceSettings(false, group) && devices::WriteDeviceParameters(group);
    });
  }
  ShowResult(ok, "IDS_492", "IDS_493", owner);
}

void ReadStrings(int group, QWidget* owner) {
  bool ok = false;
  {
    devices::CloseDeviceSession();
    devices::Device().ConnectionType = devices::kConnectionUndetermined;
    BusyScope busy;
    ok = Guarded([group] { return devices::ReadDeviceConfiguration(devices::Device().DeviceModelId, group, true); });
  }
  ShowResult(ok, "IDS_495", "IDS_494", owner);
  if (!ok) devices::ResetProgress();
}

void WriteSchedules(int group, QWidget* owner) {
  bool ok = false;
  {
    BusyScope busy;
    ok = Guarded([group] { return WriteSchedulesToDevice(group, true, ShowScheduleProgress) == TransferResult::Done; });
  }
  ShowResult(ok, "IDS_499", "IDS_500", owner);
}

void ReadSchedules(int group, QWidget* owner) {
  bool ok = false;
  {
    BusyScope busy;
    ok = Guarded([group] { return ReadSchedulesFromDevice(group, true, ShowScheduleProgress) == TransferResult::Done; });
  }
  ShowResult(ok, "IDS_502", "IDS_503", owner);
}

}  // namespace

void SetMemoryGroup(int chosen) { devices::Device().FMemoryGroup = data::IsGroupId(chosen) ? chosen : 0; }

bool RequireMemoryGroup(QWidget* owner) {
  if (data::IsGroupId(devices::Device().FMemoryGroup)) return true;
  core::ShowWarning(Text("IDS_488"), owner);
  return false;
}

bool RequireCollector(QWidget* owner) {
  devices::CloseDeviceSession();
  int type = devices::kConnectionUndetermined;
  devices::TDeviceClock clock;
  devices::ProbeDevice(type, clock);
  devices::Device().ConnectionType = type;
  if (type == devices::kConnectionFramed && devices::IsCollectorModel()) return true;
  core::ShowWarning(Text("IDS_491"), owner);
  return false;
}

void RunBankCommand(BankCommand command, QWidget* owner) {
  if (command == BankCommand::WritePoints && !::CheckNotRestricted()) return;
  if (!RequireMemoryGroup(owner) || !RequireCollector(owner)) return;
  const int group = devices::Device().FMemoryGroup;
  switch (command) {
    case BankCommand::WritePoints:
      devices::WritePointDescriptions(true, true, group, owner);
      return;
    case BankCommand::ReadPoints:
      if (!devices::ReadPointDescriptionsSession(true, group, owner))
        devices::ShowDeviceMessage(QStringLiteral("IDS_47"));
      return;
    case BankCommand::WriteStrings:
      WriteStrings(group, owner);
      return;
    case BankCommand::ReadStrings:
      ReadStrings(group, owner);
      return;
    case BankCommand::WriteSchedules:
      WriteSchedules(group, owner);
      return;
    case BankCommand::ReadSchedules:
      ReadSchedules(group, owner);
      return;
  }
}

}  // namespace schedules
