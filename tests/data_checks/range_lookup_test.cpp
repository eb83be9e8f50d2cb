// ZAKRES_ODCZYTU, the patrol check's one look-up of a moment's range
// occurrence and widened range, against the two look-ups it stands for
// (ODCZYTWZAKRESIE and ODCZYTWZAKRESIE_TOLER): for kinds of ranges that
// differ in how their start days and windows are found, every ten minutes
// over six weeks, every column must be the same. Where it tells that no
// occurrence begins later up to the moment, every earlier moment from the
// occurrence's start must lie in that occurrence by ODCZYTWZAKRESIE too;
// a later moment it says keeps the answer (an occurrence, or none) must
// have it by its own look-up.
#include "check_fixture.h"

namespace checks {
namespace {

struct RangeDef {
  int dayFrom;
  const char* from;
  int dayTo;
  const char* to;
  int startTolerance;
  int endTolerance;
};

struct LookUpCase {
  const char* name;
  std::vector<RangeDef> ranges;
};

// The moments: 42 days from 20 May 2025, every ten minutes.
constexpr const char* kDifferences = R"(
with recursive
  days (n) as (select 0 from rdb$database union all select n + 1 from days where n < 41),
  minutes (n) as (select 0 from rdb$database union all select n + 10 from minutes where n < 1430),
  moments (t) as (select dateadd(m.n minute to dateadd(d.n day to cast(:P0 as timestamp)))
                  from days d cross join minutes m)
select count(*) as moments,
       sum(iif(a.oresult is distinct from z.oresult or a.odataod is distinct from z.odataod
               or a.odatado is distinct from z.odatado or a.otolod is distinct from z.otolod
               or a.otoldo is distinct from z.otoldo or b.oresult is distinct from z.otoler, 1, 0)) as differing,
       sum(iif(a.oresult = 1, 1, 0)) as inside
from moments m
cross join odczytwzakresie(m.t, :P1) a
cross join odczytwzakresie_toler(m.t, :P1) b
cross join zakres_odczytu(m.t, :P1) z
)";

// Moments every two hours and earlier moments back from each, from the
// holding occurrence's start on, where ZAKRES_ODCZYTU says no occurrence
// begins later: those ODCZYTWZAKRESIE places elsewhere.
constexpr const char* kEarlierMoments = R"(
with recursive
  hours (n) as (select 0 from rdb$database union all select n + 2 from hours where n < 1006),
  back (n) as (select 0 from rdb$database union all select n + 1 from back where n < 15),
  moments (t) as (select dateadd(n hour to cast(:P0 as timestamp)) from hours),
  pairs (t, e, od) as (
    select m.t, dateadd(-decode(b.n, 0, 0, 1, 10, 2, 50, 3, 180, 4, 420, 5, 1440, 6, 2880,
                                7, 4320, 8, 7200, 9, 8640, 10, 11520, 11, 12960, 12, 17280,
                                13, 28800, 14, 40320, 44640) minute to m.t), z.odataod
    from moments m
    cross join zakres_odczytu(m.t, :P1) z
    cross join back b
    where z.oresult = 1 and z.opozniejszy = 0)
select count(*) as pairs,
       sum(iif(a.oresult = 1 and a.odataod = p.od, 0, 1)) as elsewhere
from pairs p
cross join odczytwzakresie(p.e, :P1) a
where p.e >= p.od
)";

// Moments every half hour and later moments of the same day that
// ZAKRES_ODCZYTU says keep the moment's answer: their own look-up must give
// the same occurrence in its widened range, or none, plain or widened.
constexpr const char* kLaterMoments = R"(
with recursive
  days (n) as (select 0 from rdb$database union all select n + 1 from days where n < 41),
  halves (n) as (select 0 from rdb$database union all select n + 1 from halves where n < 47),
  ahead (n) as (select 0 from rdb$database union all select n + 1 from ahead where n < 9),
  moments (t) as (select dateadd(d.n * 1440 + h.n * 30 + 7 minute to cast(:P0 as timestamp))
                  from days d cross join halves h),
  pairs (e, result_, od, do_, tolod, toldo, toler, valid_to, valid_before) as (
    select dateadd(decode(a.n, 0, 0, 1, 1, 2, 10, 3, 29, 4, 50, 5, 120, 6, 300, 7, 600,
                          8, 900, 1290) minute to m.t),
           z.oresult, z.odataod, z.odatado, z.otolod, z.otoldo, z.otoler, z.owazny_do, z.owazny_przed
    from moments m
    cross join zakres_odczytu(m.t, :P1) z
    cross join ahead a
    where z.owazny_do is not null)
select count(*) as pairs,
       sum(iif(p.result_ = 0, 1, 0)) as outside,
       sum(iif(y.oresult = p.result_ and y.odataod is not distinct from p.od
               and y.odatado is not distinct from p.do_ and y.otolod is not distinct from p.tolod
               and y.otoldo is not distinct from p.toldo and y.otoler = p.toler
               and (p.result_ = 0 and p.toler = 0 or p.result_ = 1 and p.toler = 1), 0, 1)) as elsewhere
