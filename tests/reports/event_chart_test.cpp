// The event chart's statement run against a real database: the rows each
// choice plots and the pairs they become (time of day across in decimal
// hours, the point code upwards).

#include <gtest/gtest.h>

#include "data/dm.h"
#include "platform/dataset/dataset.h"
#include "reports/event_chart.h"
#include "support/data_module_fixture.h"

namespace {

using reports::ChartPoint;
using reports::DeviceChoice;
using reports::EventCriteria;

// Every test here reads the same eight events on devices 7 and 8. They are spread over the two
// days Period() covers, plus one event on the following day that no choice may plot.
class EventChartTest : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    // Group 1 gets 7 and 8 as its last argument, so the group choice below must plot the same rows
    // as the choice of all devices.
    AddGroup(1, "Obiekt A", 0, {7, 8});
    // Code 5, added here with "P", is the personCode the shift case uses; events 3 and 5 open and
    // close its shift on device 7.
    AddPoint(1, 1, 5, "Jan Kowalski", "P");
    // id, indicator, code, date, time, name, device
    Event(1, 1, 40, "2026-03-01", "00:00:00", "Brama", 7);
    Event(2, 1, 120, "2026-03-01", "10:05:00", "Magazyn", 7);
    Event(3, 0, 5, "2026-03-01", "12:00:00", "Jan Kowalski", 7);  // the shift opens
    Event(4, 1, 46, "2026-03-01", "12:30:00", "Rampa", 7);
    Event(5, 1, 5, "2026-03-01", "13:00:00", "Jan Kowalski", 7);  // and closes
    Event(6, 1, 3, "2026-03-01", "10:59:00", "Otwarcie", 8);
    Event(7, 1, 40, "2026-03-02", "23:59:00", "Brama", 8);
    // This event is dated the day after the period, so every expected list leaves it out, although
    // its code 40 and device 7 match several choices.
    Event(8, 1, 40, "2026-03-03", "00:05:00", "Brama", 7);  // after the period
  }
  // Inserts one row into karta, binding the arguments to :P0 to :P6 in order; k_crcznacznika is
  // fixed at 1 for every row.
  void Event(int id, int indicator, int code, const char* date, const char* time, const char* name, int device) {
    db().Exec("insert into karta (karta_id, k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, "
              "k_crcznacznika, k_nazwa, k_czytnik) values (:P0, :P1, :P2, :P3, :P4, 1, :P5, :P6)",
              {id, indicator, code, date, time, name, device});
  }
  // The period runs from midnight on the first day to 23:59 on the second, so event 7 at 23:59
  // falls just inside its end.
  static EventCriteria Period() {
    EventCriteria c;
    c.dateFrom = QDate(2026, 3, 1);
    c.timeFrom = QTime(0, 0);
    c.dateTo = QDate(2026, 3, 2);
    c.timeTo = QTime(23, 59);
    return c;
  }
  // The order matters: ChartPointsOf reads the pairs from the same dataset that OpenEventChart has
  // just opened.
  std::vector<ChartPoint> Points(const EventCriteria& c) {
    reports::OpenEventChart(dm->tbRAPORT, c);
    return reports::ChartPointsOf(dm->tbRAPORT);
  }
};

struct Case {
  const char* name;
  std::function<void(EventCriteria&)> choose;
  std::vector<ChartPoint> points;
};

TEST_F(EventChartTest, EveryChoicePlotsItsEventsInTheOrderTheyHappened) {
  // Hours are minutes over 60, rounded to two places. 10:05 gives 10.0833…, expected as 10.08, and
  // with a tolerance of 1e-9 only the rounded figure passes; 10:59 and 23:59 likewise give 10.98
  // and 23.98.
  const std::vector<Case> cases = {
      {"all devices: midnight at 0, codes above 45, the order of date and time",
       [](EventCriteria&) {},
       {{0, 40}, {10.08, 120}, {10.98, 3}, {12, 5}, {12.5, 46}, {13, 5}, {23.98, 40}}},
      {"one device",
       [](EventCriteria& c) {
         c.devices = DeviceChoice::One;
         c.deviceNumber = 8;
       },
       {{10.98, 3}, {23.98, 40}}},
      {"a group",
       [](EventCriteria& c) {
         c.devices = DeviceChoice::Group;
         c.groupId = 1;
       },
       {{0, 40}, {10.08, 120}, {10.98, 3}, {12, 5}, {12.5, 46}, {13, 5}, {23.98, 40}}},
      {"a point",
       [](EventCriteria& c) {
         c.pointChosen = true;
         c.pointCode = 40;
       },
       {{0, 40}, {23.98, 40}}},
      {"the person's shift on one device",
       [](EventCriteria& c) {
         // Only events 3 to 5 on device 7 are expected: the rows from code 5's opening at 12:00 to
         // its closing at 13:00. Code 46 between them counts, while earlier events on the same
         // device do not.
         c.forAll = false;
         c.personByDevice = true;
         c.personDeviceNumber = 7;
         c.personCode = 5;
       },
       {{12, 5}, {12.5, 46}, {13, 5}}},
      {"an empty period", [](EventCriteria& c) { c.dateFrom = c.dateTo = QDate(2027, 1, 1); }, {}},
  };
  // Each case starts from a fresh Period(), so one case's choices never carry into the next.
  for (const Case& test : cases) {
    EventCriteria c = Period();
    test.choose(c);
    const std::vector<ChartPoint> points = Points(c);
    // ASSERT ends the test on a size mismatch, before the loop below can index past either vector.
    ASSERT_EQ(points.size(), test.points.size()) << test.name;
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].hours, test.points[i].hours, 1e-9) << test.name << " #" << i;
      EXPECT_EQ(points[i].code, test.points[i].code) << test.name << " #" << i;
    }
  }
}

TEST_F(EventChartTest, TheStatementHoldsOnlyIntegersAndAChosenPointWithNoneIsRefused) {
  EventCriteria c = Period();
  c.devices = DeviceChoice::One;
  c.deviceNumber = 8;
  c.pointChosen = true;
  c.pointCode = 41;
  // The device and point values appear in the statement as integer literals, which the contains
  // checks look for.
  const QString sql = reports::EventChartSql(c);
  EXPECT_TRUE(sql.startsWith("SELECT * FROM KARTA WHERE ")) << sql.toStdString();
  EXPECT_TRUE(sql.contains(" AND K_CZYTNIK = 8")) << sql.toStdString();
  EXPECT_TRUE(sql.contains(" and k_kodkarty = 41 ")) << sql.toStdString();
  EXPECT_TRUE(sql.endsWith(" ORDER BY K_DATAZDARZENIA, K_CZASZDARZENIA, KARTA_ID")) << sql.toStdString();
  // pointChosen stays true with no code, which EventChartSql refuses by throwing CriteriaError.
  c.pointCode.reset();
  EXPECT_THROW(reports::EventChartSql(c), reports::CriteriaError);
  // A default-constructed dataset that was never opened gives an empty list rather than an error.
  const platform::dataset::Dataset closed;
  EXPECT_TRUE(reports::ChartPointsOf(closed).empty());
}

}  // namespace
