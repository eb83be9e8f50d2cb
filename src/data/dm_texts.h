#pragma once
// Display texts of stored codes, from the data module's translation table:
// the texts of its calculated fields, shared with the windows that show the
// same codes in datasets of their own (point kinds, loan times).

#include <QString>

struct ScheduleCheckCounters;

namespace platform::dataset {
class Dataset;
}

namespace data {

// Flags and code of a point description (INFO row).
struct PointFlags {
  int code = 0;         // I_KODKARTY
  int harmonogram = 0;  // I_HARMONOGRAM: schedule number, or a loan point's minutes
  QString kasowanie, obchodowy, personal, inicjujacy, incydent, wypozyczeniowy;

  // From the active row of a dataset with the INFO columns (missing ones empty).
  static PointFlags FromRow(platform::dataset::Dataset& row);
};

// True when a flag is "T" after trimming.
bool IsFlagSet(const QString& flag);

// A maximum loan time of minutes in whole hours or days: "-" for 0; the days
// with " dni" when the hours are a non-zero multiple of 24, else the hours
// with " godz." (texts of the active language).
QString MaxTimeText(int minutes);
// The same with the fixed suffixes " d" and " h"; 0 minutes gives "0 h".
QString ShortTimeText(int minutes);

// The point's kind: "SYSTEMOWY" for codes up to 20, else the first flag set
// among erase, round, personal, initiating, incident, loan; "" for none.
QString PointKindText(const PointFlags& point);
// The status of a personal-points report row ("obchodowy (3)", ...; "-").
QString PersonalPointStatusText(const PointFlags& point);

// Group mode (G_TRYB) as text; "-" for a value that is no mode.
QString GroupModeText(int mode);
// Round kind (W_TYPOBCHODU) and time kind (W_TYPCZASU) of a condition.
QString ConditionRoundKindText(int kind);
QString ConditionTimeKindText(int kind);
// "TAK" / "NIE" of an active flag stored as 1 / other.
QString ActiveText(int flag);

// Columns of a schedule-check row that its status text is made of.
struct ScheduleCheckRow {
  QString status;          // STATUS
  int boundary = 0;        // GRANICZNY
  int multiple = 0;        // WIELOKROTNY
  int lateness = 0;        // SPOZNIENIE
  int point = 0;           // PUNKT
  int scheduleNumber = 0;  // NR_HARMONOGR
};

// The status text of a schedule-check row. Round rows advance the counters
// (when given): every one is examined, an "OK" one is correct, and one with
// a lateness text is a schedule error.
QString ScheduleCheckStatusText(const ScheduleCheckRow& row, ScheduleCheckCounters* counters);

}  // namespace data
