#include "devices/event_readout.h"

#include <QDateTime>

#include "core/message_boxes.h"
#include "core/session.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/dm.h"
#include "data/events_csv.h"
#include "data/kinds.h"
#include "data/sql_helpers.h"
#include "devices/busy.h"
#include "devices/device_messages.h"
#include "devices/event_storage.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"

namespace devices {

namespace {

ReadoutHooks& Hooks() {
  static ReadoutHooks hooks;
  return hooks;
}

QString Text(const char* key) { return platform::lang::Tr(QLatin1String(kMainWindowTable), QLatin1String(key)); }

constexpr char kEmptySlotCode[] = "65535";
// The first new point code when the group has no descriptions above it.
constexpr int kLastReservedCode = 31;

int NextPointCode(int group) {
  bool ok = false;
  const int highest =
      data::SelectValue(QStringLiteral("SELECT MAX (I_KODKARTY) AS MX FROM INFO WHERE I_WERSJA= 999 AND "
                                       "I_GRUPA = %1")
                            .arg(group),
                        {}, &dm->trDORNIK)
          .trimmed()
          .toInt(&ok);
  return (ok ? highest : kLastReservedCode) + 1;
}

void ShowPanel(int panelIndex, int count) {
  if (BusyUi* ui = InstalledBusyUi()) ui->ShowProgress(-1, panelIndex, count, false);
}

}  // namespace

void SetReadoutHooks(ReadoutHooks hooks) { Hooks() = std::move(hooks); }
const ReadoutHooks& InstalledReadoutHooks() { return Hooks(); }

int FastReadStart(int storedPosition, int capacity) {
  if (capacity <= 0) return 0;
  int start = storedPosition % capacity - kFastReadLookBack;
  if (start < 0) start += capacity;
  return start < 0 ? 0 : start;
}

int NewestEventIndex(const TListaZdarzenCzytnika& events) {
  const QDateTime floor(QDate(1900, 1, 1), QTime(0, 0));
  QDateTime newest = floor;
  QString lastBuilt;
  bool reported = false;
  int device = -1;
  for (const TOpisZdarzeniaCzytnika& e : events) {
    const QDate date(e.century * 100 + e.year, e.month, e.day);
    const QTime time(e.hour, e.minute, 0);
    QDateTime at = floor;
    if (date.isValid() && time.isValid()) {
      at = QDateTime(date, time);
      lastBuilt = at.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    } else if (!reported) {
      reported = true;
      ShowDeviceMessage(QStringLiteral("IDS_172"), lastBuilt);
    }
    if (e.kind == 0 && at > newest) {
      newest = at;
      device = e.device;
    }
  }
  return device;
}

void ReportDeviceNumberMismatch(int configNumber, int deviceNumber, QWidget* owner) {
  ShowDeviceMessage(QStringLiteral("IDS_3"), u'\n' + Text("IDS_4") + QString::number(configNumber) +
                                                 Text("IDS_5") + QString::number(deviceNumber));
  if (Hooks().openDeviceSetup) Hooks().openDeviceSetup(owner, deviceNumber);
}

StoredEvents StoreReadEvents(const TListaZdarzenCzytnika& events, int deviceNumber, int position,
                             bool anyPointsDevice, QWidget* owner) {
  StoredEvents stored;
  data::ResetInsertEventFailures();
  const int group = data::GetCurrentGroup();

  const QString path = core::ExportFolder() + data::EventsCsvFileName(deviceNumber);
  data::EventsCsvWriter file;
  stored.fileWritten = file.Open(path);
  if (!stored.fileWritten) {
    // The file is a copy of the rows: the events are stored without it.
    platform::ui::ShowMessage(owner, Text("IDS_184"), Text("IDS_183"), platform::ui::Icon::Warning,
                              platform::ui::Buttons::Ok);
  }

  dm->trDORNIK.EnsureActive();
  dm->trDORNIK.CommitRetaining();
  int nextPointCode = NextPointCode(group);
  const int firstNewCode = nextPointCode;
  dm->cds.Close();
  dm->cds.Open();
  ShowPanel(panel::kNewEvents, 0);

  // The position goes into the read-out's transaction first, so that it is
  // committed with the rows or not at all; an empty read-out keeps it.
  if (!events.empty()) data::SetReaderAddress(deviceNumber, position, &dm->trDORNIK);

  EventStorage storage(group, data::GetCurrentGroupMode());
  int index = 0;
  for (const TOpisZdarzeniaCzytnika& event : events) {
    ++index;
    std::optional<data::EventsCsvLine> line;
    if (event.code.trimmed() != QLatin1String(kEmptySlotCode))
      line = storage.StoreDeviceEvent(event, nextPointCode, anyPointsDevice);
    if (line) {
      if (stored.fileWritten) stored.fileWritten = file.Write(*line);
    } else {
      ++stored.skipped;
    }
    ShowPanel(panel::kNewEvents, index);
  }
  storage.InsertBufferedSealEvents();
  dm->trDORNIK.CommitRetaining();

  stored.newPoints = nextPointCode - firstNewCode;
  stored.insertFailures = data::InsertEventFailures().count;
  stored.firstInsertError = data::InsertEventFailures().firstError;

  if (TransferNotice* notice = InstalledTransferNotice()) notice->HideTransferNotice();
  if (BusyUi* ui = InstalledBusyUi()) ui->ShowProgress(0, panel::kNewEvents, index, false);

  if (stored.fileWritten) {
    stored.fileWritten = file.Close();
    if (!stored.fileWritten) {
      core::ShowWarning(Text("IDS_199"), owner);
    } else if (Hooks().queueEventsFile) {
      try {
        stored.sent = Hooks().queueEventsFile(path, owner);
      } catch (const platform::db::DbError&) {
        core::ShowWarning(Text("IDS_199"), owner);
        stored.sent = false;
      }
    }
    if (!stored.sent) core::ShowWarning(Text("IDS_116"), owner);
  }
  return stored;
}

QString ReadoutResultText(const StoredEvents& stored) {
  QString text = Text("IDS_200");
  if (stored.newPoints > 0) text += u'\n' + Text("IDS_117") + QString::number(stored.newPoints);
  if (stored.insertFailures > 0)
    text += u'\n' + Text("IDS_6101") + QString::number(stored.insertFailures) + u'\n' + stored.firstInsertError;
  return text;
}

}  // namespace devices
