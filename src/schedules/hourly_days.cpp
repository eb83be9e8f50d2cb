#include "schedules/hourly_days.h"

namespace schedules {

int DayCodeOfLists(const DayListItems& items) {
  if (items.weekday >= 1 && items.weekday <= 7) return items.weekday + kFirstWeekdayCode - 1;
  if (items.monthDay >= 1 && items.monthDay <= 31) return items.monthDay;
  return 0;
}

std::optional<DayListItems> ListsOfDayCode(int dayCode) {
  if (dayCode == 0) return DayListItems{0, 0};
  if (dayCode >= 1 && dayCode <= 31) return DayListItems{kWeekdayAnyItem, dayCode};
  if (dayCode >= kFirstWeekdayCode && dayCode <= kLastWeekdayCode)
    return DayListItems{dayCode - kFirstWeekdayCode + 1, kMonthDayAnyItem};
  return std::nullopt;
}

int CoupledItem(int changedItem, int changedLast, int otherItem, int otherLast) {
  if (changedItem > 0 && changedItem < changedLast) return otherLast;
  if (changedItem == changedLast && otherItem == otherLast) return 0;
  return otherItem;
}

QTime ShiftedTime(const QTime& time, int minutes) {
  constexpr int kSecondsPerDay = 24 * 60 * 60;
  const qint64 seconds = QTime(0, 0).secsTo(time) + qint64(minutes) * 60;
  const int wrapped = static_cast<int>(((seconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay);
  return QTime(0, 0).addSecs(wrapped).addMSecs(time.msec());
}

}  // namespace schedules
