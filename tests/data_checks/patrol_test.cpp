// The patrol schedule checks (HARMONOGRAMY and the procedures around it)
// against small fixtures in a real database.
#include <QByteArray>

#include "check_fixture.h"

namespace checks {
namespace {

using Lines = std::vector<std::string>;

constexpr int kGroup = 1;
constexpr int kDevice = 101;
constexpr int kRound = 50;       // round point of schedule 1
constexpr int kOtherRound = 51;  // round point of schedule 2
constexpr int kA = 41, kB = 42, kC = 43;
constexpr int kStranger = 40;  // a point of no schedule
constexpr int kIncident = 45;
constexpr int kPerson = 80;

const QStringList kSummary = {"PUNKT", "STATUS", "SPOZNIENIE", "GRANICZNY", "WIELOKROTNY",
                              "CZAS_ZDARZENIA"};

class PatrolTest : public CheckTest {
 protected:
  void SetUp() override {
    CheckTest::SetUp();
    Group(kGroup, 3);
    Device(kDevice, kGroup);
    Point(kGroup, kRound, Kind::Round, 1, "Start");
    Point(kGroup, kOtherRound, Kind::Round, 2, "Drugi");
    for (int p : {kA, kB, kC, kStranger}) Point(kGroup, p);
    Point(kGroup, kIncident, Kind::Incident);
  }

  // Schedule 1: A, B, C each `minutes` after the previous one, the round
  // closed `endMinutes` after the last point.
  int ScheduleOne(int minutes, int endMinutes) {
    const int id = Schedule(kGroup, 1);
    Element(id, kA, 1, minutes);
    Element(id, kB, 2, minutes);
    Element(id, kC, 3, minutes);
    Element(id, 1, 4, endMinutes, 0, 1);
    return id;
  }

