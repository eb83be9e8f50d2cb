// The schedule check's statements, each run against a database with a small
// fixture of readings and schedules whose results are known; the counting
// of the result rows; the select of the shift starts.

#include <gtest/gtest.h>

#include "data/dm.h"
#include "platform/dataset/dataset.h"
#include "reports/report_state.h"
#include "reports/schedule_check.h"
#include "support/data_module_fixture.h"
#include "support/schedule_check_fixture.h"

namespace {

using reports::DeviceChoice;
using reports::ScheduleCheckChoice;
using reports::ScheduleChoice;
using test_support::CheckDay;

class ScheduleCheckTest : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    test_support::FillScheduleCheckFixture(
        [this](const char* sql, const QVariantList& values) { db().Exec(sql, values); });
  }
  // The rows of the check as "point status device hh:mm".
  std::vector<std::string> Run(const reports::ScheduleCheck& check) {
    reports::ClearScheduleCounters(dm->procHarmon);
    reports::OpenScheduleCheck(dm->procHarmon, check);
    std::vector<std::string> rows;
    Tdm::Dataset& q = dm->procHarmon;
    for (q.First(); !q.Eof(); q.Next())
      rows.push_back(QString("%1 %2 %3 %4")
                         .arg(q.FieldByName("PUNKT").AsInteger())
                         .arg(q.FieldByName("STATUS").AsString().trimmed())
                         .arg(q.FieldByName("CZYTNIK_NO").AsInteger())
                         .arg(q.FieldByName("CZAS_ZDARZENIA").AsTime().toString("hh:mm"))
                         .toStdString());
    return rows;
  }
};

ScheduleCheckChoice Day() {
  ScheduleCheckChoice c;
  c.from = CheckDay(0, 0);
  c.to = CheckDay(23, 59);
  return c;
}

// Device 7's rounds: the correct one at 10:00, the one at 12:00 missing
// point 42 (and so reading 43 late and out of order).
const std::vector<std::string> kDevice7 = {"50 OK 7 10:00", "50 0 7 10:20", "50 2 7 12:00", "42 P 7 12:05", "43 OWZ 7 12:15", "50 0 7 12:20"};
// Group 3 adds device 8's round and the missed hourly reading of 16:00
// (the one of 11:00 was made).
const std::vector<std::string> kGroup3 = {"50 OK 7 10:00", "50 0 7 10:20", "50 2 7 12:00", "42 P 7 12:05", "43 OWZ 7 12:15", "50 0 7 12:20",
    "50 OK 8 14:00", "50 0 8 14:20", "60 G 3 16:00"};

struct Case {
  const char* name;
  std::function<void(ScheduleCheckChoice&)> choose;
  int scope;
  const char* sql;
  std::vector<std::string> rows;
  int correctHourly;
};

TEST_F(ScheduleCheckTest, TheStatementOfEachChoiceAndItsRows) {
  const std::vector<Case> cases = {
      {"patrol all, hourly none, device 7",
       [](ScheduleCheckChoice& c) {
         c.hourly = ScheduleChoice::None;
         c.devices = DeviceChoice::One;
         c.deviceNumber = 7;
       },
       reports::kScopeDevice, "SELECT * FROM HARMONOGRAMY_CZYTNIK (7, :PDATAOD,  :PDATADO, -1) ", kDevice7, 0},
      {"both all, group 3",
       [](ScheduleCheckChoice& c) {
         c.devices = DeviceChoice::Group;
         c.groupId = 3;
       },
       reports::kScopeGroup,
       "SELECT * FROM HARMONOGRAM_GRUPA(:PDATAOD, :PDATADO, 3, -1) union all "
       "SELECT * FROM HARM_GODZINOWE_BLEDY_ORDER (:PDATAOD, :PDATADO, 3, -1, -1)",
       kGroup3, 1},
      {"person 45 in group 3",
       [](ScheduleCheckChoice& c) {
         c.forPerson = true;
         c.devices = DeviceChoice::Group;
         c.groupId = 3;
         c.personCode = 45;
       },
       reports::kScopeGroup,
       "SELECT * FROM HARMONOGRAM_GRUPA(:PDATAOD, :PDATADO, 3, -1) WHERE POCZATEKID IN (SELECT ID_KARTY FROM "
       "PERSONAL_GRUPA(45, 3, :PDATAOD, :PDATADO))  union all "
       "SELECT * FROM HARM_GODZINOWE_BLEDY_ORDER (:PDATAOD, :PDATADO, 3, 45, -1)",
       kDevice7, 1},  // the person's shift holds 11:00, made by device 8; 16:00 lies after it
      {"person 45 on device 7, patrol 1 only",
       [](ScheduleCheckChoice& c) {
         c.forPerson = true;
         c.devices = DeviceChoice::One;
         c.deviceNumber = 7;
         c.groupId = 3;
         c.personCode = 45;
         c.patrol = ScheduleChoice::One;
         c.hourly = ScheduleChoice::None;
       },
       reports::kScopeDevice,
       "SELECT * FROM HARMONOGRAMY_CZYTNIK (7, :PDATAOD,  :PDATADO, 1) WHERE POCZATEKID IN (SELECT ID_KARTY FROM "
       "PERSONAL_CZYTNIK(45, 7, :PDATAOD, :PDATADO))  ",
       kDevice7, 0},
      {"every device, hourly 1 only",
       [](ScheduleCheckChoice& c) {
         c.patrol = ScheduleChoice::None;
         c.hourly = ScheduleChoice::One;
       },
       reports::kScopeAll, " SELECT * FROM HARM_GODZINOWE_BLEDY_ORDER(:PDATAOD, :PDATADO, -1, -1, 1)", {"60 G 3 16:00"}, 1},
      {"loan mode, every device",
       [](ScheduleCheckChoice& c) {
         c.loanMode = true;
         c.groupId = 3;
       },
       reports::kScopeLoan, "SELECT * FROM HARM_WYPOZ_BLEDY_ORDER(:PDATAOD, :PDATADO, -1, -1, -1)", {"70 _ 3 16:00"}, 1},
      {"loan mode, point 70 of group 3",
       [](ScheduleCheckChoice& c) {
         c.loanMode = true;
         c.devices = DeviceChoice::Group;
         c.groupId = 3;
         c.loanPoint = 70;
       },
       reports::kScopeLoan, "SELECT * FROM HARM_WYPOZ_BLEDY_ORDER(:PDATAOD, :PDATADO, 3, 70, -1)", {"70 _ 3 16:00"}, 1},
  };
  for (const Case& c : cases) {
    ScheduleCheckChoice choice = Day();
    c.choose(choice);
    const reports::ScheduleCheck check = reports::ScheduleCheckSql(choice);
    EXPECT_EQ(check.scope, c.scope) << c.name;
    EXPECT_EQ(check.sql.toStdString(), c.sql) << c.name;
    EXPECT_EQ(Run(check), c.rows) << c.name;
    EXPECT_EQ(reports::HourlyCorrectCount(dm->procHarmon), c.correctHourly) << c.name;
  }
}

