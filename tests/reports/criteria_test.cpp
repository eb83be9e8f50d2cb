// Criteria to SQL: each choice's statement run against a real database
// with a small set of events, checking the rows it returns.

#include <gtest/gtest.h>

#include "data/current_group.h"
#include "data/dm.h"
#include "reports/event_criteria.h"
#include "support/data_module_fixture.h"

namespace {

using reports::DeviceChoice;
using reports::EventCriteria;
using reports::EventReport;
using reports::ReportKind;

class CriteriaTest : public testsupport::DataModuleTest {
 protected:
  // Group 1 holds devices 7 and 8, and group 2 holds device 9; all three points belong to group 1,
  // and only 40 and 5 have the fifth argument.
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(1, "Obiekt A", 0, {7, 8});
    AddGroup(2, "Obiekt B", 0, {9});
    AddPoint(1, 1, 40, "Brama", "C");
    AddPoint(1, 1, 41, "Magazyn");
    AddPoint(1, 1, 5, "Jan Kowalski", "P");
    // id, indicator, code, date, time, name, device
    Event(1, 1, 40, "2026-03-01", "08:00:00", "Brama", 7);
    Event(2, 0, 41, "2026-03-01", "09:30:00", "Magazyn", 7);
    Event(3, 1, 3, "2026-03-01", "10:00:00", "Otwarcie", 8);
    // As a timestamp, 07:59 on 03-02 lies inside the period even though it is before the 08:00
    // start time of day; the first case expects it, so the bounds combine date and time.
    Event(4, 1, 40, "2026-03-02", "07:59:00", "Brama", 9);
    Event(5, 2, 5, "2026-03-02", "12:00:00", "Jan Kowalski", 7);
    Event(6, 1, 15, "2026-03-02", "12:05:00", "Punkt 15", 7);
    Event(7, 1, 41, "2026-03-03", "16:00:00", "Magazyn", 8);
    Event(8, 1, 40, "2026-02-28", "23:59:00", "Brama", 7);
  }
  // Inserts one reading with k_crcznacznika fixed at 1; the date and time are passed as text.
  void Event(int id, int indicator, int code, const char* date, const char* time, const char* name, int device) {
    db().Exec("insert into karta (karta_id, k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, "
              "k_crcznacznika, k_nazwa, k_czytnik) values (:P0, :P1, :P2, :P3, :P4, 1, :P5, :P6)",
              {id, indicator, code, date, time, name, device});
  }
  // The period runs from 2026-03-01 08:00 to 2026-03-03 16:00, and each case changes only what it
  // tests.
  static EventCriteria Period() {
    EventCriteria c;
    c.dateFrom = QDate(2026, 3, 1);
    c.timeFrom = QTime(8, 0);
    c.dateTo = QDate(2026, 3, 3);
    c.timeTo = QTime(16, 0);
    return c;
  }
  // Opens the report query on tbRAPORT and collects KARTA_ID from every row in the order returned.
  QList<int> Rows(EventReport report, const EventCriteria& c) {
    reports::OpenEventReport(dm->tbRAPORT, report, c);
    QList<int> ids;
    for (dm->tbRAPORT.First(); !dm->tbRAPORT.Eof(); dm->tbRAPORT.Next())
      ids << dm->tbRAPORT.FieldByName("KARTA_ID").AsInteger();
    return ids;
  }
};

struct Case {
  const char* name;
  EventReport report;
  std::function<void(EventCriteria&)> choose;
  QList<int> ids;
};

// Each case starts from the period; event 8 is a minute before it and event 7 is at its last
// minute, so the first case checks both ends.
TEST_F(CriteriaTest, EveryChoiceReturnsItsRows) {
  const std::vector<Case> cases = {
      {"all events, both ends of the period included", EventReport::AllEvents, [](EventCriteria&) {},
       {1, 2, 3, 4, 5, 6, 7}},
      {"one device", EventReport::AllEvents,
       [](EventCriteria& c) {
         c.devices = DeviceChoice::One;
         c.deviceNumber = 8;
       },
       {3, 7}},
      {"a group", EventReport::AllEvents,
       [](EventCriteria& c) {
         c.devices = DeviceChoice::Group;
         c.groupId = 2;
       },
       {4}},
      {"one point", EventReport::AllEvents,
       [](EventCriteria& c) {
         c.pointChosen = true;
         c.pointCode = 41;
       },
       {2, 7}},
      {"system events", EventReport::SystemEvents, [](EventCriteria&) {}, {3, 5, 6}},
      {"checkpoints of a group", EventReport::Checkpoints,
       [](EventCriteria& c) {
         c.devices = DeviceChoice::Group;
         c.groupId = 1;
       },
       {1, 2, 7}},
      {"multiple readings: every indicator but 1", EventReport::MultipleReadings, [](EventCriteria&) {}, {2, 5}},
      {"incidents of described points in the reading device's group", EventReport::Incidents,
       [](EventCriteria& c) { c.kind = ReportKind::Incidents; }, {1}},
      {"one incident point", EventReport::Incidents,
       [](EventCriteria& c) {
         c.kind = ReportKind::Incidents;
         c.pointChosen = true;
         c.pointCode = 41;
       },
       {}},
      {"the person's code, not every name holding its digits", EventReport::AllEvents,
       [](EventCriteria& c) {
         c.forAll = false;
         c.personCode = 5;
       },
       {5}},
  };
  for (const Case& k : cases) {
    EventCriteria c = Period();
    k.choose(c);
    EXPECT_EQ(Rows(k.report, c), k.ids) << k.name;
  }
}

