#pragma once
// Adapter conditions of a device group (WARUNKI): the stored rows, the
// group's day kind, parking under the staging group, and the collision test
// of a new or changed condition against the others.
//
// A condition's values are those of the adapter's record (devices::TWarunek
// ::Values): day codes 1..31 days of the month, 32..38 Sunday to Saturday,
// 0 an empty condition; the rounds and times texts as cp1250 bytes with
// their control characters in the "\x" notation, as W_OBCHODY and W_CZASY
// hold them. An adapter holds at most 340 conditions.
//
// Keys of new rows come back from their INSERT (RETURNING).
//
// Errors: database failures are platform::db::DbError and pass up.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

#include "devices/config_transfer.h"

namespace schedules {

using ConditionValues = devices::TWarunek::Values;

inline constexpr int kMaxConditions = 340;
inline constexpr int kFirstWeekdayDay = 32;
inline constexpr int kLastDayCode = 38;
// Widths of W_OBCHODY and W_CZASY.
inline constexpr int kRoundsTextWidth = 100;
inline constexpr int kTimesTextWidth = 10;
// The tolerance of conditions, minutes (entry 62, as the settings editor allows).
inline constexpr int kMaxConditionTolerance = 60;

struct StoredCondition {
  int id = 0;
  ConditionValues values;
  QVariant maximumTime;  // W_MAKSYMALNYCZAS, kept as it stands
};

// The rounds text of the values fits W_OBCHODY (and the times text W_CZASY).
bool ConditionTextsFit(const ConditionValues& values);
// Whether a condition can be stored as it stands: false for a day, time or type
// outside its range, or a text wider than its column.
bool ConditionValuesValid(const ConditionValues& values);

// The condition of row id; a cleared one (start day 0, times 00:00) when
// there is no such row.
ConditionValues LoadCondition(int id);
// The group's conditions in the order of start day and start time.
std::vector<StoredCondition> GroupConditions(int group);
int ConditionCount(int group);

// Appends a condition to the group; its key.
int InsertCondition(const ConditionValues& values, int group);
// Rewrites row id (group included).
void UpdateCondition(int id, const ConditionValues& values, int group);
void DeleteCondition(int id);

// Which period pages the condition editor offers for the group.
enum class DayMode { MonthDays = 0, Weekdays = 1, Both = 2 };
// MonthDays or Weekdays when every condition of the group is of that kind;
// Both for a group without conditions or one that mixes the kinds, so that
// each condition is edited on the page of its own kind.
DayMode GroupDayMode(int group);

// The target group's conditions are deleted and the source group's moved
// to it, in one transaction. Parking is MoveConditions(group, -1).
void MoveConditions(int sourceGroup, int targetGroup);

// Parks the group's conditions under the staging group (replacing what was
// parked there) and gives the group the conditions given instead, in one
// transaction: a failure changes neither group. The caller holds the
// staging lock.
void ReplaceGroupConditions(int group, const std::vector<StoredCondition>& conditions);

// --- Collision test ------------------------------------------------------------------
// Moments are minutes from day 1 00:00 of a month; weekdays count as days 1
// (Sunday) to 7 (Saturday), so that a weekday and a day of the month of the
// same number meet.
struct Collision {
  enum class Kind { None, SameStart, Overlap } kind = Kind::None;
  int laterStart = 0;  // the start the other condition runs into
  int latestEnd = 0;   // that condition's latest end
};

// A's and B's starts are equal, or the condition that starts first (E) may
// end, with the tolerance and its longest return time, after the other
// starts. A weekday condition whose end lies before its start runs on into
// the next week; between two weekday conditions the later one is also
// tested against the earlier one's start a week on.
Collision TestCollision(const ConditionValues& a, const ConditionValues& b, int toleranceMinutes);

// The longest return time of the rounds text in minutes (round type 1: its
// second byte; type 2: the largest of the pairs' second bytes; 0
// otherwise). A time byte counts bits 0 to 6, as hours when bit 7 is set.
int LongestReturnMinutes(const ConditionValues& values);
int TimeByteMinutes(quint8 byte);

// A return time or time between rounds as its byte: the number (0..127) in
// bits 0 to 6, the unit in bit 7 (0 minutes, 1 hours).
quint8 TimeByte(int number, bool hours);
inline int TimeByteNumber(quint8 byte) { return byte & 0x7F; }
inline bool TimeByteHours(quint8 byte) { return (byte & 0x80) != 0; }

// A moment as the collision warning writes it ("dzień: 03; godzina: 09:45:00").
QString MomentText(int moment);
// The warning for a collision (texts of the main window's table).
QString CollisionWarningText(const Collision& collision);

}  // namespace schedules
