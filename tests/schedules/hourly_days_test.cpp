// The day lists of the hourly and loan dialogs and the time offsets of
// their bulk changes, as plain rules.

#include "schedules/hourly_days.h"

#include <gtest/gtest.h>

using namespace schedules;

TEST(HourlyDays, DayCodesAndListsGoBothWays) {
  struct Case {
    int code;
    int weekday;
    int monthDay;
  };
  const Case cases[] = {{0, 0, 0}, {1, 8, 1}, {15, 8, 15}, {31, 8, 31},
                        {32, 1, 32}, {33, 2, 32}, {38, 7, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto items = ListsOfDayCode(c.code);
    ASSERT_TRUE(items);
    EXPECT_EQ(items->weekday, c.weekday);
    EXPECT_EQ(items->monthDay, c.monthDay);
    EXPECT_EQ(DayCodeOfLists(*items), c.code);
  }
  for (const int none : {-1, 39, 100}) EXPECT_FALSE(ListsOfDayCode(none)) << none;
}

TEST(HourlyDays, ListsThatNameNoDayReadAsEveryDay) {
  EXPECT_EQ(DayCodeOfLists({kWeekdayAnyItem, kMonthDayAnyItem}), 0);
  EXPECT_EQ(DayCodeOfLists({-1, -1}), 0);
  EXPECT_EQ(DayCodeOfLists({0, 12}), 12);  // a month day beside "every weekday"
  EXPECT_EQ(DayCodeOfLists({3, 12}), 34);  // the weekday wins
}

TEST(HourlyDays, ChoosingADaySetsTheOtherListToAnyAndAnyTwiceToEvery) {
  const int weekdayLast = kWeekdayAnyItem;
  const int monthLast = kMonthDayAnyItem;
  // "15" in the month list: the weekday list goes to "Dowolny".
  EXPECT_EQ(CoupledItem(15, monthLast, 0, weekdayLast), weekdayLast);
  // then "Dowolny" in the month list: the weekday list goes to "Każdy".
  EXPECT_EQ(CoupledItem(monthLast, monthLast, weekdayLast, weekdayLast), 0);
  // "Każdy" changes nothing in the other list; nor does "any" beside a day.
  EXPECT_EQ(CoupledItem(0, monthLast, 3, weekdayLast), 3);
  EXPECT_EQ(CoupledItem(weekdayLast, weekdayLast, 15, monthLast), 15);
}

TEST(HourlyDays, OffsetsPastMidnightWrapToTheTimeOfDay) {
  EXPECT_EQ(ShiftedTime(QTime(14, 30), 30), QTime(15, 0));
  EXPECT_EQ(ShiftedTime(QTime(23, 40), 30), QTime(0, 10));
  EXPECT_EQ(ShiftedTime(QTime(8, 0), 24 * 60 * 3 + 5), QTime(8, 5));
  EXPECT_EQ(ShiftedTime(QTime(0, 0), kMaxOffsetMinutes), QTime(0, 0).addSecs((kMaxOffsetMinutes % 1440) * 60));
}