  Lines Check(const QDateTime& from = At(2, 0, 0), const QDateTime& to = At(2, 23, 59),
              int device = kDevice) {
    return Rows("select * from harmonogramy(:P0, :P1, :P2)", {device, from, to}, kSummary);
  }
};

struct Reading {
  int code;
  int minute;  // after 10:00 of Monday 2 June
  int indicator = 1;
};

struct RoundCase {
  const char* name;
  int minutes, endMinutes;
  std::vector<Reading> readings;  // between the start at 10:00 and the end
  int endMinute;
  Lines expected;
};

class RoundCases : public PatrolTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(RoundCases, RowsOfOneRound) {
  const RoundCase& c = GetParam();
  ScheduleOne(c.minutes, c.endMinutes);
  Read(kDevice, kRound, At(2, 10, 0), 0);
  for (const Reading& r : c.readings) Read(kDevice, r.code, At(2, 10, r.minute), r.indicator);
  Read(kDevice, kRound, At(2, 10, c.endMinute), 1);
  EXPECT_EQ(Check(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patrol, RoundCases,
    ::testing::Values(
        RoundCase{"correct", 5, 5, {{kA, 5}, {kB, 10}, {kC, 15}}, 20,
                  {"50 OK 0 1 0 10:00", "50 0 0 1 1 10:20"}},
        RoundCase{"missed point", 0, 0, {{kA, 5}, {kC, 15}}, 20,
                  {"50 2 0 1 0 10:00", "42 P 0 0 1 10:05", "43 OZ 0 0 1 10:15",
                   "50 0 0 1 1 10:20"}},
        RoundCase{"wrong order", 0, 0, {{kB, 5}, {kA, 10}, {kC, 15}}, 20,
                  {"50 2 0 1 0 10:00", "42 OZ 0 0 1 10:05", "41 OZ 0 0 1 10:10",
                   "50 0 0 1 1 10:20"}},
        RoundCase{"late beyond the tolerance", 5, 5, {{kA, 5}, {kB, 20}, {kC, 25}}, 30,
                  {"50 1 0 1 0 10:00", "42 OW 10 0 1 10:20", "50 0 0 1 1 10:30"}},
        RoundCase{"early beyond the tolerance", 5, 5, {{kA, 5}, {kB, 6}, {kC, 11}}, 16,
                  {"50 1 0 1 0 10:00", "42 OS 4 0 1 10:06", "50 0 0 1 1 10:16"}},
        RoundCase{"late and early within the tolerance", 5, 5, {{kA, 8}, {kB, 10}, {kC, 15}}, 20,
                  {"50 OK 0 1 0 10:00", "50 0 0 1 1 10:20"}},
        RoundCase{"late and in the wrong place", 5, 0, {{kB, 12}, {kA, 14}, {kC, 19}}, 20,
                  {"50 2 0 1 0 10:00", "42 OSZ 7 0 1 10:12", "41 OWZ 9 0 1 10:14",
                   "50 0 0 1 1 10:20"}},
        RoundCase{"a point outside the schedule", 0, 0,
                  {{kA, 5}, {kStranger, 7}, {kB, 10}, {kC, 15}}, 20,
                  {"50 3 0 1 0 10:00", "40 X 0 0 1 10:07", "42 OZ 0 0 1 10:10",
                   "43 OZ 0 0 1 10:15", "50 0 0 1 1 10:20"}},
        RoundCase{"an incident point", 0, 0, {{kA, 5}, {kIncident, 7}, {kB, 10}, {kC, 15}}, 20,
                  {"50 OK 0 1 0 10:00", "45 XI 0 0 1 10:07", "50 0 0 1 1 10:20"}},
        RoundCase{"system events", 0, 0, {{kA, 5}, {9, 6}, {5, 7}, {kB, 10}, {kC, 15}}, 20,
                  {"50 OK 0 1 0 10:00", "9 X 0 0 1 10:06", "50 0 0 1 1 10:20"}},
        RoundCase{"a point read with another indicator", 0, 0, {{kA, 5}, {kStranger, 7}, {kB, 10, 2}, {kC, 15}},
                  20,
                  {"50 3 0 1 0 10:00", "40 X 0 0 1 10:07", "42 OZ 0 0 2 10:10", "43 OZ 0 0 1 10:15",
                   "50 0 0 1 1 10:20"}},
        RoundCase{"a point read as the start of a round", 5, 0, {{kA, 10, 0}, {kB, 15}, {kC, 20}},
                  21, {"50 1 0 1 0 10:00", "41 OW 5 0 0 10:10", "50 0 0 1 1 10:21"}},
        RoundCase{"end late", 5, 5, {{kA, 5}, {kB, 10}, {kC, 15}}, 30,
                  {"50 1 0 1 0 10:00", "50 0 10 1 1 10:30"}},
        RoundCase{"end early", 5, 10, {{kA, 5}, {kB, 10}, {kC, 15}}, 20,
                  {"50 1 0 1 0 10:00", "50 0 -5 1 1 10:20"}},
        RoundCase{"end within the tolerance", 5, 5, {{kA, 5}, {kB, 10}, {kC, 15}}, 23,
                  {"50 OK 0 1 0 10:00", "50 0 0 1 1 10:23"}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(PatrolTest, EveryRowOfARoundCarriesItsScheduleDeviceAndStart) {
  const int schedule = ScheduleOne(0, 0);
  const int start = Read(kDevice, kRound, At(2, 10, 0), 0);
  Read(kDevice, kA, At(2, 10, 5));
  Read(kDevice, kC, At(2, 10, 10));
  Read(kDevice, kRound, At(2, 10, 15), 1);
  const auto rows = db().Select("select * from harmonogramy(:P0, :P1, :P2)",
                                {kDevice, At(2, 0, 0), At(2, 23, 59)});
  ASSERT_EQ(rows.size(), 4);
  for (const auto& r : rows) {
    EXPECT_EQ(r.value("NR_HARMONOGR").toInt(), 1);
    EXPECT_EQ(r.value("ID_HARMONOGR").toInt(), schedule);
    EXPECT_EQ(Text(r.value("NAZWA_HARMONOGR")), "Obchod 1");
    EXPECT_EQ(r.value("CZYTNIK_NO").toInt(), kDevice);
    EXPECT_EQ(Text(r.value("CZYTNIK_NAZWA")), "Rejestrator 101");
    EXPECT_EQ(r.value("NR_OBCHODU").toInt(), kRound);
    EXPECT_EQ(Text(r.value("NAZWA_OBCHODU")), "Start");
    EXPECT_EQ(Text(r.value("ZAKRES_OD")), "02 00:00");
    EXPECT_EQ(Text(r.value("ZAKRES_DO")), "02 23:59");
    EXPECT_EQ(r.value("POCZATEKID").toInt(), start);
    EXPECT_EQ(Text(r.value("DATA_ZDARZENIA")), "2025-06-02");
  }
  EXPECT_EQ(Text(rows[0].value("NAZWA_PUNKTU")), "Start");
  EXPECT_EQ(Text(rows[1].value("NAZWA_PUNKTU")), "Punkt 42");
}

TEST_F(PatrolTest, AStartWhileARoundIsOpenInterruptsIt) {
  ScheduleOne(0, 0);
  const int two = Schedule(kGroup, 2);
  Element(two, kB, 1, 0);
  const int first = Read(kDevice, kRound, At(2, 10, 0), 0);
  Read(kDevice, kA, At(2, 10, 5));
  const int second = Read(kDevice, kOtherRound, At(2, 10, 10), 0);
  Read(kDevice, kB, At(2, 10, 12));
  Read(kDevice, kOtherRound, At(2, 10, 20), 1);
  EXPECT_EQ(Check(), (Lines{"50 Y 0 1 0 10:00", "42 P 0 0 1 10:05", "43 P 0 0 1 10:05",
                            "50 Y 0 0 1 10:10", "51 OK 0 1 0 10:10", "51 0 0 1 1 10:20"}));
  const auto rows = db().Select("select nr_obchodu, poczatekid, nr_harmonogr from "
                                "harmonogramy(:P0, :P1, :P2)",
                                {kDevice, At(2, 0, 0), At(2, 23, 59)});
  for (int i = 0; i < 4; ++i) {  // the interrupted round's rows
    EXPECT_EQ(rows[i].value(0).toInt(), kRound) << i;
    EXPECT_EQ(rows[i].value(1).toInt(), first) << i;
    EXPECT_EQ(rows[i].value(2).toInt(), 1) << i;
  }
  EXPECT_EQ(rows[4].value(1).toInt(), second);
  EXPECT_EQ(rows[4].value(0).toInt(), kOtherRound);
}

// The status column as its bytes: a shorter status must not come back
// padded with blanks to the length of a longer one.
TEST_F(PatrolTest, StatusesComeBackExactlyAsWritten) {
  ScheduleOne(5, 5);
  const int two = Schedule(kGroup, 2);
  Element(two, kB, 1, 0);
  const auto round = [&](int hour, const std::vector<Reading>& readings, int endMinute) {
    Read(kDevice, kRound, At(2, hour, 0), 0);
    for (const Reading& r : readings) Read(kDevice, r.code, At(2, hour, r.minute), r.indicator);
    Read(kDevice, kRound, At(2, hour, endMinute), 1);
  };
  // A missed point, a point outside the schedule, an incident point and a
  // late point.
  round(10, {{kA, 5}, {kStranger, 6}, {kIncident, 7}, {kC, 15}}, 20);
  round(11, {{kA, 1}, {kB, 12}, {kC, 17}}, 22);  // early, then late
  round(12, {{kA, 5}, {kB, 10}, {kC, 15}}, 20);  // correct
  // Interrupted by a round of schedule 2, which then completes.
  Read(kDevice, kRound, At(2, 13, 0), 0);
  Read(kDevice, kA, At(2, 13, 5));
  Read(kDevice, kOtherRound, At(2, 13, 10), 0);
  Read(kDevice, kB, At(2, 13, 12));
  Read(kDevice, kOtherRound, At(2, 13, 20), 1);

  std::vector<QByteArray> statuses;
  for (const auto& row : db().Select("select status from harmonogramy(:P0, :P1, :P2)",
                                     {kDevice, At(2, 0, 0), At(2, 23, 59)}))
    statuses.push_back(row.value(0).toByteArray());
  EXPECT_EQ(statuses, (std::vector<QByteArray>{"3", "P", "X", "XI", "OW", "0",   //
                                               "2", "OS", "OW", "0",             //
                                               "OK", "0",                        //
                                               "Y", "P", "P", "Y", "OK", "0"}));
}

// A reading the schedule does not name keeps its own name, blanks and none
// at all included, and its indicator, also none; at the moment of an element's
// arrival it comes after the element's row.
TEST_F(PatrolTest, ARowOfAReadingOutsideTheScheduleIsTheReadingAsStored) {
  ScheduleOne(0, 0);
  Read(kDevice, kRound, At(2, 10, 0), 0);
  Read(kDevice, kStranger, At(2, 10, 5), 1, "Brama  ");
  Read(kDevice, kA, At(2, 10, 5));
  const int bare = Read(kDevice, kStranger, At(2, 10, 7));
  db().Exec("update karta set k_nazwa = null, k_wskaznik = null where karta_id = :P0", {bare});
  Read(kDevice, kB, At(2, 10, 10));
  Read(kDevice, kC, At(2, 10, 15));
  Read(kDevice, kRound, At(2, 10, 20), 1);
  const QVariantList period = {kDevice, At(2, 0, 0), At(2, 23, 59)};
  EXPECT_EQ(Rows("select * from harmonogramy(:P0, :P1, :P2)", period,
                 {"PUNKT", "STATUS", "WIELOKROTNY", "CZAS_ZDARZENIA", "NAZWA_PUNKTU"}),
            (Lines{"50 5 0 10:00 Start", "41 OZ 1 10:05 Punkt 41", "40 X 1 10:05 Brama",
                   "40 X - 10:07 -", "42 OZ 1 10:10 Punkt 42", "43 OZ 1 10:15 Punkt 43",
                   "50 0 1 10:20 Start"}));
  EXPECT_EQ(db().Select("select nazwa_punktu from harmonogramy(:P0, :P1, :P2)", period)[2]
                .value(0)
                .toByteArray(),
            "Brama  ");
}

TEST_F(PatrolTest, ReadingsThatStartOrEndNoRoundAreIgnored) {
  ScheduleOne(0, 0);
  Schedule(kGroup, 2, 0, 0, /*blanked=*/true);
  Read(kDevice, kRound, At(2, 9, 0), 1);        // an end without a start
  Read(kDevice, kOtherRound, At(2, 9, 30), 0);  // a start of a blanked slot
  Read(kDevice, kRound, At(2, 10, 0), 0);
  Read(kDevice, kA, At(2, 10, 5));
  Read(kDevice, kB, At(2, 10, 10));
  Read(kDevice, kC, At(2, 10, 15));
  Read(kDevice, kOtherRound, At(2, 10, 17), 1);  // an end of another schedule
  Read(kDevice, kRound, At(2, 10, 20), 1);
  Read(kDevice, kRound, At(2, 11, 0), 0);  // still open when the period ends
  Read(kDevice, kA, At(2, 11, 5));
  EXPECT_EQ(Check(), (Lines{"50 1 0 1 0 10:00", "51 X 0 0 1 10:17", "50 0 0 1 1 10:20"}));
}

TEST_F(PatrolTest, ADeviceInNoGroupAndAnEmptyPeriodGiveNoRows) {
  ScheduleOne(0, 0);
  Read(kDevice, kRound, At(2, 10, 0), 0);
  Read(kDevice, kRound, At(2, 10, 20), 1);
  Read(999, kRound, At(2, 10, 0), 0);
  Read(999, kRound, At(2, 10, 20), 1);
  EXPECT_TRUE(Check(At(2, 0, 0), At(2, 23, 59), 999).empty());
  EXPECT_TRUE(Check(At(3, 0, 0), At(3, 23, 59)).empty());
  EXPECT_EQ(Check().size(), 5u);
}

TEST_F(PatrolTest, OneRoundOnItsOwnLeavesItsRowsAndCountsInTheScratchTables) {
  const int schedule = Schedule(kGroup, 1);
  Element(schedule, kA, 1, 0);
  Element(schedule, kB, 2, 0);
  Element(schedule, kA, 3, 0);
  const int start = Read(kDevice, kRound, At(2, 10, 0), 0);
  Read(kDevice, kA, At(2, 10, 5));
  Read(kDevice, kStranger, At(2, 10, 7));
  Read(kDevice, kB, At(2, 10, 10));
  const int end = Read(kDevice, kRound, At(2, 10, 20), 1);
  const QStringList columns = {"PUNKT", "STATUS", "KOLEJNOSC", "CZAS_ZDARZENIA"};
  // The second A is missed; the end row repeats the last element.
  const Lines rows = {"42 OZ 3 10:10", "41 P 4 10:10", "41 zakonczenie 4 10:10", "40 X 4 10:07"};
  EXPECT_EQ(Rows("select * from punkty_obchodu(:P0, :P1, :P2, :P3, :P4, :P5, 3, :P6, :P7, :P8)",
                 {schedule, kDevice, QDate(2025, 6, 2), QTime(10, 0), QDate(2025, 6, 2),
                  QTime(10, 20), kGroup, start, end},
                 columns),
            rows);
  EXPECT_EQ(Rows("select * from sys_punkty_obchodu", {}, columns), rows);
  EXPECT_EQ(Rows("select punkt, ile_razy from pomocnicza order by punkt", {}, {"PUNKT", "ILE_RAZY"}),
            (Lines{"41 2", "42 1"}));
}

// After a whole check the scratch tables hold what PUNKTY_OBCHODU left for
// the last round examined: its rows and the counters of its schedule.
class ScratchAfterCheckTest : public PatrolTest {
 protected:
  Lines ScratchRows() {
    return Rows("select * from sys_punkty_obchodu order by kolejnosc, punkt", {},
                {"PUNKT", "STATUS", "KOLEJNOSC", "CZAS_ZDARZENIA"});
  }
  Lines Counters() {
    return Rows("select punkt, ile_razy from pomocnicza order by punkt", {}, {"PUNKT", "ILE_RAZY"});
  }
  void CheckWhole(const QByteArray& sql) {
    db().Select(sql, {At(2, 0, 0), At(2, 23, 59)});
  }
};

TEST_F(ScratchAfterCheckTest, TheLastCompletedRoundOfTheLastDeviceWithRounds) {
  ScheduleOne(0, 0);
  const int two = Schedule(kGroup, 2);
  Element(two, kB, 1, 0);
  Device(102, kGroup);  // no readings: it leaves the tables alone
  Read(kDevice, kRound, At(2, 10, 0), 0);
  Read(kDevice, kA, At(2, 10, 5));
  Read(kDevice, kB, At(2, 10, 10));
  Read(kDevice, kC, At(2, 10, 15));
  Read(kDevice, kRound, At(2, 10, 20), 1);
  Read(kDevice, kOtherRound, At(2, 11, 0), 0);
  Read(kDevice, kA, At(2, 11, 2));
  Read(kDevice, kOtherRound, At(2, 11, 10), 1);
  CheckWhole("select * from harmonogram_grupa(:P0, :P1, 1, -1)");
  // B missed (no arrival before it), the end row, A outside schedule 2.
  EXPECT_EQ(ScratchRows(), (Lines{"41 X 2 11:02", "42 P 2 -", "42 zakonczenie 2 -"}));
  EXPECT_EQ(db().Value("select status from sys_punkty_obchodu where punkt = 41").toByteArray(), "X");
  EXPECT_EQ(Counters(), Lines{"42 1"});
}

TEST_F(ScratchAfterCheckTest, AnInterruptedRoundFollowedByOneStillOpen) {
  ScheduleOne(0, 0);
  const int two = Schedule(kGroup, 2);
  Element(two, kB, 1, 0);
  Element(two, kB, 2, 0);
  Read(kDevice, kRound, At(2, 9, 0), 0);
  Read(kDevice, kRound, At(2, 9, 20), 1);
  Read(kDevice, kOtherRound, At(2, 10, 0), 0);
  Read(kDevice, kB, At(2, 10, 5));
  Read(kDevice, kRound, At(2, 10, 10), 0);  // interrupts, and stays open
  Read(kDevice, kA, At(2, 10, 15));
  CheckWhole("select * from harmonogramy_czytnik(101, :P0, :P1, 0)");
  // The second B of schedule 2 is missed in the interrupted round.
  EXPECT_EQ(ScratchRows(), (Lines{"42 P 3 10:05", "42 zakonczenie 3 10:05"}));
  EXPECT_EQ(Counters(), Lines{"42 2"});
}

// A validity range on Mondays 08:00 to 12:00 with 10 minutes of tolerance at
// either end: the start row's range position, negated when the start was
// measured from the beginning of the range.
struct RangeCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> rounds;  // start, end
  Lines expected;  // start and end rows: status, lateness, position
};

class RangeCases : public PatrolTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeCases, PositionOfTheStartAndEnd) {
  const int schedule = Schedule(kGroup, 1);
  Range(schedule, 33, "08:00", 33, "12:00", 10, 10);
  for (const auto& [start, end] : GetParam().rounds) {
    Read(kDevice, kRound, At(2, start), 0);
    Read(kDevice, kRound, At(2, end), 1);
  }
  EXPECT_EQ(Rows("select * from harmonogramy(:P0, :P1, :P2)", {kDevice, At(2, 0, 0), At(2, 23, 59)},
                 {"STATUS", "SPOZNIENIE", "GRANICZNY"}),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patrol, RangeCases,
    ::testing::Values(
        // The first round of a range, on time and late, measured from 08:00;
        // its end row: how much earlier than 12:00 the range's last round ended.
        RangeCase{"first round on time", {{"08:05", "08:20"}}, {"OK 0 -1", "220 0 1"}},
        RangeCase{"first round late", {{"08:30", "08:40"}}, {"OK 30 -1", "200 0 1"}},
        RangeCase{"later round", {{"08:05", "08:20"}, {"09:00", "11:55"}},
                  {"OK 0 -1", "0 0 1", "OK 0 1", "0 0 1"}},
        RangeCase{"start in the widened range only", {{"07:55", "08:10"}}, {"OK 0 1", "230 0 1"}},
        RangeCase{"start outside", {{"07:40", "07:55"}}, {"OK 0 2", "0 0 1"}},
        RangeCase{"end outside, first round", {{"11:50", "12:20"}}, {"OK 230 -3", "0 0 1"}},
        RangeCase{"end outside", {{"08:05", "08:20"}, {"11:50", "12:20"}},
                  {"OK 0 -1", "0 0 1", "OK 0 3", "0 0 1"}},
        RangeCase{"both outside", {{"07:30", "07:45"}}, {"OK 0 4", "0 0 1"}},
        RangeCase{"another round follows in the range", {{"08:05", "08:20"}, {"09:00", "09:10"}},
                  {"OK 0 -1", "0 0 1", "OK 0 1", "170 0 1"}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(PatrolTest, ARoundStartedAtTheBoundaryOfTwoRangesIsTheFirstOfTheNewOne) {
  const int schedule = Schedule(kGroup, 1);
  Range(schedule, 33, "06:00", 33, "14:00");
  Range(schedule, 33, "14:00", 33, "22:00");
  Read(kDevice, kRound, At(2, "13:00"), 0);
  Read(kDevice, kRound, At(2, "13:30"), 1);
  Read(kDevice, kRound, At(2, "14:00"), 0);
  Read(kDevice, kRound, At(2, "14:20"), 1);
  EXPECT_EQ(Rows("select * from harmonogramy(:P0, :P1, :P2)", {kDevice, At(2, 0, 0), At(2, 23, 59)},
                 {"STATUS", "SPOZNIENIE", "GRANICZNY"}),
            (Lines{"OK 420 -1", "0 0 1", "OK 0 -1", "460 0 1"}));
}

// A start of a round point that names no schedule is still a round start
// for the end of the previous round: the round it interrupts closes
// nothing, so the next round of the range is measured from its beginning,
// like the first; without it, the next round follows the first.
TEST_F(PatrolTest, AStartOfARoundPointWithoutAScheduleLeavesTheRoundBeforeUnclosed) {
  constexpr int kNoSchedule = 52;
  Point(kGroup, kNoSchedule, Kind::Round, 0, "Bez harmonogramu");
  const int schedule = Schedule(kGroup, 1);
  Range(schedule, 33, "08:00", 33, "12:00", 10, 10);
  const auto check = [&](bool between) {
    db().Exec("delete from karta");
    Read(kDevice, kRound, At(2, "08:05"), 0);
    if (between) Read(kDevice, kNoSchedule, At(2, "08:10"), 0);
    Read(kDevice, kRound, At(2, "08:20"), 1);
    Read(kDevice, kRound, At(2, "09:00"), 0);
    Read(kDevice, kRound, At(2, "09:10"), 1);
    return Rows("select * from harmonogramy(:P0, :P1, :P2)", {kDevice, At(2, 0, 0), At(2, 23, 59)},
                {"STATUS", "SPOZNIENIE", "GRANICZNY"});
  };
  EXPECT_EQ(check(true), (Lines{"1 0 -1", "X 0 0", "0 0 1", "OK 60 -1", "170 0 1"}));
  EXPECT_EQ(check(false), (Lines{"OK 0 -1", "0 0 1", "OK 0 1", "170 0 1"}));
}

TEST_F(PatrolTest, AScheduleAbove16HasItsOwnIntervalAndTolerances) {
  const int schedule = Schedule(kGroup, 20, /*interval=*/60, /*tolerance=*/10);
  Point(kGroup, 52, Kind::Round, 20);
  Element(schedule, kA, 1, 5, /*tolerance=*/1);
  Element(schedule, 20, 2, 5, /*tolerance=*/1, 1);
  // Without a previous round the period start is the comparison time.
  for (const auto& [start, end] : std::vector<std::pair<const char*, const char*>>{
           {"10:00", "10:12"}, {"11:12", "11:24"}, {"12:44", "12:56"}, {"13:40", "13:52"}}) {
    const QDateTime s = At(2, start);
    Read(kDevice, 52, s, 0);
    Read(kDevice, kA, s.addSecs(7 * 60));
    Read(kDevice, 52, At(2, end), 1);
  }
  EXPECT_EQ(Rows("select * from harmonogramy(:P0, :P1, :P2)", {kDevice, At(2, 0, 0), At(2, 23, 59)},
                 {"PUNKT", "STATUS", "SPOZNIENIE"}),
            (Lines{"52 1 540", "41 OW 2", "52 0 0", "52 1 0", "41 OW 2", "52 0 0",
                   "52 1 20", "41 OW 2", "52 0 0", "52 1 -16", "41 OW 2", "52 0 0"}));
}

TEST_F(PatrolTest, SlotsUseTheGroupToleranceAndNoInterval) {
  const int schedule = Schedule(kGroup, 1, /*interval=*/60, /*tolerance=*/0);
  Element(schedule, kA, 1, 5, /*tolerance=*/0);  // the group tolerance (3) applies
  Read(kDevice, kRound, At(2, 10, 0), 0);
  Read(kDevice, kA, At(2, 10, 8));
  Read(kDevice, kRound, At(2, 10, 20), 1);
  Read(kDevice, kRound, At(2, 12, 0), 0);
  Read(kDevice, kA, At(2, 12, 9));
  Read(kDevice, kRound, At(2, 12, 20), 1);
  EXPECT_EQ(Rows("select * from harmonogramy(:P0, :P1, :P2)", {kDevice, At(2, 0, 0), At(2, 23, 59)},
                 {"PUNKT", "STATUS", "SPOZNIENIE"}),
            (Lines{"50 OK 0", "50 0 0", "50 1 0", "41 OW 4", "50 0 0"}));
}

// The outer procedures: every device of a group or of all groups in device
// order, a schedule filter and running numbers over the whole call.
class OuterTest : public PatrolTest {
 protected:
  void SetUp() override {
    PatrolTest::SetUp();
    Group(2, 3);
    Device(102, kGroup);
    Device(201, 2);
    for (int g : {1, 2}) {
      if (g == 2) {
        Point(g, kRound, Kind::Round, 1, "Start");
        Point(g, kOtherRound, Kind::Round, 2, "Drugi");
        Point(g, kA);
      }
      const int one = Schedule(g, 1);
      Element(one, kA, 1, 0);
      const int two = Schedule(g, 2, 0, 0, false,
                               "Nazwa harmonogramu dluzsza niz trzydziesci znakow");
      Element(two, kA, 1, 0);
    }
    // Device 201 first: the order is the device number, not the reading order.
    // On device 101 a person's shift covers its first round.
    for (int device : {201, 102, kDevice}) {
      if (device == kDevice) Read(device, kPerson, At(2, 9, 55), 0);
      Read(device, kRound, At(2, 10, 0), 0);
      Read(device, kA, At(2, 10, 5));
      Read(device, kRound, At(2, 10, 10), 1);
      if (device == kDevice) Read(device, kPerson, At(2, 10, 30), 1);
      Read(device, kOtherRound, At(2, 11, 0), 0);
      Read(device, kA, At(2, 11, 5));
      Read(device, kOtherRound, At(2, 11, 10), 1);
    }
  }
  Lines Outer(const QByteArray& sql) {
    return Rows(sql, {At(2, 0, 0), At(2, 23, 59)},
                {"NR_KOLEJNY", "CZYTNIK_NO", "NR_HARMONOGR", "STATUS"});
  }
};

TEST_F(OuterTest, AllDevicesInDeviceOrderWithRunningNumbers) {
  EXPECT_EQ(Outer("select * from harmonogram_wszystkie(:P0, :P1, 0)"),
            (Lines{"1 101 1 OK", "2 101 1 0", "3 101 2 OK", "4 101 2 0",  //
                   "5 102 1 OK", "6 102 1 0", "7 102 2 OK", "8 102 2 0",  //
                   "9 201 1 OK", "10 201 1 0", "11 201 2 OK", "12 201 2 0"}));
}

TEST_F(OuterTest, OneGroupAndOneSchedule) {
  EXPECT_EQ(Outer("select * from harmonogram_grupa(:P0, :P1, 1, 2)"),
            (Lines{"1 101 2 OK", "2 101 2 0", "3 102 2 OK", "4 102 2 0"}));
  EXPECT_EQ(Outer("select * from harmonogram_wszystkie(:P0, :P1, 1)"),
            (Lines{"1 101 1 OK", "2 101 1 0", "3 102 1 OK", "4 102 1 0", "5 201 1 OK",
                   "6 201 1 0"}));
}

TEST_F(OuterTest, OneDevice) {
  EXPECT_EQ(Outer("select * from harmonogramy_czytnik(201, :P0, :P1, -1)"),
            (Lines{"1 201 1 OK", "2 201 1 0", "3 201 2 OK", "4 201 2 0"}));
  EXPECT_EQ(Outer("select * from harmonogramy_czytnik(201, :P0, :P1, 2)"),
            (Lines{"1 201 2 OK", "2 201 2 0"}));
}

TEST_F(OuterTest, TheRangesFormCutsTheScheduleNameToItsColumn) {
  const auto rows = db().Select(
      "select nazwa_harmonogr from harmonogramy_zakresy(:P0, :P1, :P2) where nr_harmonogr = 2",
      {kDevice, At(2, 0, 0), At(2, 23, 59)});
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(Text(rows[0].value(0)), "Nazwa harmonogramu dluzsza niz");
  EXPECT_EQ(Text(db().Value("select first 1 nazwa_harmonogr from harmonogramy(:P0, :P1, :P2) "
                            "where nr_harmonogr = 2",
                            {kDevice, At(2, 0, 0), At(2, 23, 59)})),
            "Nazwa harmonogramu dluzsza niz trzydziesci znakow");
}

TEST_F(OuterTest, ThePatrolRowsUniteWithTheHourlyAndLoanRows) {
  // The query the schedule-check window builds, restricted to a person as
  // the person page does, and the loan check.
  const QByteArray sql =
      "SELECT * FROM HARMONOGRAM_GRUPA(:PDATAOD, :PDATADO, 1, -1)"
      " WHERE POCZATEKID IN (SELECT ID_KARTY FROM PERSONAL_GRUPA(80, 1, :PDATAOD, :PDATADO)) "
      " union all SELECT * FROM HARM_GODZINOWE_BLEDY_ORDER (:PDATAOD, :PDATADO, 1, 80, -1)"
      " union all SELECT * FROM HARM_WYPOZ_BLEDY_ORDER(:PDATAOD, :PDATADO, 1, -1, 80)";
  Point(kGroup, kPerson, Kind::Person);
  // The person's shift holds the first round of device 101 only.
  EXPECT_EQ(Rows(sql, {At(2, 0, 0), At(2, 23, 59)}, {"CZYTNIK_NO", "NR_HARMONOGR", "STATUS"}),
            (Lines{"101 1 OK", "101 1 0"}));
}

}  // namespace
}  // namespace checks
