#include "devices/readout_commands.h"

#include "core/message_boxes.h"
#include "core/rights.h"
#include "data/activity_log.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "data/sql_helpers.h"
#include "devices/busy.h"
#include "devices/device_configuration.h"
#include "devices/device_dialogs.h"
#include "devices/device_memory.h"
#include "devices/device_messages.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "devices/event_readout.h"
#include "devices/point_descriptions.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/serial/com_port.h"

namespace devices {

namespace {

bool pointsReadOk = true;

// Activity-log operations.
constexpr int kReadoutOperation = 3;
constexpr int kDescriptionsWriteOperation = 5;

QString Text(const char* key) { return platform::lang::Tr(QLatin1String(kMainWindowTable), QLatin1String(key)); }

// The SQL date forms while events are stored, the user's again afterwards.
struct SqlDateFormats {
  SqlDateFormats() { data::SetSqlDateFormat(); }
  ~SqlDateFormats() { data::RestoreDateFormat(); }
};

int PanelDeviceNumber() {
  bool ok = false;
  const int number = Device().panel.number.trimmed().toInt(&ok);
  return ok ? number : 0;
}

void ShowPanelNumber(int number) {
  Device().panel.number = QString::number(number);
  if (DevicePanelUi* ui = InstalledDevicePanelUi()) ui->ShowDevicePanel(Device().panel);
}

// The configuration read that opens every device command. True when the
// command goes on: the device fits the group, or it is a byte-protocol
// recorder whose configuration could not be read.
bool ReadConfigurationFirst(bool reportFailure) {
  CloseDeviceSession();
  Device().ConnectionType = kConnectionUndetermined;
  if (ReadDeviceConfiguration(Device().DeviceModelId, 0, true)) return CheckDeviceMatchesGroup(true);
  CloseDeviceSession();
  Device().ConnectionType = DetectConnectionType(false);
  if (Device().ConnectionType == kConnectionByte || Device().ConnectionType == kConnectionFramed)
    OpenDeviceSession();
  if (Device().ConnectionType == kConnectionByte) return true;
  if (reportFailure) {
    ShowDeviceMessage(QStringLiteral("IDS_411"));
    ResetProgress();
  }
  return false;
}

// The progress bar alone (panel 7 keeps its count until the events are stored).
void ShowProgressBar(int percent) {
  if (BusyUi* ui = InstalledBusyUi()) ui->ShowProgress(percent, panel::kNewEvents, 0, false);
}

void RollBackReadout() {
  try {
    if (dm->trDORNIK.IsActive()) dm->trDORNIK.RollbackRetaining();
  } catch (const platform::db::DbError&) {
    // The connection is gone; nothing is left to undo.
  }
}

void RunReadout(bool allEvents, QWidget* owner) {
  const char* errorKey = allEvents ? "IDS_480" : "IDS_475";
  BusyScope busy;
  try {
    if (!ReadConfigurationFirst(true)) return;
    SqlDateFormats formats;
    if (allEvents)
      ReadEventsSession(true, ReadProgressAllEvents, EventReadProgress, owner);
    else
      ReadEventsSession(false, ShowNewEventsCount, EventReadProgress, owner);
  } catch (const platform::db::DbError& e) {
    RollBackReadout();
    ShowDeviceMessage(QLatin1String(errorKey), u'\n' + e.message());
  } catch (const platform::serial::SerialError& e) {
    RollBackReadout();
    ShowDeviceMessage(QLatin1String(errorKey), u'\n' + QString::fromLocal8Bit(e.what()));
  } catch (const NoDeviceGroupError&) {
    RollBackReadout();
    ShowDeviceMessage(QLatin1String(errorKey));
  }
}

}  // namespace

bool PointsReadOk() { return pointsReadOk; }

void ReadNewEventsCommand(QWidget* owner) { RunReadout(false, owner); }

void ReadAllEventsCommand(QWidget* owner) {
  if (!::RequireAdmin()) return;
  const auto& warning = InstalledDeviceDialogs().warning;
  if (!warning || !warning(owner, 0)) return;
  RunReadout(true, owner);
}

bool ReadEventsSession(bool allEvents, const Progress& progress, const Progress& progress2, QWidget* owner) {
  pointsReadOk = true;
  const int deviceNumber = PanelDeviceNumber();
  const bool anyPoints = IsAnyPointsDevice();
  if (!anyPoints) {
    bool read = false;
    try {
      read = ReadPointDescriptions(0) && pointsReadOk;
    } catch (const platform::db::DbError&) {
      read = false;
    }
    if (!read) {
      ShowDeviceMessage(QStringLiteral("IDS_174"));
      return false;
    }
  }
  if (!allEvents) ShowProgressBar(0);

  DeviceState& device = Device();
  bool thorough = device.ConnectionType != kConnectionFramed || allEvents;
  if (!thorough) {
    const auto& readMethod = InstalledDeviceDialogs().readMethod;
    thorough = readMethod && readMethod(owner);
  }
  const int capacity = device.FEventCapacity > 0 ? device.FEventCapacity : device.EventCapacity;
  int position = FastReadStart(data::ReaderAddress(deviceNumber), capacity);
  bool ok = false;
  const TListaZdarzenCzytnika events = ReadEventList(ok, allEvents, progress, thorough, position, progress2);
  if (capacity > 0) position %= capacity;
  if (!allEvents) ShowProgressBar(100);
  if (!ok) {
    ShowDeviceMessage(QStringLiteral("IDS_180"));
    if (events.empty()) return false;
  }

  const StoredEvents stored = StoreReadEvents(events, PanelDeviceNumber(), position, anyPoints, owner);
  if (static_cast<int>(events.size()) > stored.skipped) {
    const int newest = NewestEventIndex(events);
    // Without a dated event of kind 0 the panel and the membership stay.
    if (newest >= 0) {
      const int previous = PanelDeviceNumber();
      ShowPanelNumber(newest);
      if (device.FConfigState == 2 && previous != newest) ReportDeviceNumberMismatch(previous, newest, owner);
      AssignDeviceToGroup(newest);
    }
  }
  if (!anyPoints) MoveDescriptions(data::kStagedDescriptionsGroup, data::GetCurrentGroup(), false);
  if (data::GroupUi* ui = data::InstalledGroupUi()) ui->UpdateTitle();
  core::ShowInfo(ReadoutResultText(stored), owner);
  ::LogActivity(kReadoutOperation);
  if (stored.newPoints > 0 && ::IsAdmin() && InstalledReadoutHooks().openDescriptionEditor)
    InstalledReadoutHooks().openDescriptionEditor(owner);
  return true;
}

bool ReadPointDescriptions(int group) {
  DeleteTempDescriptions();
  const int lookupGroup = group == 0 ? data::GetCurrentGroup() : group;
  bool ok = false;
  const TListaPunktowCzytnika points = ReadPointList(ok, ReadProgressPoints, group > 0);
  if (!ok) {
    ShowDeviceMessage(QStringLiteral("IDS_47"));
    ResetProgress();
    pointsReadOk = false;
    return false;
  }
  try {
    StageDevicePoints(points, lookupGroup, Device().ConnectionType == kConnectionFramed);
  } catch (const platform::db::DbError&) {
    DeleteTempDescriptions();
    throw;
  }
  if (BusyUi* ui = InstalledBusyUi()) ui->ShowProgress(0, panel::kPoints, static_cast<int>(points.size()), true);
  return true;
}

bool ReadPointDescriptionsSession(bool showResult, int group, QWidget* owner) {
  const int target = group == 0 ? data::GetCurrentGroup() : group;
  BusyScope busy;
  try {
    if (!ReadConfigurationFirst(false)) return false;
    if (data::GetCurrentGroupMode() == data::kModeAnyPoints) {
      core::ShowWarning(Text("IDS_290") + u'\n' + Text("IDS_34"), owner);
      return false;
    }
    if (group > 0 && Device().FDeviceKind != 3) {
      core::ShowWarning(Text("IDS_292"), owner);
      return false;
    }
    if (!ReadPointDescriptions(group)) return false;
    MoveDescriptions(data::kStagedDescriptionsGroup, target, Device().ConnectionType == kConnectionByte);
    if (showResult) core::ShowInfo(Text("IDS_200"), owner);
    return true;
  } catch (const platform::db::DbError&) {
    try {
      DeleteTempDescriptions();
    } catch (const platform::db::DbError&) {
      // The staging rows go with the next read.
    }
    return false;
  } catch (const platform::serial::SerialError&) {
    return false;
  } catch (const NoDeviceGroupError&) {
    return false;
  }
}

bool WritePointDescriptions(bool askConfirmation, bool showResult, int group, QWidget* owner) {
  if (!::RequireAdmin()) return false;
  if (askConfirmation && group == 0) {
    const auto& warning = InstalledDeviceDialogs().warning;
    if (!warning || !warning(owner, 1)) return false;
  }
  BusyScope busy;
  try {
    if (!ReadConfigurationFirst(true)) return false;
    if (data::GetCurrentGroupMode() == data::kModeAnyPoints) {
      core::ShowWarning(Text("IDS_285") + u'\n' + Text("IDS_34"), owner);
      return false;
    }
    if (group != Device().FMemoryGroup) {
      core::ShowWarning(Text("IDS_287"), owner);
      return false;
    }
    const int source = group == 0 ? data::ProgramCurrentGroup().EnsureCurrentGroup() : group;
    const int groupType = group == 0 ? data::GroupTypeOfMode(data::GetCurrentGroupMode()) : data::kTypeProgrammedPoints;
    const bool framed = Device().ConnectionType == kConnectionFramed;
    const int capacity = Device().PointCapacity;
    const TListaPunktowCzytnika list = BuildDevicePointList(source, groupType, capacity, framed);
    if (!WritePointList(&list, ReadProgressPoints, group > 0)) {
      ShowDeviceMessage(QStringLiteral("IDS_688"));
      return false;
    }
    if (showResult) ShowDeviceMessage(QStringLiteral("IDS_689"));
    ::LogActivity(kDescriptionsWriteOperation);
    return true;
  } catch (const platform::db::DbError& e) {
    ShowDeviceMessage(QStringLiteral("IDS_688"), u'\n' + e.message());
    return false;
  } catch (const platform::serial::SerialError& e) {
    ShowDeviceMessage(QStringLiteral("IDS_688"), u'\n' + QString::fromLocal8Bit(e.what()));
    return false;
  } catch (const NoDeviceGroupError&) {
    return false;
  }
}

void ReadDescriptionsCommand(QWidget* owner) {
  if (!::CheckNotRestricted() || data::GetCurrentGroupMode() == data::kModeAnyPoints) return;
  if (!ReadPointDescriptionsSession(true, 0, owner)) ShowDeviceMessage(QStringLiteral("IDS_47"));
}

void WriteDescriptionsCommand(QWidget* owner) {
  if (!::CheckNotRestricted() || data::GetCurrentGroupMode() == data::kModeAnyPoints) return;
  WritePointDescriptions(true, true, 0, owner);
}

}  // namespace devices