TEST_F(ScheduleCheckTest, RowsAreCountedOnceAndMarkedByTheirFaults) {
  ScheduleCheckChoice c = Day();
  c.devices = DeviceChoice::Group;
  c.groupId = 3;
  Run(reports::ScheduleCheckSql(c));
  reports::ReportState state;
  for (int pass = 0; pass < 2; ++pass) {
    reports::CountScheduleCheckRows(dm->procHarmon, state);
    EXPECT_EQ(state.checkRowsAll, 3);
    EXPECT_EQ(state.checkRowsOk, 2);
  }
  std::vector<reports::CheckRowMark> marks;
  for (int row = 0; row < dm->procHarmon.RecordCount(); ++row)
    marks.push_back(reports::ScheduleCheckRowMark(dm->procHarmon, row));
  using M = reports::CheckRowMark;
  EXPECT_EQ(marks, (std::vector<M>{M::Ok, M::Ok, M::WrongTimeOrPoint, M::MissingPoint, M::WrongTimeOrPoint, M::Ok,
                                   M::Ok, M::Ok, M::MissingPoint}));

  dm->procHarmon.Close();
  reports::CountScheduleCheckRows(dm->procHarmon, state);
  EXPECT_EQ(state.checkRowsAll, 0);
  EXPECT_EQ(state.checkRowsOk, 0);
}

TEST_F(ScheduleCheckTest, TheShiftStartsOfEveryPersonOrOneCard) {
  db().Exec("insert into karta (k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, k_crcznacznika, k_nazwa, "
            "k_czytnik) values (0, 45, '2025-06-03', '06:00:00', 1, 'Jan', 9)");  // a device of another group
  struct ShiftCase {
    std::optional<int> card;
    QDate from, to;
    int rows;
  };
  for (const ShiftCase& sc : {ShiftCase{std::nullopt, QDate(2025, 6, 2), QDate(2025, 6, 2), 1},
                              ShiftCase{45, QDate(2025, 6, 1), QDate(2025, 6, 3), 1},
                              ShiftCase{46, QDate(2025, 6, 2), QDate(2025, 6, 2), 0},
                              ShiftCase{std::nullopt, QDate(2025, 6, 3), QDate(2025, 6, 2), 0}}) {
    const reports::ShiftSelect shift = reports::BuildShiftSql(3, sc.card, sc.from, sc.to);
    EXPECT_FALSE(shift.sql.contains("2025")) << shift.sql.toStdString();
    Tdm::Dataset& q = dm->IBQuery;
    q.Close();
    q.SetSql(shift.sql);
    q.BindParams(shift.values);
    q.Open();
    EXPECT_EQ(q.RecordCount(), sc.rows) << shift.sql.toStdString();
    if (q.RecordCount() == 1) EXPECT_EQ(q.FieldByName("K_CZASZDARZENIA").AsTime(), QTime(9, 50));
  }
}

TEST_F(ScheduleCheckTest, NeitherPatrolNorHourlySchedulesMakeNoStatement) {
  ScheduleCheckChoice c = Day();
  c.patrol = c.hourly = ScheduleChoice::None;
  EXPECT_THROW(reports::ScheduleCheckSql(c), reports::CriteriaError);
  c.loanMode = true;
  EXPECT_EQ(reports::ScheduleCheckSql(c).scope, reports::kScopeLoan);
}

}  // namespace
