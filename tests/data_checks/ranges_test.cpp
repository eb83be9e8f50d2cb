// Validity ranges of patrol schedules (their occurrences and the look-ups
// around one moment) and the end of the previous complete round.
#include "check_fixture.h"

namespace checks {
namespace {

using Lines = std::vector<std::string>;

QDateTime Moment(const char* text) {
  QDateTime t = QDateTime::fromString(text, "yyyy-MM-dd hh:mm");
  t.setTimeSpec(Qt::UTC);
  return t;
}

class RangesTest : public CheckTest {
 protected:
  void SetUp() override {
    CheckTest::SetUp();
    Group(1);
    schedule_ = Schedule(1, 1);
  }
  Lines Occurrences(const char* from, const char* to) {
    Lines out;
    for (const auto& r : db().Select("select * from generuj_hzakresy(:P0, :P1, :P2)",
                                     {Moment(from), Moment(to), schedule_})) {
      QStringList parts;
      for (const char* c : {"ODATAOD", "ODATADO", "ODATATOLOD", "ODATATOLDO"})
        parts << r.value(c).toDateTime().toString("MM-dd hh:mm");
      parts << r.value("OSTATUS").toString() << r.value("OTOLOD").toString()
            << r.value("OTOLDO").toString();
      out.push_back(parts.join(' ').toStdString());
    }
    return out;
  }
  int schedule_ = 0;
};

struct RangeDef {
  int dayFrom;
  const char* from;
  int dayTo;
  const char* to;
};

struct OccurrenceCase {
  const char* name;
  std::vector<RangeDef> ranges;
  const char* windowFrom;
  const char* windowTo;
  Lines expected;  // start, end, widened start and end, status, tolerances
};

class OccurrenceCases : public RangesTest, public ::testing::WithParamInterface<OccurrenceCase> {};

TEST_P(OccurrenceCases, InTheWindow) {
  for (const RangeDef& r : GetParam().ranges) Range(schedule_, r.dayFrom, r.from, r.dayTo, r.to);
  EXPECT_EQ(Occurrences(GetParam().windowFrom, GetParam().windowTo), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, OccurrenceCases,
    ::testing::Values(
        OccurrenceCase{"no ranges: the whole window", {}, "2025-06-01 00:00", "2025-06-30 23:59",
                       {"06-01 00:00 06-30 23:59 06-01 00:00 06-30 23:59 0 0 0"}},
        OccurrenceCase{"Friday night to Monday morning",
                       {{37, "22:00", 33, "06:00"}}, "2025-06-01 00:00", "2025-06-30 23:59",
                       {"06-06 22:00 06-09 06:00 06-06 22:00 06-09 06:00 1 0 0",
                        "06-13 22:00 06-16 06:00 06-13 22:00 06-16 06:00 1 0 0",
                        "06-20 22:00 06-23 06:00 06-20 22:00 06-23 06:00 1 0 0",
                        "06-27 22:00 06-30 06:00 06-27 22:00 06-30 06:00 1 0 0"}},
        OccurrenceCase{"Monday 22:00 to Monday 06:00 is a whole week",
                       {{33, "22:00", 33, "06:00"}}, "2025-06-01 00:00", "2025-06-30 23:59",
                       {"06-02 22:00 06-09 06:00 06-02 22:00 06-09 06:00 1 0 0",
                        "06-09 22:00 06-16 06:00 06-09 22:00 06-16 06:00 1 0 0",
                        "06-16 22:00 06-23 06:00 06-16 22:00 06-23 06:00 1 0 0",
                        "06-23 22:00 06-30 06:00 06-23 22:00 06-30 06:00 1 0 0"}},
        OccurrenceCase{"Monday 06:00 to Monday 22:00 is one day",
                       {{33, "06:00", 33, "22:00"}}, "2025-06-01 00:00", "2025-06-16 23:59",
                       {"06-02 06:00 06-02 22:00 06-02 06:00 06-02 22:00 1 0 0",
                        "06-09 06:00 06-09 22:00 06-09 06:00 06-09 22:00 1 0 0",
                        "06-16 06:00 06-16 22:00 06-16 06:00 06-16 22:00 1 0 0"}},
        OccurrenceCase{"the 28th to the 3rd of the next month",
                       {{28, "08:00", 3, "16:00"}}, "2025-05-01 00:00", "2025-07-31 23:59",
                       {"05-28 08:00 06-03 16:00 05-28 08:00 06-03 16:00 1 0 0",
                        "06-28 08:00 07-03 16:00 06-28 08:00 07-03 16:00 1 0 0"}},
        OccurrenceCase{"the 30th to the 2nd across February",
                       {{30, "08:00", 2, "16:00"}}, "2025-01-01 00:00", "2025-03-31 23:59",
                       {"01-30 08:00 02-02 16:00 01-30 08:00 02-02 16:00 1 0 0"}},
        OccurrenceCase{"the 1st to the 31st in a month of 30 days",
                       {{1, "00:00", 31, "23:59"}}, "2025-04-01 00:00", "2025-05-31 23:59",
                       {"04-01 00:00 04-30 23:59 04-01 00:00 04-30 23:59 1 0 0",
                        "05-01 00:00 05-31 23:59 05-01 00:00 05-31 23:59 1 0 0"}},
        OccurrenceCase{"the 31st only in months that have it",
                       {{31, "08:00", 31, "16:00"}}, "2025-06-01 00:00", "2025-07-31 23:59",
                       {"07-31 08:00 07-31 16:00 07-31 08:00 07-31 16:00 1 0 0"}},
        OccurrenceCase{"an occurrence reaching out of the window is left out",
                       {{33, "08:00", 33, "12:00"}}, "2025-06-02 10:00", "2025-06-09 23:59",
                       {"06-09 08:00 06-09 12:00 06-09 08:00 06-09 12:00 1 0 0"}},
        OccurrenceCase{"ranges by start time, each with its days",
                       {{33, "14:00", 33, "22:00"}, {33, "06:00", 33, "14:00"}},
                       "2025-06-01 00:00", "2025-06-09 23:59",
                       {"06-02 06:00 06-02 14:00 06-02 06:00 06-02 14:00 1 0 0",
                        "06-09 06:00 06-09 14:00 06-09 06:00 06-09 14:00 1 0 0",
                        "06-02 14:00 06-02 22:00 06-02 14:00 06-02 22:00 1 0 0",
                        "06-09 14:00 06-09 22:00 06-09 14:00 06-09 22:00 1 0 0"}},
        OccurrenceCase{"day codes outside both kinds give nothing",
                       {{0, "08:00", 0, "12:00"}, {40, "08:00", 40, "12:00"}},
                       "2025-06-01 00:00", "2025-06-30 23:59", {}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(RangesTest, TolerancesWidenAnOccurrence) {
  Range(schedule_, 33, "08:00", 33, "12:00", 10, 15);
  EXPECT_EQ(Occurrences("2025-06-01 00:00", "2025-06-03 00:00"),
            (Lines{"06-02 08:00 06-02 12:00 06-02 07:50 06-02 12:15 1 10 15"}));
}

struct LookUpCase {
  const char* moment;
  const char* inRange;  // ORESULT, ODATAOD, ODATADO, OTOLOD, OTOLDO
  int widened;          // ODCZYTWZAKRESIE_TOLER
};

TEST_F(RangesTest, TheOccurrenceHoldingAMoment) {
  Range(schedule_, 33, "06:00", 33, "14:00", 10, 5);
  Range(schedule_, 33, "14:00", 33, "22:00", 10, 5);
  const std::vector<LookUpCase> cases = {
      {"2025-06-02 05:49", "0 - - - -", 0},
      {"2025-06-02 05:50", "0 - - - -", 1},
      {"2025-06-02 06:00", "1 02 06:00 02 14:00 10 5", 1},
      {"2025-06-02 13:59", "1 02 06:00 02 14:00 10 5", 1},
      // One range ends where the next begins: the moment belongs to the one beginning.
      {"2025-06-02 14:00", "1 02 14:00 02 22:00 10 5", 1},
      {"2025-06-02 22:00", "1 02 14:00 02 22:00 10 5", 1},
      {"2025-06-02 22:05", "0 - - - -", 1},
      {"2025-06-02 22:06", "0 - - - -", 0},
      {"2025-06-03 10:00", "0 - - - -", 0},
  };
  for (const LookUpCase& c : cases) {
    EXPECT_EQ(Rows("select * from odczytwzakresie(:P0, :P1)", {Moment(c.moment), schedule_},
                   {"ORESULT", "ODATAOD", "ODATADO", "OTOLOD", "OTOLDO"}),
              Lines{c.inRange})
        << c.moment;
    EXPECT_EQ(db().Value("select oresult from odczytwzakresie_toler(:P0, :P1)",
                         {Moment(c.moment), schedule_})
                  .toInt(),
              c.widened)
        << c.moment;
  }
}

TEST_F(RangesTest, AScheduleWithoutRangesIsAlwaysValid) {
  EXPECT_EQ(db().Value("select oresult from odczytwzakresie(:P0, :P1)",
                       {Moment("2025-06-02 03:00"), schedule_})
                .toInt(),
            2);
  EXPECT_EQ(db().Value("select oresult from odczytwzakresie_toler(:P0, :P1)",
                       {Moment("2025-06-02 03:00"), schedule_})
                .toInt(),
            1);
}

// The end of the previous complete round in the group.
class PreviousRoundTest : public CheckTest {
 protected:
  void SetUp() override {
    CheckTest::SetUp();
    Group(1);
    Group(2);
    Device(101, 1);
    Device(102, 1);
    Device(201, 2);
    for (int g : {1, 2}) {
      Point(g, 50, Kind::Round, 1);
      Point(g, 51, Kind::Round, 2);
      Point(g, 41);
    }
  }
  std::string Previous(const QDateTime& at, int id = 1000000) {
    const QVariant v = db().Value("select opoprzedni from poprzedni_obchod(:P0, 1, :P1)", {at, id});
    return Text(v).toStdString();
  }
};

TEST_F(PreviousRoundTest, TheLatestCompleteRoundOfAnyDeviceOfTheGroup) {
  EXPECT_EQ(Previous(At(2, 12, 0)), "-");
  Read(101, 50, At(2, 8, 0), 0);
  Read(101, 41, At(2, 8, 5));
  Read(101, 50, At(2, 8, 10), 1);
  Read(102, 51, At(2, 9, 0), 0);
  Read(102, 51, At(2, 9, 20), 1);
  Read(201, 50, At(2, 9, 30), 0);  // another group
  Read(201, 50, At(2, 9, 40), 1);
  EXPECT_EQ(Previous(At(2, 9, 10)), "02 08:10");
  EXPECT_EQ(Previous(At(2, 12, 0)), "02 09:20");
}

TEST_F(PreviousRoundTest, RoundsNotCompletedDoNotCount) {
  Read(101, 50, At(2, 8, 0), 0);
  Read(101, 50, At(2, 8, 10), 1);
  Read(101, 50, At(2, 8, 15), 1);  // a second end: the first one lies between
  Read(101, 50, At(2, 9, 0), 0);
  Read(101, 51, At(2, 9, 5), 0);   // interrupts the round of point 50
  Read(101, 50, At(2, 9, 10), 1);  // so this end closes nothing
  Read(102, 51, At(2, 10, 0), 0);  // still open
  EXPECT_EQ(Previous(At(2, 12, 0)), "02 08:10");
}

TEST_F(PreviousRoundTest, OnlyTheLast32DaysAndReadingsBeforeTheStart) {
  Read(101, 50, QDateTime(QDate(2025, 5, 1), QTime(8, 0), Qt::UTC), 0);
  Read(101, 50, QDateTime(QDate(2025, 5, 1), QTime(8, 10), Qt::UTC), 1);
  EXPECT_EQ(Previous(At(1, 8, 0)), "01 08:10");
  EXPECT_EQ(Previous(At(2, 8, 11)), "-");
  Read(101, 50, At(2, 8, 0), 0);
  const int end = Read(101, 50, At(2, 8, 10), 1);
  // A start at the same minute as an end: the end counts when it came first.
  EXPECT_EQ(Previous(At(2, 8, 10), end + 1), "02 08:10");
  EXPECT_EQ(Previous(At(2, 8, 10), end), "-");
}

}  // namespace
}  // namespace checks
