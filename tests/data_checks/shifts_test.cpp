// A person's shifts and the events that belong to them.
#include "check_fixture.h"

namespace checks {
namespace {

using Lines = std::vector<std::string>;

constexpr int kPerson = 80;

class ShiftsTest : public CheckTest {
 protected:
  void SetUp() override {
    CheckTest::SetUp();
    Group(1);
    Group(2);
    Device(101, 1);
    Device(102, 1);
    Device(201, 2);
    for (int g : {1, 2}) {
      Point(g, kPerson, Kind::Person);
      Point(g, 41);
    }
  }
  Lines Shifts(const QDateTime& from, const QDateTime& to, int group = 1) {
    return Rows("select * from zmiany_straznika(:P0, :P1, :P2, :P3)", {group, kPerson, from, to},
                {"ODATAOD", "ODATADO"});
  }
  Lines Stored() {
    return Rows("select dataod, datado from sys_zmiany_straznika order by dataod", {},
                {"DATAOD", "DATADO"});
  }
  int OnShift(int person, const QDateTime& at) {
    return db().Value("select res from punkt_na_zmianie(:P0, :P1)", {person, at}).toInt();
  }
};

struct PairingCase {
  std::vector<int> indicators;  // readings of the person at 08:00, 09:00, ...
  Lines shifts;
};

TEST_F(ShiftsTest, PairingOfThePersonsReadings) {
  const std::vector<PairingCase> cases = {
      {{0, 1}, {"02 08:00 02 09:00"}},
      {{0, 0, 1}, {"02 09:00 02 10:00"}},  // a second opening replaces the start
      {{1, 0, 1, 1}, {"02 09:00 02 10:00"}},  // closings without an open shift are skipped
      {{0, 1, 0, 1}, {"02 08:00 02 09:00", "02 10:00 02 11:00"}},
      {{0}, {}},  // still open at the end
      {{1}, {}},
  };
  for (const PairingCase& c : cases) {
    db().Exec("delete from karta");
    for (size_t i = 0; i < c.indicators.size(); ++i)
      Read(i % 2 ? 102 : 101, kPerson, At(2, 8 + static_cast<int>(i), 0), c.indicators[i]);
    Read(201, kPerson, At(2, 8, 30), 0);  // another group's device
    Read(201, kPerson, At(2, 8, 40), 1);
    EXPECT_EQ(Shifts(At(2, 0, 0), At(2, 23, 59)), c.shifts) << ::testing::PrintToString(c.indicators);
  }
}

TEST_F(ShiftsTest, ThePeriodAndTheWeekAroundItForTheChecks) {
  Read(101, kPerson, At(9, "20:00"), 0);
  Read(101, kPerson, At(10, "06:00"), 1);
  Read(101, kPerson, At(3, "20:00"), 0);
  Read(101, kPerson, At(4, "06:00"), 1);
  Read(101, kPerson, At(25, "20:00"), 0);  // more than a week after
  Read(101, kPerson, At(26, "06:00"), 1);
  // A shift opened on the last day of the period and closed after it.
  EXPECT_EQ(Shifts(At(9, 0, 0), At(9, 23, 59)), Lines{});
  db().Exec("execute procedure zmiany_straznika_nosuspend(1, :P0, :P1, :P2)",
            {kPerson, At(9, 0, 0), At(9, 23, 59)});
  EXPECT_EQ(Stored(), (Lines{"03 20:00 04 06:00", "09 20:00 10 06:00"}));
  // No person: the table keeps its rows.
  db().Exec("execute procedure zmiany_straznika_nosuspend(1, 0, :P0, :P1)",
            {At(9, 0, 0), At(9, 23, 59)});
  EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(ShiftsTest, AMomentWithinAShift) {
  Read(101, kPerson, At(2, "08:00"), 0);
  Read(101, kPerson, At(2, "16:00"), 1);
  db().Exec("execute procedure zmiany_straznika_nosuspend(1, :P0, :P1, :P2)",
            {kPerson, At(2, 0, 0), At(2, 23, 59)});
  struct {
    int person;
    const char* at;
    int res;
  } cases[] = {{kPerson, "07:59", 0}, {kPerson, "08:00", 1}, {kPerson, "12:00", 1},
               {kPerson, "16:00", 1}, {kPerson, "16:01", 0}, {0, "03:00", 1},
               {-1, "03:00", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(OnShift(c.person, At(2, c.at)), c.res) << c.person << " " << c.at;
    EXPECT_EQ(db().Value("select res from punkt_na_zmianie_old(1, :P0, :P1, :P2, :P3)",
                         {c.person, At(2, 0, 0), At(2, 23, 59), At(2, c.at)})
                  .toInt(),
              c.res)
        << c.person << " " << c.at;
  }
  // The older form pairs the period's readings itself, not the stored shifts.
  db().Exec("delete from sys_zmiany_straznika");
  EXPECT_EQ(OnShift(kPerson, At(2, "12:00")), 0);
  EXPECT_EQ(db().Value("select res from punkt_na_zmianie_old(1, :P0, :P1, :P2, :P3)",
                       {kPerson, At(2, 0, 0), At(2, 23, 59), At(2, "12:00")})
                .toInt(),
            1);
}

class PersonalTest : public ShiftsTest {
 protected:
  void SetUp() override {
    ShiftsTest::SetUp();
    // Device 101 holds the person's shift; device 102 of the same group and
    // 201 of another group have events at the same time.
    ids_ = {Read(101, 41, At(2, "07:00")),        // #1 before the shift
            Read(101, kPerson, At(2, "08:00"), 0),  // #2 opening
            Read(102, 41, At(2, "08:00")),        // #3 another device, at the opening moment
            Read(101, 41, At(2, "09:00")),        // #4
            Read(102, 41, At(2, "10:00")),        // #5
            Read(201, 41, At(2, "10:30")),        // #6 another group
            Read(101, kPerson, At(2, "11:00"), 1),  // #7 closing
            Read(101, 41, At(2, "12:00"))};       // #8 after the shift
  }
  Lines Ids(const QByteArray& call) {
    Lines out;
    for (const auto& r :
         db().Select("select id_karty from " + call, {kPerson, At(2, 0, 0), At(2, 23, 59)})) {
      const auto it = std::find(ids_.begin(), ids_.end(), r.value(0).toInt());
      std::string id = "#";
      id += std::to_string(it - ids_.begin() + 1);
      out.push_back(id);
    }
    return out;
  }
  std::vector<int> ids_;
};

TEST_F(PersonalTest, TheDevicesEventsFromTheOpeningToTheClosingId) {
  EXPECT_EQ(Ids("personal_czytnik(:P0, 101, :P1, :P2)"), (Lines{"#2", "#4", "#7"}));
  EXPECT_EQ(Ids("personal_czytnik(:P0, 102, :P1, :P2)"), Lines{});
}

TEST_F(PersonalTest, TheGroupsEventsStrictlyWithinTheShiftsMoments) {
  EXPECT_EQ(Ids("personal_czytnik2(:P0, 101, :P1, :P2)"), (Lines{"#4", "#5"}));
  const auto rows = db().Select("select * from personal_czytnik2(:P0, 101, :P1, :P2)",
                                {kPerson, At(2, 0, 0), At(2, 23, 59)});
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(Text(rows[0].value("V_CZASPOCZATKU")), "02 08:00");
  EXPECT_EQ(Text(rows[0].value("V_CZASKONCA")), "02 11:00");
}

TEST_F(PersonalTest, EveryDeviceOfTheGroupInDeviceOrder) {
  ids_.push_back(Read(102, kPerson, At(2, "13:00"), 0));  // #9
  ids_.push_back(Read(102, kPerson, At(2, "14:00"), 1));  // #10
  ids_.push_back(Read(101, 41, At(2, "13:30")));          // #11
  EXPECT_EQ(Ids("personal_grupa(:P0, 1, :P1, :P2)"), (Lines{"#2", "#4", "#7", "#9", "#10"}));
  EXPECT_EQ(Ids("personal_grupa2(:P0, 1, :P1, :P2)"), (Lines{"#4", "#5", "#11"}));
}

TEST_F(PersonalTest, ADeviceInNoGroupRaisesTheUnknownGroupError) {
  for (const char* call : {"personal_czytnik(80, 999, :P0, :P1)",
                           "personal_czytnik2(80, 999, :P0, :P1)"}) {
    try {
      db().Select(QByteArray("select * from ") + call, {At(2, 0, 0), At(2, 23, 59)});
      ADD_FAILURE() << call << " raised nothing";
    } catch (const platform::db::DbError& e) {
      EXPECT_TRUE(e.message().contains("EXC_UNKNOWN_GROUP")) << e.message().toStdString();
    }
  }
}

}  // namespace
}  // namespace checks