// 09:30 and 10:00 lie on the bounds and are both included; with the dates swapped the query
// returns nothing rather than failing.
TEST_F(CriteriaTest, APeriodOfOneDayKeepsItsTimesAndAReversedOneReturnsNothing) {
  EventCriteria c = Period();
  c.dateTo = c.dateFrom;
  c.timeFrom = QTime(9, 30);
  c.timeTo = QTime(10, 0);
  EXPECT_EQ(Rows(EventReport::AllEvents, c), (QList<int>{2, 3}));
  c.dateFrom = QDate(2026, 3, 3);
  c.dateTo = QDate(2026, 3, 1);
  EXPECT_TRUE(Rows(EventReport::AllEvents, c).isEmpty());
}

// pointChosen with no point code set must throw CriteriaError from EventReportSql itself, for the
// plain report and the incident report.
TEST_F(CriteriaTest, AChosenPointWithNoneToChooseIsRefusedBeforeAnySql) {
  EventCriteria c = Period();
  c.pointChosen = true;
  EXPECT_THROW(reports::EventReportSql(EventReport::AllEvents, c), reports::CriteriaError);
  c.kind = ReportKind::Incidents;
  EXPECT_THROW(reports::EventReportSql(EventReport::Incidents, c), reports::CriteriaError);
}

// The code, the device or group, and the period bounds are written straight into the procedure
// calls; Choice() gives Group even though devices was never set, so it follows the person's group.
TEST_F(CriteriaTest, PersonPiecesNameTheShiftProceduresWithIntegersAndFixedDates) {
  EventCriteria c = Period();
  c.forAll = false;
  c.personCode = 5;
  c.personByDevice = true;
  c.personDeviceNumber = 7;
  EXPECT_EQ(reports::PersonFilterSql(c),
            " and karta_id in (select id_karty from personal_czytnik(5,7,'2026-03-01 08:00:00', "
            "'2026-03-03 16:00:00')) ");
  c.personByDevice = false;
  c.personGroupId = 2;
  EXPECT_EQ(reports::PersonEventIdsSql(c),
            "select id_karty from personal_grupa2(5,2,'2026-03-01 08:00:00', '2026-03-03 16:00:00') ");
  EXPECT_EQ(reports::ReaderFilterSql(c), "");
  EXPECT_EQ(c.Choice(), DeviceChoice::Group);
}

// WYPOZYCZENIA_CZYTNIK takes the point code before the device number; with no device and no point,
// the all-devices procedure gets -1 for the point.
TEST_F(CriteriaTest, LendingSelectPutsThePointBeforeTheDevice) {
  EventCriteria c = Period();
  c.devices = DeviceChoice::One;
  c.deviceNumber = 7;
  c.pointChosen = true;
  c.pointCode = 41;
  EXPECT_EQ(reports::LendingReportSql(c),
            "SELECT * FROM WYPOZYCZENIA_CZYTNIK(:DATAOD, :DATADO, 41, 7) WHERE (1=1)");
  c.devices = DeviceChoice::All;
  c.pointChosen = false;
  EXPECT_EQ(reports::LendingReportSql(c), "SELECT * FROM WYPOZYCZENIA_WSZYSTKIE(:DATAOD, :DATADO, -1) WHERE (1=1)");
}

// With kind left at its default, the incident piece is empty even though a point is chosen.
TEST_F(CriteriaTest, IncidentPieceIsEmptyForKindZeroEvenWithAChosenPoint) {
  EventCriteria c = Period();
  c.pointChosen = true;
  c.pointCode = 40;
  EXPECT_EQ(reports::IncidentFilterSql(c), "");
}

}  // namespace
