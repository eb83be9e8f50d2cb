// The tbudf functions, called from SQL and from stored procedures.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "platform/db/script.h"
#include "support/db_fixture.h"

using testsupport::DbTest;

namespace {

class UdfTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // One procedure per function, so that every function is also called from PSQL.
    platform::db::RunScript(db().transaction(),
        "set term ^ ;\n"
        "create procedure p_abs (a double precision) returns (r double precision) as begin r = udf_abs(:a); end^\n"
        "create procedure p_day (a timestamp) returns (r smallint) as begin r = udf_day(:a); end^\n"
        "create procedure p_weekday (a date) returns (r smallint) as begin r = udf_weekday(:a); end^\n"
        "create procedure p_incmonth (a date, n integer) returns (r date) as begin r = udf_incmonth(:a, :n); end^\n"
        "create procedure p_nvl (a double precision) returns (r double precision) as begin r = udf_nvl(:a); end^\n"
        "create procedure p_trim (a varchar(254)) returns (r varchar(254)) as begin r = udf_trim(:a); end^\n"
        "create procedure p_secondsbetween (a timestamp, b timestamp) returns (r numeric(18,0)) as begin r = udf_secondsbetween(:a, :b); end^\n"
        "set term ; ^\n");
  }
  // The function's result from a select and from its procedure; both must agree.
  QVariant Call(const QString& function, const QVariantList& args) {
    QStringList marks;
    for (int i = 0; i < args.size(); ++i) marks << QString(":P%1").arg(i);
    const QString list = marks.join(", ");
    const QString cast = function == "udf_trim" ? "cast(%1 as varchar(254))" : "%1";
    const QVariant bySql = db().Value(
        QString("select %1(%2) from rdb$database").arg(function, cast.arg(list)).toLatin1(), args);
    const QVariant byProcedure = db().Value(
        QString("execute procedure p_%1 %2").arg(function.mid(4), list).toLatin1(), args);
    EXPECT_EQ(bySql, byProcedure) << function.toStdString();
    return bySql;
  }
};

QDateTime Ts(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
}

}  // namespace

TEST_F(UdfTest, Abs) {
  for (double v : {-2.5, 0.0, 3.0, -1440.25}) EXPECT_EQ(Call("udf_abs", {v}).toDouble(), std::abs(v));
}

TEST_F(UdfTest, DayOfTheMonth) {
  const std::pair<QDateTime, int> cases[] = {
      {Ts(2024, 2, 29, 23, 59), 29}, {Ts(2000, 1, 1), 1},   {Ts(1999, 12, 31, 12), 31},
      {Ts(1858, 11, 17), 17},        {Ts(1800, 3, 1), 1},   {Ts(2100, 2, 28), 28},
  };
  for (const auto& [ts, day] : cases) EXPECT_EQ(Call("udf_day", {ts}).toInt(), day) << ts.toString().toStdString();
}

TEST_F(UdfTest, WeekdayCountsFromSunday) {
  const std::pair<QDate, int> cases[] = {
      {QDate(2024, 1, 7), 0},  {QDate(2024, 1, 8), 1},    {QDate(2024, 1, 13), 6},
      {QDate(1858, 11, 17), 3}, {QDate(1800, 1, 1), 3},  {QDate(2024, 2, 29), 4},
  };
  for (const auto& [date, weekday] : cases)
    EXPECT_EQ(Call("udf_weekday", {date}).toInt(), weekday) << date.toString().toStdString();
  // Over a thousand days against the server's own calendar.
  EXPECT_EQ(db().Value("with recursive d (x) as (select date '2023-06-01' from rdb$database "
                       "union all select x + 1 from d where x < date '2026-02-24') "
                       "select count(*) from d where udf_weekday(x) <> extract(weekday from x) "
                       "or udf_day(x) <> extract(day from x)")
                .toInt(),
            0);
}

TEST_F(UdfTest, IncMonthKeepsTheDayOrTakesTheMonthsLast) {
  struct Case {
    QDate from;
    int months;
    QDate to;
  };
  const Case cases[] = {
      {QDate(2024, 1, 31), 1, QDate(2024, 2, 29)},  {QDate(2023, 1, 31), 1, QDate(2023, 2, 28)},
      {QDate(2024, 3, 15), -3, QDate(2023, 12, 15)}, {QDate(2024, 12, 10), 1, QDate(2025, 1, 10)},
      {QDate(2024, 5, 31), 12, QDate(2025, 5, 31)},  {QDate(2024, 3, 31), -1, QDate(2024, 2, 29)},
      {QDate(2024, 6, 30), 0, QDate(2024, 6, 30)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Call("udf_incmonth", {c.from, c.months}).toDate(), c.to) << c.from.toString().toStdString();
  EXPECT_EQ(db().Value("with recursive d (x) as (select date '2023-01-01' from rdb$database "
                       "union all select x + 1 from d where x < date '2025-09-27') "
                       "select count(*) from d where udf_incmonth(x, 1) <> dateadd(1 month to x)")
                .toInt(),
            0);
}

TEST_F(UdfTest, NvlGivesZeroForNull) {
  EXPECT_EQ(Call("udf_nvl", {QVariant()}).toDouble(), 0.0);
  for (double v : {2.5, -1.0, 0.0}) EXPECT_EQ(Call("udf_nvl", {v}).toDouble(), v);
}

TEST_F(UdfTest, TrimRemovesLeadingAndTrailingBlanks) {
  const std::pair<QByteArray, QByteArray> cases[] = {
      {"  ab c  ", "ab c"}, {"x", "x"}, {"", ""}, {"   ", ""},
      {"\t\xA5\x9C\x81 ", "\xA5\x9C\x81"},  // cp1250 bytes stay as they are
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Call("udf_trim", {in}).toByteArray(), out) << in.constData();
}

TEST_F(UdfTest, SecondsBetween) {
  EXPECT_EQ(Call("udf_secondsbetween", {Ts(2024, 1, 1, 10), Ts(2024, 1, 2, 10, 0, 5)}).toLongLong(), 86405);
  EXPECT_EQ(Call("udf_secondsbetween", {Ts(2024, 1, 2), Ts(2024, 1, 1)}).toLongLong(), -86400);
}
