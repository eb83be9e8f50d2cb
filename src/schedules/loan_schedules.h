#pragma once
// Loan-point schedules (HARMON_WYPOZ headers with their listed times
// HARMON_WYPOZ_PKTY) and the group's loan tolerance (TOLERANCJA): the rules
// and SQL of the loan schedule window, apart from the window.
//
// Everything runs in the shared transaction dm.trDORNIK and stays pending
// there until the window's OK (commit) or Cancel (rollback); only the
// parking of an import commits, and with it what was pending.
//
// A point's schedule is its header of lowest id in the group: that one is
// looked up, listed and exported everywhere.
//
// Errors: database failures are platform::db::DbError and pass up to the
// window's command; the import reports failure by its result.

#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <memory>
#include <vector>

#include "platform/datapacket/datapacket.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/update_sql.h"
#include "schedules/hourly_schedules.h"

namespace schedules {

// Schedule types HW_TYP.
inline constexpr int kLoanEveryInterval = 1;  // a reading every HW_COILE minutes
inline constexpr int kLoanListedTimes = 2;    // readings at the listed days and times

// The point's schedule in the group (lowest id), 0 when it has none.
int LoanScheduleOfPoint(int group, int point);
// The point's schedule, created (type 1, interval 0) when it has none; the
// id of a new header is the one its insert returns.
int EnsureLoanSchedule(int group, int point);
void StoreLoanScheduleType(int scheduleId, int type, int interval);
// HW_COILE of a schedule (0 when there is none).
int LoanScheduleInterval(int scheduleId);

void AddLoanTime(int scheduleId, int day, const QTime& time);
void UpdateLoanTime(int timeId, int day, const QTime& time);
void DeleteLoanTime(int timeId);

// Whether the number is a loan point of the group (working descriptions).
bool IsGroupLoanPoint(int group, int point);

struct LoanTime {
  int scheduleId = 0;
  int day = 0;
  QTime time;
};

// Inserts a copy of each time into targetSchedule (each its own schedule
// when 0), with the day or the time replaced as change says (Day or Time;
// a Point change only moves the copies).
void CopyLoanTimes(const std::vector<LoanTime>& times, int targetSchedule,
                   const EntryChange& change);

// The schedule query of the highlighted point, sorted by a column of the
// times grid: its day (by day and time) or its time; any other name sorts
// by the day.
QString LoanTimesSql(const QString& sortField);
inline constexpr const char* kDefaultLoanSortField = "HWP_DZIEN";

// The group's loan tolerance in minutes (0 without a row) and its storing
// (the row is created when the group has none). Not committed.
int LoanTolerance(int group);
void StoreLoanTolerance(int group, int minutes);

// --- Export and import -------------------------------------------------------------------

const std::vector<platform::datapacket::Field>& LoanPacketFields();
// The fields an import needs (all but the display text of the day).
QStringList LoanImportFieldNames();

// The packet of the group's loan schedules (point 0: all points). dayText
// gives the display text of a row's day code, written for the reader's eye.
platform::datapacket::Packet LoanExport(int group, int point,
                                        const std::function<QString(int day, bool hasTime)>& dayText);

// Whether every row of the packet carries the first row's point.
bool IsSingleLoanPoint(const platform::datapacket::Packet& packet);

// Moves the loan schedules of one group to another: deletes the target's
// first, then moves; each statement commits the shared transaction.
void MoveLoanGroupSchedules(int fromGroup, int toGroup);

// The import's targets: every column of a row is written, the ids come
// from the generators.
class LoanImportTargets {
 public:
  LoanImportTargets();
  platform::dataset::Dataset tbNaglowek{QStringLiteral("tbNaglowek")};
  platform::dataset::Dataset tbPozycja{QStringLiteral("tbPozycja")};
  // (Re)opens both.
  void Reopen();

 private:
  platform::dataset::UpdateSql headers_;
  platform::dataset::UpdateSql times_;
};

// One point's schedule from the file into the current group, for the
// point given (the file's when it is not positive), replacing that point's
// schedules. Nothing is committed. True when every row was copied.
bool ImportOneLoanPoint(platform::dataset::Dataset& file, int point, LoanImportTargets& targets);
// Every schedule of the file into the current group. Nothing is committed.
bool ImportAllLoanSchedules(platform::dataset::Dataset& file, LoanImportTargets& targets);

}  // namespace schedules