from pairs p
cross join zakres_odczytu(p.e, :P1) y
where p.e <= p.valid_to and (p.valid_before is null or p.e < p.valid_before)
)";

class RangeLookUpTest : public CheckTest {
 protected:
  int ScheduleWith(const std::vector<RangeDef>& ranges) {
    Group(1);
    const int schedule = Schedule(1, 17, 60, 5);
    for (const RangeDef& r : ranges)
      Range(schedule, r.dayFrom, r.from, r.dayTo, r.to, r.startTolerance, r.endTolerance);
    return schedule;
  }
};

class RangeLookUp : public RangeLookUpTest, public ::testing::WithParamInterface<LookUpCase> {};

TEST_P(RangeLookUp, NoLaterOccurrenceMeansEarlierMomentsLieInTheSame) {
  const int schedule = ScheduleWith(GetParam().ranges);
  const auto rows =
      db().Select(kEarlierMoments, {QDateTime(QDate(2025, 5, 20), QTime(0, 0), Qt::UTC), schedule});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].value("ELSEWHERE").toInt(), 0);
  if (!GetParam().ranges.empty()) EXPECT_GT(rows[0].value("PAIRS").toInt(), 0);
}

TEST_P(RangeLookUp, LaterMomentsItSaysKeepTheOccurrenceHaveIt) {
  const int schedule = ScheduleWith(GetParam().ranges);
  const auto rows =
      db().Select(kLaterMoments, {QDateTime(QDate(2025, 5, 20), QTime(0, 0), Qt::UTC), schedule});
  ASSERT_EQ(rows.size(), 1u);
  // Inside the ranges, ranges beginning together and widened ranges shrunk
  // to nothing claim no later moment; the others do. Moments outside every
  // range claim later ones wherever the ranges leave gaps (three cases
  // cover every moment with their plain or widened ranges).
  EXPECT_EQ(rows[0].value("ELSEWHERE").toInt(), 0);
  const std::string name = GetParam().name;
  if (!GetParam().ranges.empty() && name != "two ranges begin at the same moment" &&
      name != "negative tolerances")
    EXPECT_GT(rows[0].value("PAIRS").toInt() - rows[0].value("OUTSIDE").toInt(), 0);
  if (!GetParam().ranges.empty() && name != "a whole week and a weekend" &&
      name != "days of the month across month ends" && name != "end codes outside the week")
    EXPECT_GT(rows[0].value("OUTSIDE").toInt(), 0);
}

TEST_P(RangeLookUp, GivesWhatTheTwoLookUpsGive) {
  const int schedule = ScheduleWith(GetParam().ranges);
  const auto rows = db().Select(kDifferences, {QDateTime(QDate(2025, 5, 20), QTime(0, 0), Qt::UTC), schedule});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].value("MOMENTS").toInt(), 42 * 144);
  EXPECT_EQ(rows[0].value("DIFFERING").toInt(), 0) << "moments where the look-ups differ";
  // The case reaches moments inside its ranges.
  if (!GetParam().ranges.empty()) EXPECT_GT(rows[0].value("INSIDE").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, RangeLookUp,
    ::testing::Values(
        LookUpCase{"no ranges", {}},
        LookUpCase{"weekdays with tolerances", {{33, "06:00", 33, "22:00", 10, 15}, {37, "08:00", 37, "12:00", 5, 0}}},
        LookUpCase{"nights into the next day",
                   {{32, "20:00", 33, "06:00", 5, 5}, {35, "22:00", 36, "06:00", 30, 20}}},
        LookUpCase{"one range ends where the next begins",
                   {{34, "06:00", 34, "14:00", 10, 10}, {34, "14:00", 34, "22:00", 10, 10}}},
        LookUpCase{"two ranges begin at the same moment",
                   {{33, "06:00", 33, "10:00", 0, 30}, {33, "06:00", 33, "12:00", 20, 0}}},
        LookUpCase{"a whole week and a weekend", {{33, "22:00", 33, "06:00", 60, 60}, {37, "22:00", 33, "06:00", 0, 0}}},
        LookUpCase{"days of the month across month ends",
                   {{28, "08:00", 3, "16:00", 10, 10}, {31, "08:00", 31, "16:00", 0, 0}, {1, "06:00", 1, "06:00", 0, 0}}},
        LookUpCase{"tolerances of more than a day", {{36, "10:00", 36, "11:00", 2000, 3000}}},
        LookUpCase{"negative tolerances", {{33, "06:00", 34, "06:00", -30, -1500}}},
        LookUpCase{"weekdays inside days of the month",
                   {{1, "00:00", 28, "23:00", 0, 0}, {33, "08:00", 35, "12:00", 0, 0}, {38, "10:00", 38, "11:00", 0, 0}}},
        LookUpCase{"end codes outside the week", {{33, "08:00", 60, "12:00", 10, 10}, {34, "08:00", 5, "12:00", 0, 9000}}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace checks
