#pragma once
// Event storage: every event a read-out decodes passes through
// EventStorage::StoreDeviceEvent, which decides whether it is kept,
// resolves its point code and name against the point descriptions, gives a
// tag without a description a new point, composes the name text with the
// event's parameter, and inserts the KARTA row (or, for a seal read through
// a recorder group, buffers it for the end of the read-out). It returns the
// event's line of the events file.
//
// One EventStorage lives for one read-out. The look-ups every event repeats
// (the group of a device and its mode, the names of codes, the descriptions
// of tags, the seal-event names, the event-20 texts) are read once and kept;
// a description it creates for a new tag is kept too, so a tag met twice
// gets one description and both events carry its code.
//
// Rows and descriptions go into the data module's transaction trDORNIK and
// are not committed here: the read-out commits them together with its read
// position.
//
// Errors: a failing event insert is counted (data::InsertEventFailures) and
// the event keeps its line; errors of the look-ups and of the description
// inserts pass up as platform::db::DbError.

#include <QHash>
#include <QString>
#include <optional>

#include "data/events_csv.h"
#include "devices/device_records.h"

namespace devices {

// The text of system event 20 for one parameter value, from the file
// LocalizedFileName("Opis20", "txt") of the program folder: lines
// "<value>#<text>", read up to the first line whose part before the "#" is
// no number; "" when there is none.
QString Event20Text(int number);

class EventStorage {
 public:
  // group: the current group, mode: its G_TRYB; both as the read-out found
  // them when it began.
  EventStorage(int group, int mode);

  // The event's line, or nothing when the event is dropped (nothing stored).
  // A tag without a description takes nextPointCode, which then advances.
  std::optional<data::EventsCsvLine> StoreDeviceEvent(const TOpisZdarzeniaCzytnika& event,
                                                      int& nextPointCode, bool anyPointsDevice);

  // At least one seal event went to the buffer (dm.cds).
  bool SealEventsBuffered() const { return sealEventsBuffered_; }
  // Inserts the buffered seal events into KARTA, the last buffered first.
  void InsertBufferedSealEvents();

  // The device's group has mode 5; false when it is in no group.
  bool IsSealDevice(int deviceNumber);
  // The name of a seal event from the seal texts, with the parameter.
  QString SealEventName(int code, const QString& parameter);
  QString CachedEvent20Text(int number);

 private:
  struct TagPoint {
    int code = -1;
    QString name;
  };
  void LoadCodeNames();
  void LoadTagPoints();
  QString CodeName(int code);

  int group_;
  int mode_;
  int groupType_;
  bool sealEventsBuffered_ = false;

  bool codeNamesLoaded_ = false;
  QHash<int, QString> codeNames_;
  bool tagPointsLoaded_ = false;
  QHash<QString, TagPoint> tagPoints_;
  QHash<int, bool> sealDevices_;
  QHash<int, std::optional<QString>> sealNames_;
  std::optional<QHash<int, QString>> event20Texts_;
};

}  // namespace devices
