#pragma once
// The patrol-schedule export file: ";"-separated text lines (CR LF, cp1250).
//
//   HARM_ALL | HARM_1                              all schedules, or one
//   0;number;name;interval;tolerance;random;blanked;   a header
//   1;point;sequence;minutes;kind;tolerance;           its elements
//   2;from;to;start day;end day;start tol.;end tol.;   its ranges
//
// Every field is followed by ";". Integers in decimal, times "hh:mm:ss", an
// empty value as nothing (and read back as empty). A header is followed by
// its elements in display order (kind, then position; sequence from 1) and
// then its ranges. On import the point of a start or completion row is the
// number of the schedule it belongs to.
//
// Reading is strict: blank lines are skipped; any other line that is not a
// complete record of its kind (or an element or range before the first
// header, or a second header in a one-schedule file) makes the whole file
// malformed, and nothing of it is imported.

#include <QByteArray>
#include <QString>
#include <optional>

#include "schedules/patrol_schedules.h"

namespace schedules {

inline constexpr char kAllSchedulesMarker[] = "HARM_ALL";
inline constexpr char kOneScheduleMarker[] = "HARM_1";

// The file's bytes for the group's schedules in number order, or for one
// schedule (by id) under the one-schedule marker.
QByteArray ScheduleFileBytes(int group, std::optional<int> scheduleId = std::nullopt);

struct ScheduleFile {
  enum class Status { Ok, BadMarker, BadLine };
  Status status = Status::Ok;
  bool single = false;  // HARM_1
  int badLineNumber = 0;  // 1-based, for BadLine
  QString badLine;
  std::vector<StagedSchedule> schedules;
};
ScheduleFile ParseScheduleFile(const QByteArray& bytes);

// Gives a one-schedule file's schedule the number chosen for it (its start
// and completion rows follow).
void RenumberSchedule(StagedSchedule& schedule, int number);

// The file's schedules replace the group's (all of them, or the one number
// of a one-schedule file) in one step. The caller holds the staging lock.
void ImportScheduleFile(const ScheduleFile& file, int group = 0);

}  // namespace schedules
