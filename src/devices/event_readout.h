#pragma once
// The event read-out: the events read from a device become KARTA rows and
// lines of the device's events file, the file is queued for mail, the
// device's read position moves on, and the user is told the result.
//
// No event may be lost: the rows, the new descriptions and the read
// position are written in one transaction (the data module's trDORNIK) and
// committed together at the end of the storage, so a read-out that fails
// before that leaves the position where it was and the next read finds the
// events again. The events file is a copy of the rows: when it cannot be
// written the events are still stored.
//
// The layers above install what this layer cannot reach (ReadoutHooks):
// the mail queue, the device setup and the description editor.
//
// Errors: database errors pass up as platform::db::DbError to the command,
// which shows its error text; what was not committed is rolled back there.

#include <QString>
#include <functional>

#include "devices/device_records.h"

class QWidget;

namespace devices {

struct ReadoutHooks {
  // Queues the closed events file for mail and sends the queue when
  // automatic sending is on; true when sent or no sending was asked for.
  // Until installed the file is only closed (true).
  std::function<bool(const QString& path, QWidget* owner)> queueEventsFile;
  // The device setup, preset with the device's number and without the
  // initialisation; until installed nothing opens.
  std::function<void(QWidget* owner, int deviceNumber)> openDeviceSetup;
  // The description editor on the new points, offered to administrators;
  // until installed nothing opens.
  std::function<void(QWidget* owner)> openDescriptionEditor;
};

void SetReadoutHooks(ReadoutHooks hooks);
const ReadoutHooks& InstalledReadoutHooks();

// Fast reads start this many slots before the stored read position.
inline constexpr int kFastReadLookBack = 100;

// The slot a fast read starts at: the stored position (taken modulo the
// capacity) minus 100, wrapped into the ring of capacity slots.
int FastReadStart(int storedPosition, int capacity);

// The device number of the newest event of kind 0 (date and time from the
// record, seconds 0); -1 when no event of kind 0 has a valid date. The first
// event whose date is not valid shows IDS_172 with the date last built.
int NewestEventIndex(const TListaZdarzenCzytnika& events);

// The device's number differs from its configuration's: IDS_3, IDS_4,
// IDS_5, then the device setup preset with the device's number.
void ReportDeviceNumberMismatch(int configNumber, int deviceNumber, QWidget* owner);

// What storing a read-out's events did.
struct StoredEvents {
  int skipped = 0;       // events that gave no line
  int newPoints = 0;     // tags that became points
  int insertFailures = 0;
  QString firstInsertError;
  bool fileWritten = false;
  bool sent = true;      // the file went out (or no sending was asked)
};

// Stores the events of one read-out of the device in the current group:
// the events file of the export folder ("Zdarzenia_<device>.CSV"), the rows
// and new points, the buffered seal events, the read position (when events
// came), all committed together; then the file is closed and queued. The
// current group's descriptions are not moved here.
StoredEvents StoreReadEvents(const TListaZdarzenCzytnika& events, int deviceNumber, int position,
                             bool anyPointsDevice, QWidget* owner);

// The final message: IDS_200, with the unknown points (IDS_117) and the
// events not stored (IDS_6101) when there are any.
QString ReadoutResultText(const StoredEvents& stored);

}  // namespace devices
