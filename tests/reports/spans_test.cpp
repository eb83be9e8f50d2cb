// CzasToStr: spans in days as hours and minutes, a positive span increased
// by one second first, a negative one as whole days toward zero plus its
// time of day without the sign.

#include <gtest/gtest.h>

#include "reports/report_callbacks.h"

namespace {

constexpr double kSecond = 1.0 / 86400;

TEST(SpanToText, WritesHoursAndMinutesOfASpan) {
  const struct {
    double days;
    const char* text;
  } cases[] = {
      {0, "0:00"},
      {59 * kSecond, "0:01"},         // 59 s and the added second make a minute
      {58 * kSecond, "0:00"},
      {15 * 60 * kSecond, "0:15"},
      {1.0, "24:00"},
      {1.5, "36:00"},
      {9.5 / 24, "9:30"},
      {3 + (7 * 3600 + 59 * 60 + 59) * kSecond, "80:00"},
      {-0.25, "6:00"},                // whole days 0, time of day 6:00
      {-1.25, "-18:00"},              // -1 day and 6:00
      {-(45 * 60) * kSecond, "0:45"},
  };
  for (const auto& c : cases) EXPECT_EQ(reports::SpanToText(c.days), c.text) << c.days;
}

}  // namespace
