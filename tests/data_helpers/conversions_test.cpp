// The small conversions, the display-format switch and the string array.
#include <gtest/gtest.h>

#include "data/sql_helpers.h"
#include "data/string_array.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/display_formats.h"
#include "platform/lang/lang.h"

namespace {

TEST(Conversions, TimeTextToHours) {
  const struct {
    QTime time;
    double hours;
  } cases[] = {{QTime(10, 0), 10.0}, {QTime(0, 5), 0.08}, {QTime(10, 5), 10.08},
               {QTime(10, 59), 10.98}, {QTime(23, 30), 23.5}, {QTime(7, 1), 7.02}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(data::TimeTextToHours(c.time), c.hours) << c.time.toString().toStdString();
}

TEST(Conversions, DayCodeToText) {
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
  const struct {
    int code;
    const char* text;
  } cases[] = {{0, "Każdy"},     {1, "1"},          {31, "31"},      {32, "Niedziela"},
               {33, "Poniedziałek"}, {34, "Wtorek"}, {35, "Środa"},  {36, "Czwartek"},
               {37, "Piątek"},   {38, "Sobota"},     {39, ""},        {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(data::DayCodeToText(c.code), QString::fromUtf8(c.text)) << c.code;
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::English);
  EXPECT_EQ(data::DayCodeToText(0), "Every");
  EXPECT_EQ(data::DayCodeToText(32), "Sunday");
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
}

TEST(Conversions, SmallTexts) {
  EXPECT_EQ(data::TwoDigitText(0), "00");
  EXPECT_EQ(data::TwoDigitText(7), "07");
  EXPECT_EQ(data::TwoDigitText(12), "12");
  EXPECT_EQ(data::TwoDigitText(123), "123");
  EXPECT_EQ(data::BoolToDigit(true), "1");
  EXPECT_EQ(data::BoolToDigit(false), "0");
  EXPECT_EQ(data::IfThenObject(true, 1, 2), 1);
  EXPECT_EQ(data::IfThenObject<QString>(false, "a", "b"), "b");
  EXPECT_EQ(data::SqlDateText(QDate(2024, 2, 9)), "2024-02-09");
  EXPECT_EQ(data::SqlDateTimeText(QDateTime(QDate(2024, 2, 9), QTime(7, 5, 3))), "2024-02-09 07:05:03");
  EXPECT_EQ(data::TimeOfDayPart(QDateTime(QDate(2024, 2, 9), QTime(7, 5))), QTime(7, 5));
}

TEST(Conversions, SqlDateFormatSwitchesTheDisplayFormatsAndBack) {
  auto& formats = platform::dataset::ProgramDisplayFormats();
  formats.shortDateFormat = "dd/MM/yyyy";
  formats.dateSeparator = '.';
  formats.shortTimeFormat = "hh:mm:ss";
  formats.timeSeparator = ':';
  const QDate day(2024, 5, 17);
  EXPECT_EQ(platform::dataset::FormatDate(day), "17.05.2024");
  data::SetSqlDateFormat();
  EXPECT_EQ(platform::dataset::FormatDate(day), "2024-05-17");
  EXPECT_EQ(platform::dataset::FormatShortTime(QTime(9, 7, 30)), "09:07");
  // Fields of datasets show dates the same way meanwhile.
  platform::dataset::Dataset t;
  t.AddField("D", platform::dataset::FieldType::Date);
  t.Open();
  t.Append();
  t.FieldByName("D").SetValue(day);
  t.Post();
  EXPECT_EQ(t.FieldByName("D").AsString(), "2024-05-17");
  data::RestoreDateFormat();
  EXPECT_EQ(platform::dataset::FormatDate(day), "17.05.2024");
  EXPECT_EQ(formats.shortTimeFormat, "hh:mm:ss");
  EXPECT_EQ(t.FieldByName("D").AsString(), "17.05.2024");
}

TEST(StringArray, ReadsAndWritesOnlyInsideItsBounds) {
  TStringArray a(3);
  EXPECT_EQ(a.Count(), 3);
  a.SetItem(1, "one");
  a.SetItem(3, "three");
  a.SetItem(4, "x");
  a.SetItem(0, "x");
  QString s = "kept";
  a.GetItem(0, s);
  EXPECT_EQ(s, "kept");
  a.GetItem(4, s);
  EXPECT_EQ(s, "kept");
  a.GetItem(2, s);
  EXPECT_EQ(s, "");
  a.GetItem(3, s);
  EXPECT_EQ(s, "three");
  a.GetItem(1, s);
  EXPECT_EQ(s, "one");
}

}  // namespace
