#pragma once
// The day of an hourly or loan entry as the dialogs edit it: two drop-down
// lists, weekdays and days of the month, each with "every day" first and
// "any" last, coupled so that at most one of them names a particular day.
// Day codes: 0 every day, 1 to 31 that day of the month, 32 (Sunday) to 38
// (Saturday). Items are recognised by position, so the coupling works the
// same in every interface language.

#include <QTime>
#include <optional>

namespace schedules {

// Weekday list: 0 every day, 1 to 7 Sunday to Saturday, 8 any weekday.
inline constexpr int kWeekdayItemCount = 9;
inline constexpr int kWeekdayAnyItem = 8;
// Month-day list: 0 every day, 1 to 31 the days, 32 any day of the month.
inline constexpr int kMonthDayItemCount = 33;
inline constexpr int kMonthDayAnyItem = 32;

inline constexpr int kFirstWeekdayCode = 32;  // Sunday
inline constexpr int kLastWeekdayCode = 38;   // Saturday

struct DayListItems {
  int weekday = 0;
  int monthDay = 0;
};

// The day code the lists show (an item of -1, no selection, counts as none).
int DayCodeOfLists(const DayListItems& items);

// The lists for a day code; nullopt for a code that is none of the above
// (the lists are then left as they are).
std::optional<DayListItems> ListsOfDayCode(int dayCode);

// The other list's item after the user changed one list to changedItem
// (changedLast: that list's last item; otherLast: the other's). A particular
// day sets the other to its last item ("any"); the last item while the other
// shows its last too sets the other to its first ("every day").
int CoupledItem(int changedItem, int changedLast, int otherItem, int otherLast);

// The time of an entry moved by minutes, wrapped to the time of day (the
// column holds no date).
QTime ShiftedTime(const QTime& time, int minutes);

// Bounds of the minutes to add in a bulk time change: 0 would read as a new
// time of 00:00 for the callers, so the field starts at 1.
inline constexpr int kMinOffsetMinutes = 1;
inline constexpr int kMaxOffsetMinutes = 7000007;

}  // namespace schedules
