// The hourly schedule checks against small fixtures in a real database.
#include "check_fixture.h"

namespace checks {
namespace {

using Lines = std::vector<std::string>;

// Codes of the two plain points and two person points that SetUp creates in each group; each
// expected line starts with the point code, e.g. 60 for kPoint.
constexpr int kPoint = 60;
constexpr int kOtherPoint = 61;
constexpr int kPerson = 80;
constexpr int kOtherPerson = 85;

// Columns of each summary line, in this order, so "60 G 2025-06-02 12:00 1 1" reads point, status,
// date, time, device and the last column; missed rows of group 1 show 1 as the device.
const QStringList kSummary = {"PUNKT", "STATUS", "DATA_ZDARZENIA", "CZAS_ZDARZENIA",
                              "CZYTNIK_NO", "WIELOKROTNY"};

class HourlyTest : public CheckTest {
 protected:
  // Both groups get the same points, with devices 101 and 102 in group 1 and 201 in group 2, so
  // the tests can tell groups apart only by the device that reads.
  void SetUp() override {
    CheckTest::SetUp();
    Group(1);
    Group(2);
    Device(101, 1);
    Device(102, 1);
    Device(201, 2);
    for (int g : {1, 2}) {
      Point(g, kPoint, Kind::Plain, 0, "Brama");
      Point(g, kOtherPoint, Kind::Plain, 0, "Magazyn");
      Point(g, kPerson, Kind::Person);
      Point(g, kOtherPerson, Kind::Person);
    }
  }
  // Adds a schedule header and returns its id by taking the largest one, which holds only while
  // ids grow with each insert; with no name given it is called "Godzinowy" followed by its number.
  int Hourly(int group, int number = 1, const QString& name = {}) {
    db().Exec("insert into harmon_godzin (hg_numer, hg_grupa, hg_nazwa) values (:P0, :P1, :P2)",
              {number, group, name.isEmpty() ? QString("Godzinowy %1").arg(number) : name});
    return db().Value("select max(harmon_godzin_id) from harmon_godzin").toInt();
  }
  // Adds one entry to a schedule. day is the day code (0 for every day), the time is parsed as
  // hh:mm, tolerance is in minutes either side, person 0 means anyone, and active is stored as 1
  // or 0.
  void Entry(int schedule, int point, int day, const char* time, int tolerance = 10,
             int person = 0, bool active = true) {
    db().Exec("insert into harmon_godzin_pkty (hgp_harmonogramid, hgp_aktywny, hgp_numerpunktu, "
              "hgp_dzien, hgp_czas, hgp_tolerancja, hgp_osoba) "
              "values (:P0, :P1, :P2, :P3, :P4, :P5, :P6)",
              {schedule, active ? 1 : 0, point, day, QTime::fromString(time, "hh:mm"), tolerance,
               person});
  }
  // Runs the ordered check over a period and returns summary lines; -1 for person or number puts
  // no limit on it.
  Lines Check(const QDateTime& from, const QDateTime& to, int group = 1, int person = -1,
              int number = -1) {
    return Rows("select * from harm_godzinowe_bledy_order(:P0, :P1, :P2, :P3, :P4)",
                {from, to, group, person, number}, kSummary);
  }
  // Correct readings of the check so far.
  QString Correct() { return Text(db().Value("select ile_razy from pomocnicza where punkt = -1")); }
};

// One reading case for a noon entry with ten minutes either side: where the reading falls decides
// the error lines and the counter.
struct ToleranceCase {
  const char* reading;  // on 2 June, "" for none
  Lines expected;
  // Expected text of the counter, "-" when no reading was correct.
  const char* correct;
};

// The ten minutes are inclusive: 11:50 and 12:10 are correct, while 11:49 and 12:11 leave the
// entry missed and the reading at a wrong time, with the lines ordered by time.
TEST_F(HourlyTest, AnEntryAtNoonWithTenMinutesOfTolerance) {
  const std::vector<ToleranceCase> cases = {
      {"", {"60 G 2025-06-02 12:00 1 1"}, "-"},
      {"12:00", {}, "1"},
      {"12:10", {}, "1"},
      {"11:50", {}, "1"},
      {"12:11", {"60 G 2025-06-02 12:00 1 1", "60 H 2025-06-02 12:11 101 1"}, "-"},
      {"11:49", {"60 H 2025-06-02 11:49 101 1", "60 G 2025-06-02 12:00 1 1"}, "-"},
  };
  // Day code 0 expects the entry on every day, and only 2 June lies in the period.
  Entry(Hourly(1), kPoint, 0, "12:00");
  for (const ToleranceCase& c : cases) {
    // Readings and the counter are cleared for each case, so one case's reading cannot make
    // another case's entry.
    db().Exec("delete from karta");
    db().Exec("delete from pomocnicza");
    // A case with no time makes no reading, so the entry must come out missed.
    if (*c.reading) Read(101, kPoint, At(2, c.reading));
    EXPECT_EQ(Check(At(2, 0, 0), At(2, 23, 59)), c.expected) << c.reading;
    EXPECT_EQ(Correct(), c.correct) << c.reading;
  }
}

// A day code with the days of June on which the entry is expected within the period.
struct DayCase {
  int code;
  int lastDay;  // the period runs from 1 June to this day
  std::vector<int> days;
};

// Codes up to 30 name a day of the month and 0 names every day; 32 gives Sunday 1 June, 33 gives 2
// and 9 June a week apart, and 38 gives Saturday; 31 in June, 39 and -1 match no day.
TEST_F(HourlyTest, DayCodesOfTheEntries) {
  const std::vector<DayCase> cases = {
      {0, 7, {1, 2, 3, 4, 5, 6, 7}},
      {3, 7, {3}},
      {31, 30, {}},  // June has 30 days
      {30, 30, {30}},
      {32, 7, {1}},  // Sunday
      {33, 14, {2, 9}},
      {38, 7, {7}},  // Saturday
      {39, 30, {}},
      {-1, 30, {}},
  };
  for (const DayCase& c : cases) {
    // Both tables are emptied so each case has exactly one header and one entry.
    db().Exec("delete from harmon_godzin_pkty");
    db().Exec("delete from harmon_godzin");
    Entry(Hourly(1), kPoint, c.code, "12:00");
    Lines expected;
    for (int day : c.days)
      expected.push_back(QString("60 G 2025-06-%1 12:00 1 1").arg(day, 2, 10, QChar('0')).toStdString());
    EXPECT_EQ(Check(At(1, 0, 0), At(c.lastDay, 23, 59)), expected) << c.code;
  }
}

// The period starts at 10:00, so the 08:00 entry is dropped; it ends at 18:00 exactly, so the
// 18:00 entry is still expected, and it is missed.
TEST_F(HourlyTest, ExpectedReadingsOutsideThePeriodAreLeftOut) {
  const int schedule = Hourly(1);
  Entry(schedule, kPoint, 0, "08:00");
  Entry(schedule, kPoint, 0, "18:00");
  EXPECT_EQ(Check(At(2, 10, 0), At(2, 18, 0)), (Lines{"60 G 2025-06-02 18:00 1 1"}));
}

// Only a reading of the schedule's group at a point with an entry is judged. 12:02 is correct and
// 15:00 is at a wrong time, keeping the 0 passed to Read in the last column; the readings of
// device 201 and of point 61 make no line.
TEST_F(HourlyTest, ReadingsAtAWrongTime) {
  Entry(Hourly(1), kPoint, 0, "12:00");
  Read(101, kPoint, At(2, "12:02"));
  Read(102, kPoint, At(2, "15:00"), 0);
  Read(201, kPoint, At(2, "16:00"));  // a device of another group
  Read(101, kOtherPoint, At(2, "17:00"));  // a point of no entry
  EXPECT_EQ(Check(At(2, 0, 0), At(2, 23, 59)), (Lines{"60 H 2025-06-02 15:00 102 0"}));
  EXPECT_EQ(Correct(), "1");
}

// An inactive entry neither expects nor allows a reading. Point 60's 15:00 reading makes no line,
// point 61's 09:00 reading is at a wrong time, and its active 12:00 entry is missed.
TEST_F(HourlyTest, InactiveEntriesTakeNoPart) {
  const int schedule = Hourly(1);
  Entry(schedule, kPoint, 0, "12:00", 10, 0, /*active=*/false);
  Entry(schedule, kOtherPoint, 0, "09:00", 10, 0, /*active=*/false);
  Entry(schedule, kOtherPoint, 0, "12:00");
  Read(101, kPoint, At(2, "15:00"));
  Read(101, kOtherPoint, At(2, "09:00"));
  EXPECT_EQ(Check(At(2, 0, 0), At(2, 23, 59)),
            (Lines{"61 H 2025-06-02 09:00 101 1", "61 G 2025-06-02 12:00 1 1"}));
}

// Checks every column of one missed row and one wrong-time row from the unordered procedure called
// for number 7; the 60-character name comes back cut to 50.
TEST_F(HourlyTest, TheColumnsOfHourlyRows) {
  const QString longName(60, 'n');
  const int schedule = Hourly(1, 7, longName);
  Entry(schedule, kPoint, 0, "12:00");
  Read(101, kPoint, At(2, "15:00"));
  const auto rows = db().Select("select * from harm_godzinowe_bledy(:P0, :P1, 1, -1, 7)",
                                {At(2, 0, 0), At(2, 23, 59)});
  // One G row for the missed 12:00 and one H row for the 15:00 reading, in that order.
  ASSERT_EQ(rows.size(), 2);
  for (const auto& r : rows) {
    EXPECT_EQ(r.value("NR_HARMONOGR").toInt(), 7);
    EXPECT_EQ(r.value("ID_HARMONOGR").toInt(), schedule);
    EXPECT_EQ(Text(r.value("NAZWA_HARMONOGR")), QString(50, 'n'));
    EXPECT_EQ(r.value("NR_OBCHODU").toInt(), 0);
    EXPECT_EQ(Text(r.value("NAZWA_OBCHODU")), "0");
    EXPECT_EQ(Text(r.value("ZAKRES_OD")), "02 00:00");
    EXPECT_EQ(Text(r.value("ZAKRES_DO")), "02 23:59");
    EXPECT_EQ(r.value("GRANICZNY").toInt(), 0);
    EXPECT_EQ(r.value("SPOZNIENIE").toInt(), 0);
    EXPECT_EQ(r.value("NR_KOLEJNY").toInt(), 100000);
    EXPECT_EQ(r.value("POCZATEKID").toInt(), -1);
    EXPECT_EQ(Text(r.value("NAZWA_PUNKTU")), "Brama");
  }
  EXPECT_EQ(Text(rows[0].value("STATUS")), "G");
  EXPECT_EQ(rows[0].value("CZYTNIK_NO").toInt(), 1);
  EXPECT_EQ(Text(rows[0].value("CZYTNIK_NAZWA")), "-");
  EXPECT_EQ(Text(rows[1].value("STATUS")), "H");
  EXPECT_EQ(rows[1].value("CZYTNIK_NO").toInt(), 101);
  EXPECT_EQ(Text(rows[1].value("CZYTNIK_NAZWA")), "Rejestrator 101");
}

// With person 80 chosen, only their shift from the 08:00 start to the 12:30 end counts: 10:00 is
// at a wrong time and 12:00 is correct, while the 14:00 entry and the 16:00 reading fall after the
// shift.
TEST_F(HourlyTest, AChosenPersonCountsOnlyWithinTheirShifts) {
  const int schedule = Hourly(1);
  Entry(schedule, kPoint, 0, "12:00");
  Entry(schedule, kPoint, 0, "14:00");  // after the shift: neither error nor correct
  Read(101, kPerson, At(2, "08:00"), 0);
  Read(101, kPoint, At(2, "10:00"));  // in the shift, at a wrong time
  Read(101, kPoint, At(2, "12:00"));
  Read(101, kPerson, At(2, "12:30"), 1);
  Read(101, kPoint, At(2, "16:00"));  // after the shift: passed over
  EXPECT_EQ(Check(At(2, 0, 0), At(2, 23, 59), 1, kPerson),
            (Lines{"60 H 2025-06-02 10:00 101 1"}));
  EXPECT_EQ(Correct(), "1");
}

// An entry for person 85 counts only in that person's shifts. On 2 June the shift ends at 11:30,
// so the 12:00 entry is missed and the 12:00 reading makes no line; on 3 June the shift from 11:30
// to 12:30 holds 12:05, which is within tolerance.
TEST_F(HourlyTest, AnEntryForAPersonCountsOnlyReadingsInTheirShifts) {
  const int schedule = Hourly(1);
  Entry(schedule, kPoint, 0, "12:00", 10, kOtherPerson);
  Read(101, kOtherPerson, At(2, "11:00"), 0);
  Read(101, kOtherPerson, At(2, "11:30"), 1);
  Read(101, kPoint, At(2, "12:00"));  // 2 June: outside the person's shift
  Read(101, kOtherPerson, At(3, "11:30"), 0);
  Read(101, kPoint, At(3, "12:05"));  // 3 June: inside it
  Read(101, kOtherPerson, At(3, "12:30"), 1);
  EXPECT_EQ(Check(At(2, 0, 0), At(3, 23, 59)), (Lines{"60 G 2025-06-02 12:00 1 1"}));
  EXPECT_EQ(Correct(), "1");
  // Checked for another person, the entry is not theirs.
  db().Exec("delete from pomocnicza");
  EXPECT_EQ(Check(At(2, 0, 0), At(3, 23, 59), 1, kPerson), Lines{});
  EXPECT_EQ(Correct(), "-");
}

// Headers a and b share number 1 in group 1 and are checked together, so the 13:00 reading is at a
// wrong time for number 1 once, not once per header; number 2 makes it correct and 201 makes group
// 2's 10:00, so the counter reads 2.
TEST_F(HourlyTest, AllGroupsAndNumbersEachOnceWithOneCounter) {
  const int a = Hourly(1, 1);
  const int b = Hourly(1, 1, "Drugi o tym numerze");
  const int c = Hourly(1, 2);
  const int d = Hourly(2, 1);
  Entry(a, kPoint, 0, "10:00");
  Entry(b, kOtherPoint, 0, "11:00");
  Entry(c, kPoint, 0, "13:00");
  Entry(d, kPoint, 0, "10:00");
  Read(101, kPoint, At(2, "13:00"));
  Read(201, kPoint, At(2, "10:00"));
  // With -1 for group, person and number, every header is checked; the device column shows 1 on
  // the missed rows and 101 on the reading.
  EXPECT_EQ(Rows("select * from harm_godzinowe_bledy(:P0, :P1, -1, -1, -1)",
                 {At(2, 0, 0), At(2, 23, 59)}, {"CZYTNIK_NO", "NR_HARMONOGR", "PUNKT", "STATUS",
                                                "CZAS_ZDARZENIA"}),
            (Lines{"1 1 60 G 10:00", "1 1 61 G 11:00", "101 1 60 H 13:00"}));
  EXPECT_EQ(Correct(), "2");
}

// The hourly counter survives a union run after the patrol procedure, and the scratch rows stay
// with the connection that made them.
TEST_F(HourlyTest, TheCounterStaysReadableAfterAUnitedCheck) {
  Entry(Hourly(1), kPoint, 0, "12:00");
  Entry(Hourly(1, 2), kPoint, 0, "13:00");
  Read(101, kPoint, At(2, "12:00"));
  Read(101, kPoint, At(2, "13:00"));
  // Starts from an empty scratch table so the counter comes only from the union below.
  db().Exec("delete from pomocnicza");
  // The patrol part runs first and leaves the count of the hourly part alone.
  // Each number is checked on its own: a reading another number allows is at
  // a wrong time for this one.
  EXPECT_EQ(Rows("SELECT * FROM HARMONOGRAM_GRUPA(:PDATAOD, :PDATADO, 1, -1) union all "
                 "SELECT * FROM HARM_GODZINOWE_BLEDY_ORDER (:PDATAOD, :PDATADO, 1, -1, -1)",
                 {At(2, 0, 0), At(2, 23, 59)}, kSummary),
            (Lines{"60 H 2025-06-02 12:00 101 1", "60 H 2025-06-02 13:00 101 1"}));
  // Each reading is correct for its own number, hence 2.
  EXPECT_EQ(Correct(), "2");
  // Another connection has scratch rows of its own.
  platform::db::Connection other;
  other.Open(db().params());
  platform::db::Transaction t(other);
  platform::db::Statement s(t);
  s.Prepare(QByteArray("select count(*) from pomocnicza"));
  s.Execute();
  ASSERT_TRUE(s.Fetch());
  // A count of 0 shows the other connection does not see this connection's scratch rows, the
  // counter included.
  EXPECT_EQ(s.row().value(0).toInt(), 0);
}

// For device 101 the procedure gives its group's missed entries but only the device's own
// wrong-time readings: 102's 10:00 makes no line, group 2's entry is not 101's, and device 999
// gets nothing.
TEST_F(HourlyTest, OneDeviceGetsItsGroupsMissedReadingsAndItsOwnWrongTimes) {
  Entry(Hourly(1), kPoint, 0, "12:00");
  Entry(Hourly(2), kPoint, 0, "12:00");
  Read(101, kPoint, At(2, "09:00"));
  Read(102, kPoint, At(2, "10:00"));
  Read(201, kPoint, At(2, "12:00"));
  EXPECT_EQ(Rows("select * from harm_godzinowe_bledy_czytn_ord(:P0, :P1, 101, -1, -1)",
                 {At(2, 0, 0), At(2, 23, 59)}, kSummary),
            (Lines{"60 H 2025-06-02 09:00 101 1", "60 G 2025-06-02 12:00 1 1"}));
  EXPECT_TRUE(Rows("select * from harm_godzinowe_bledy_czytn_ord(:P0, :P1, 999, -1, -1)",
                   {At(2, 0, 0), At(2, 23, 59)}, kSummary)
                  .empty());
}

// Once both are ordered by point and time, the older procedure must give the same lines as the
// current one: 12:03 is correct, 15:00 is at a wrong time, and point 61's entry is missed.
TEST_F(HourlyTest, TheOlderFormGivesTheSameRowsWithoutPersons) {
  const int schedule = Hourly(1);
  Entry(schedule, kPoint, 0, "12:00");
  Entry(schedule, kOtherPoint, 0, "12:00");
  Read(101, kPoint, At(2, "12:03"));
  Read(101, kPoint, At(2, "15:00"));
  // "%1" is replaced in a fresh copy each time, since QByteArray::replace changes the array it is
  // called on.
  const QByteArray sql = "select * from %1(:P0, :P1, -1, -1, -1) order by punkt, czas_zdarzenia";
  const Lines rows = Rows(QByteArray(sql).replace("%1", "harm_godzinowe_bledy2"),
                          {At(2, 0, 0), At(2, 23, 59)}, kSummary);
  EXPECT_EQ(rows, (Lines{"60 H 2025-06-02 15:00 101 1", "61 G 2025-06-02 12:00 1 1"}));
  EXPECT_EQ(rows, Rows(QByteArray(sql).replace("%1", "harm_godzinowe_bledy"),
                       {At(2, 0, 0), At(2, 23, 59)}, kSummary));
}

// Point 70 has no point row, so its name is empty and its line shows two spaces. The 14:00 entry
// is inserted by hand to store a null person, which Entry cannot do.
TEST_F(HourlyTest, ExpectedReadingsAndThePersonsOfTheirEntries) {
  const int schedule = Hourly(1);
  Entry(schedule, kPoint, 0, "10:00", 5, 0);
  Entry(schedule, kPoint, 0, "11:00", 5, kPerson);
  Entry(schedule, kPoint, 0, "12:00", 5, kOtherPerson);
  Entry(schedule, 70, 0, "13:00", 5, 0);  // a point without a description
  db().Exec("insert into harmon_godzin_pkty (hgp_harmonogramid, hgp_aktywny, hgp_numerpunktu, "
            "hgp_dzien, hgp_czas, hgp_tolerancja, hgp_osoba) values (:P0, 1, 60, 0, '14:00', 5, null)",
            {schedule});
  const QStringList columns = {"P_PUNKT", "P_NAZWA", "P_DATACZAS", "P_TOLERANCJA", "P_OSOBA"};
  // Binds the period, group 1 and the schedule, then the tail; a second tail value adds :P5 for
  // the point form.
  const auto generated = [&](const char* procedure, const QVariantList& tail) {
    QVariantList values = {At(2, 0, 0), At(2, 23, 59), 1, schedule};
    values += tail;
    return Rows(QByteArray("select * from ") + procedure + "(:P0, :P1, :P2, :P3, :P4" +
                    (tail.size() > 1 ? ", :P5" : "") + ") order by p_dataczas",
                values, columns);
  };
  // Every person, or entries for anyone and the chosen one; no person reads as 0.
  EXPECT_EQ(generated("generuj_hgodczyty", {-1}),
            (Lines{"60 Brama 02 10:00 5 0", "60 Brama 02 11:00 5 80", "60 Brama 02 12:00 5 85",
                   "70  02 13:00 5 0", "60 Brama 02 14:00 5 0"}));
  // Person 80 keeps the entries for anyone (0 and null) and their own, and drops 85's 12:00.
  EXPECT_EQ(generated("generuj_hgodczyty", {kPerson}),
            (Lines{"60 Brama 02 10:00 5 0", "60 Brama 02 11:00 5 80", "70  02 13:00 5 0",
                   "60 Brama 02 14:00 5 0"}));
  // One point: every entry, or only the chosen person's; the person as stored.
  EXPECT_EQ(generated("generuj_hgodczyty_punkt", {-1, kPoint}),
            (Lines{"60 Brama 02 10:00 5 0", "60 Brama 02 11:00 5 80", "60 Brama 02 12:00 5 85",
                   "60 Brama 02 14:00 5 -"}));
  // With a person chosen, the point form keeps only that person's entry, not the entries for
  // anyone.
  EXPECT_EQ(generated("generuj_hgodczyty_punkt", {kPerson, kPoint}),
            (Lines{"60 Brama 02 11:00 5 80"}));
}

}  // namespace
}  // namespace checks
