#pragma once
// The schedule check (non-compliance report) without its windows: the
// choice of the criteria dialog and the SELECT it makes over the checking
// procedures, the scratch counters of the procedures, the counting of the
// result rows for the report, the marks of the rows in the result grid, and
// the select of the shift starts of the person criteria dialog.
//
// Only integers the program holds (device, group, schedule, point and
// person numbers) and moments in the fixed form enter the SELECT text; names
// never do. The period is bound as :PDATAOD and :PDATADO.
//
// Errors: ScheduleCheckSql throws CriteriaError for a choice that makes no
// statement; database errors pass up as platform::db::DbError.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <optional>

#include "reports/event_criteria.h"

namespace platform::dataset {
class Dataset;
}

namespace reports {

struct ReportState;

// Which patrol or hourly schedules a check compares: every one, the one
// numbered, or none.
enum class ScheduleChoice { All, One, None };

// Scopes of a check.
constexpr int kScopeDevice = 0;
constexpr int kScopeGroup = 1;
constexpr int kScopeAll = 2;
constexpr int kScopeLoan = 3;

struct ScheduleCheckChoice {
  bool loanMode = false;
  ScheduleChoice patrol = ScheduleChoice::All;
  int patrolNumber = 1;
  ScheduleChoice hourly = ScheduleChoice::All;
  int hourlyNumber = 1;
  int loanPoint = -1;          // loan mode: -1 for every loan point
  bool forPerson = false;      // page "Dla wybranej osoby"
  DeviceChoice devices = DeviceChoice::All;  // the person page knows One and Group only
  int deviceNumber = 1;        // of the active page
  int groupId = 0;             // of the active page
  int personCode = -1;         // person page: the personal point's code
  QDateTime from, to;
};

struct ScheduleCheck {
  int scope = kScopeAll;
  QString sql;
  QDateTime from, to;
};

// The scope and SELECT of a choice. Throws CriteriaError outside loan mode
// when neither patrol nor hourly schedules are chosen.
ScheduleCheck ScheduleCheckSql(const ScheduleCheckChoice& choice);

// Empties POMOCNICZA before a check, in the check query's transaction,
// committed: the procedures write its rows in that transaction, where
// another transaction would not see them to delete.
void ClearScheduleCounters(platform::dataset::Dataset& checkQuery);

// The correct hourly (or loan) readings the check counted in POMOCNICZA's
// row -1, read in the check query's transaction; 0 when there is none.
int HourlyCorrectCount(platform::dataset::Dataset& checkQuery);

// Closes the query, puts the SELECT in, binds the period and opens it.
void OpenScheduleCheck(platform::dataset::Dataset& query, const ScheduleCheck& check);

// Counts every row of the open check query once (rows read in place, the
// current row kept): the rounds examined and correct into the report
// state, the rounds with a bad start time into the data module's counter.
void CountScheduleCheckRows(platform::dataset::Dataset& query, ReportState& state);

// How the result grid marks a row.
enum class CheckRowMark { Ok, MissingPoint, WrongTimeOrPoint };
CheckRowMark ScheduleCheckRowMark(platform::dataset::Dataset& query, int row);

// The shift starts of the person criteria dialog: readings with indicator 0
// of the group's stored personal cards (or of the one card), by the group's
// devices, on the days of the period, in time order. Group, card and dates
// are bound (:P0 ...).
struct ShiftSelect {
  QString sql;
  QVariantList values;
};
ShiftSelect BuildShiftSql(int group, std::optional<int> cardCode, const QDate& from, const QDate& to);

}  // namespace reports
