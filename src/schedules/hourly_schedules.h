#pragma once
// Hourly schedules of a device group (HARMON_GODZIN) and their entries
// (HARMON_GODZIN_PKTY): the rules and SQL of the hourly schedule window,
// apart from the window. Every change commits at once, retaining the shared
// transaction's context, as the window's edits do.
//
// Errors: database failures are platform::db::DbError and pass up to the
// window's command; the import reports failure by its result.

#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <vector>

#include "platform/datapacket/datapacket.h"

namespace platform::dataset {
class Dataset;
}

namespace schedules {

// --- What the entry dialogs show -----------------------------------------------------

// The point's name in the group's stored descriptions (version 1), "" when
// it has none.
QString StoredPointName(int group, int point);

struct PersonChoice {
  QString name;
  int code = 0;
};
// The group's personal cards in the order the rows come, through the shared
// dataset tbRAPORTPERSONAL (left open on them).
std::vector<PersonChoice> GroupPersons(int group);

// --- Schedules and entries -----------------------------------------------------------

// The number a new schedule of the group is offered: the highest plus 1 (1
// when the group has none).
int ProposedHourlyScheduleNumber(int group);

// Whether another hourly schedule of the group than scheduleId has an entry
// for the point.
bool PointInOtherHourlySchedule(int group, int scheduleId, int point);

// Deletes the entries of a deleted schedule and commits.
void DeleteHourlyScheduleEntries(int scheduleId);

// The entry query sorted by a column of the entry grid (its field name; a
// calculated display column sorts by the stored column it shows). Only the
// grid's own columns sort; any other name sorts by the point number.
QString HourlyEntriesSql(const QString& sortField);
// The stored column a sort field stands for (from the same fixed list).
QString HourlySortColumn(const QString& sortField);
inline constexpr const char* kDefaultHourlySortField = "HGP_NUMERPUNKTU";

// --- Bulk copy and change of marked entries --------------------------------------------

struct HourlyEntry {
  int id = 0;
  int scheduleId = 0;
  int active = 1;
  int point = 0;
  int day = 0;
  QTime time;
  int tolerance = 0;
  int person = 0;
};

// The entry of a row of a dataset with the HARMON_GODZIN_PKTY columns.
HourlyEntry HourlyEntryAt(const platform::dataset::Dataset& entries, int row);

enum class EntryChangeKind { Point, Time, Day, Active, Tolerance, Person };

// What a bulk copy or change replaces: value for the point, day, active
// flag, tolerance or person; for the time either newTime (minutes 0) or
// minutes to add, wrapped to the time of day.
struct EntryChange {
  EntryChangeKind kind = EntryChangeKind::Point;
  int value = 0;
  QTime newTime;
  int minutes = 0;
};

HourlyEntry ChangedHourlyEntry(HourlyEntry entry, const EntryChange& change);

// Inserts a changed copy of each entry into its own schedule; each insert
// commits. A failure keeps the copies already written.
void CopyHourlyEntries(const std::vector<HourlyEntry>& entries, const EntryChange& change);
// Updates each entry in place; each update commits.
void ChangeHourlyEntries(const std::vector<HourlyEntry>& entries, const EntryChange& change);

// --- Export and import -------------------------------------------------------------------

// The fields of the hourly schedule packet, in the order the files carry them.
const std::vector<platform::datapacket::Field>& HourlyPacketFields();
QStringList HourlyPacketFieldNames();

// The packet of all the group's schedules, or of one schedule.
platform::datapacket::Packet HourlyExportOfGroup(int group);
platform::datapacket::Packet HourlyExportOfSchedule(int scheduleId);

// Whether every row of the packet belongs to the first row's schedule.
bool IsSingleHourlySchedule(const platform::datapacket::Packet& packet);

// Moves every hourly schedule of one group to another: first deletes those
// of the target group, then moves; each statement commits. Parks a group's
// schedules under the staging group before an import and brings them back.
void MoveHourlyGroupSchedules(int fromGroup, int toGroup);

// Imports one schedule from the file's rows (an in-memory table of the
// packet) into the current group with the number given (the file's number
// when it is not positive), replacing the group's first schedule of that
// number. headers and entries are the open schedule and entry datasets.
// True when every row was copied. Nothing is committed or rolled back.
bool ImportOneHourlySchedule(platform::dataset::Dataset& file, int number,
                             platform::dataset::Dataset& headers,
                             platform::dataset::Dataset& entries);
// Imports every schedule of the file into the current group, each under the
// file's number. True when every row was copied; nothing is committed.
bool ImportAllHourlySchedules(platform::dataset::Dataset& file,
                              platform::dataset::Dataset& headers,
                              platform::dataset::Dataset& entries);

}  // namespace schedules
