#pragma once
// Patrol schedules of a device group: the stored model and the rules that
// keep it consistent.
//
// HARMONOGRAM_N holds one row per schedule (HN_NUMER unique within the group
// HN_GRUPA); numbers 1 to 16 are the sixteen schedule slots of a recorder or
// collector, always present (blanked with HN_SKASOWANY 1, never deleted) and
// checked with the group tolerance; numbers above 16 live only here, with
// their own interval and tolerances. HARMONOGRAM_E holds the elements of a
// schedule (kinds below), ZAKRESY its validity ranges. Schedules of group -1
// are working copies, assembled by a device read or an import and moved into
// their group in one step.
//
// Group tolerance: configuration entry 62 of the group is the master value;
// GRUPA.G_DOMYSLNA_TOLERANCJA mirrors it for the checking procedures and is
// written again by every read of the tolerance here.
//
// Keys of new rows come back from their INSERT (RETURNING), so two
// workstations inserting at once never mix them up.
//
// Errors: database failures are platform::db::DbError and pass up; every
// write commits, the multi-step ones in one transaction of their own.

#include <QByteArray>
#include <QString>
#include <QTime>
#include <QVariant>
#include <memory>
#include <vector>

namespace platform::db {
class Connection;
class Transaction;
}  // namespace platform::db

namespace schedules {

inline constexpr int kDeviceSlots = 16;
inline constexpr int kHighestScheduleNumber = 255;
// The name of a placeholder slot: 21 dots.
QString BlankSlotName();

// HE_KONCZACY: the kind of an element row.
inline constexpr int kStartOfRoundRow = -1;  // HE_NRPUNKTU is the schedule number
inline constexpr int kPointRow = 0;
inline constexpr int kRoundCompletionRow = 1;  // HE_NRPUNKTU is the schedule number

// A group argument of 0 means the current group everywhere below.
int ResolveGroup(int group);

// --- Group tolerance -------------------------------------------------------------------
// Entry 62 of the group as text, "0" when empty or blank; stores the number
// into the mirror on the way.
QString ReadGroupTolerance(int group = 0);
// The mirror G_DOMYSLNA_TOLERANCJA := the text's number (0 when not one).
void StoreGroupTolerance(const QString& text, int group = 0);
// Entry 62 := minutes, and the mirror with it.
void ChangeGroupTolerance(int minutes, int group = 0);

// --- Random flags (entry 64 of a device) -------------------------------------------------
// Sixteen characters, character i HN_LOSOWANY of slot i ("0" when none).
QByteArray RandomFlagsText(int group = 0);
// Character i of the text sets HN_LOSOWANY of slot i: "0" gives 0, anything
// else 1. A shorter text covers only its first slots.
void ApplyRandomFlags(const QByteArray& text, int group = 0);

// --- Schedules -----------------------------------------------------------------------------
struct ScheduleHeader {
  int number = 0;
  QString name;
  int interval = 0;   // HN_CZASOBCHODOW, minutes
  int tolerance = 0;  // HN_TOLERANCJA, minutes
  bool random = false;
  bool blanked = false;
};

// Inserts the placeholder slots 1..16 that the group lacks (21 dots, blanked).
void EnsureDeviceSlots(int group = 0);
// The lowest number above 16 the group does not use.
int NextFreeScheduleNumber(int group = 0);
bool ScheduleNumberUsed(int number, int group = 0);
// Inserts a schedule of the group, with the ranges given, in one
// transaction; its key.
int InsertSchedule(const ScheduleHeader& header, int group = 0);
struct ScheduleRange;
int InsertSchedule(const ScheduleHeader& header, const std::vector<ScheduleRange>& ranges, int group = 0);
// Rewrites the header of schedule id (editing revives a blanked slot when
// the header says so).
void UpdateSchedule(int id, const ScheduleHeader& header);
// Slots 1..16 are blanked (name of dots, interval, tolerance and random flag
// 0) and lose their elements, keeping their ranges; a schedule above 16 is
// deleted with its elements and ranges.
void DeleteSchedule(int number, int id);
// HN_SKASOWANY := 0.
void ReviveSchedule(int id);
// The number of validity ranges of schedule id.
int ScheduleRangeCount(int id);

// --- Validity ranges (ZAKRESY) ------------------------------------------------------------
// Day codes: both 1..31 (days of the month) or both 32..38 (Sunday to
// Saturday); all ranges of one schedule are of one kind.
inline constexpr int kFirstWeekdayCode = 32;
struct ScheduleRange {
  int id = 0;  // 0: not stored yet
  QTime startTime{0, 0}, endTime{0, 0};
  int startDay = 1, endDay = 1;
  int startTolerance = 0, endTolerance = 0;
  bool Weekdays() const { return startDay >= kFirstWeekdayCode; }
};
std::vector<ScheduleRange> ScheduleRanges(int scheduleId);
// Stores a range of the schedule; its key.
int InsertRange(int scheduleId, const ScheduleRange& range);
void UpdateRange(const ScheduleRange& range);
void DeleteRange(int rangeId);

// --- Elements ---------------------------------------------------------------------------------
// Why a point may not be an element of a schedule.
enum class ElementRefusal {
  None,
  OwnRoundPoint,  // a round point of this very schedule
  IncidentPoint,  // a point with incident status
};
// Checked against the group's working descriptions; a code without a
// description is accepted.
ElementRefusal CheckElementPoint(int pointCode, int scheduleNumber, int group = 0);

struct ElementValues {
  int point = 0;
  int minutes = 0;    // HE_CZASPOMIEDZY
  int tolerance = 0;  // HE_TOLERANCJA
};
// Appends a point row after the schedule's highest position; its key.
int AppendElement(int scheduleId, const ElementValues& values);
void UpdateElement(int elementId, const ElementValues& values);
void DeleteElement(int elementId);
// Exchanges the position of a point row with the row before (up) or after
// it in display order (kind, then position): the row takes K -/+ 1, the
// neighbour K, whatever its own position was. False when the row is a start
// or completion row or has no neighbour that way.
bool MoveElement(int elementId, bool up);

// --- Working copies --------------------------------------------------------------------------
// Group -1 is shared by every workstation of a server database. Its steps
// (staging a device read or an import, clearing stale copies) run under a
// database lock, so that a second workstation is told that schedules are
// being staged elsewhere instead of deleting or mixing in the other's rows.
// The lock is a row lock on the one WERSJA row (nothing writes that row
// while programs run), held by a transaction of its own until the object is
// destroyed; a conflict means another workstation holds it.
class StagingLock {
 public:
  // On the program's connection.
  StagingLock();
  explicit StagingLock(platform::db::Connection& connection);
  ~StagingLock();
  StagingLock(const StagingLock&) = delete;
  StagingLock& operator=(const StagingLock&) = delete;
  bool Acquired() const { return acquired_; }

