// Weekday numbers, the setup record's bytes and the model check.

#include <gtest/gtest.h>

#include "data/kinds.h"
#include "devices/clock_setup.h"

namespace {

TEST(ClockSetup, WeekdaysMapBetweenQtAndTheDevice) {
  // 2026-12-13 is a Sunday.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(devices::DeviceWeekdayOfDate(QDate(2026, 12, 13).addDays(i)), i) << i;
  EXPECT_EQ(devices::ShownDeviceWeekday(9), 0);
  EXPECT_EQ(devices::ShownDeviceWeekday(-1), 0);
  EXPECT_EQ(devices::ShownDeviceWeekday(7), 7);
  EXPECT_EQ(devices::ShownDeviceWeekday(1), 1);
}

TEST(ClockSetup, SetupBytes) {
  EXPECT_EQ(devices::SetupYearByte(2026), 202);
  EXPECT_EQ(devices::SetupReadingMode(true, QStringLiteral("10R0")), 2);
  EXPECT_EQ(devices::SetupReadingMode(false, QStringLiteral("10R0")), 0);
  EXPECT_EQ(devices::SetupReadingMode(true, QStringLiteral("10A0")), 0);
  EXPECT_EQ(devices::SetupReadingMode(true, QStringLiteral("10C0")), 0);
  EXPECT_EQ(devices::DeviceNumberEntry(12), QStringLiteral("#12#\\x0D"));
}

TEST(ClockSetup, ModelsAndTheModesOfTheNumbersGroup) {
  struct Case {
    int mode;
    const char* model;
    bool refused;
  };
  const Case cases[] = {
      {-1, "10C0", false}, {-1, "10A0", false}, {data::kModeProgrammedPoints, "10C0", true},
      {data::kModeAnyPoints, "10A0", true},     {data::kModeAnyPoints, "10R0", false},
      {data::kModeAdapter, "10A0", false},      {data::kModeAdapter, "10R0", true},
      {data::kModeCollector, "10C0", false},    {data::kModeCollector, "10S0", true},
      {data::kModeSeal, "10C0", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(devices::SetupRefusedForGroupMode(c.mode, QLatin1String(c.model)), c.refused) << c.mode << c.model;
}

}  // namespace