 private:
  std::unique_ptr<platform::db::Transaction> transaction_;
  bool acquired_ = false;
};

// Deletes the working copies with their elements and ranges. The caller
// holds the staging lock.
void ClearStagedSchedules();

// One staged schedule of a device read or an import: its header, its
// elements in order and, for an import, its ranges. previousId (device read)
// names the stored schedule whose ranges move to the copy.
struct StagedElement {
  QVariant point, position, minutes, kind, tolerance;
};
struct StagedRange {
  QVariant startTime, endTime, startDay, endDay, startTolerance, endTolerance;
};
struct StagedSchedule {
  QVariant number, name, interval, tolerance, random, blanked;
  std::vector<StagedElement> elements;
  std::vector<StagedRange> ranges;
  int previousId = 0;  // 0: none
};

// Writes the schedules as working copies and replaces the target group's
// schedules numbered lowest..highest with them, in one transaction: a
// failure changes nothing. Ranges of previousId move to their copy first;
// the replaced schedules go with their elements and remaining ranges. The
// caller holds the staging lock.
void StageAndReplace(const std::vector<StagedSchedule>& staged, int targetGroup, int lowest,
                     int highest);

// The working copies of group source replace the target group's schedules
// numbered lowest..highest (with their elements and ranges), in one
// transaction.
void ReplaceGroupSchedules(int sourceGroup, int targetGroup, int lowest, int highest);

}  // namespace schedules
