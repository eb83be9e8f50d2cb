// Loans of loan points and the loan checks against small fixtures in a real
// database.
#include "check_fixture.h"

namespace checks {
namespace {

using Lines = std::vector<std::string>;

constexpr int kKeys = 70;   // maximum loan time 60 minutes
constexpr int kRadio = 71;  // no maximum
constexpr int kCar = 72;    // a loan point without a schedule

// Loan fixture: the three loan points and person 80 in both groups, with devices 101 and 102 in
// group 1 and 201 in group 2.
class LoansTest : public CheckTest {
 protected:
  void SetUp() override {
    CheckTest::SetUp();
    Group(1);
    Group(2);
    Device(101, 1);
    Device(102, 1);
    Device(201, 2);
    for (int g : {1, 2}) {
      Point(g, kKeys, Kind::Loan, 60, "Klucze");
      Point(g, kRadio, Kind::Loan, 0, "Radio");
      Point(g, kCar, Kind::Loan, 0, "Auto");
      Point(g, 80, Kind::Person);
    }
    // Only group 1 gets a tolerance, so loans read in group 2 report W_TOLERANCJA 0.
    Tolerance(1, 10);
  }
  // Deletes before inserting so each group keeps one tolerance row, and a later call replaces the
  // earlier value.
  void Tolerance(int group, int minutes) {
    db().Exec("delete from tolerancja where t_grupaid = :P0", {group});
    db().Exec("insert into tolerancja (t_grupaid, t_wartosc) values (:P0, :P1)", {group, minutes});
  }
  // Adds a loan schedule header of the given type for a point, then each time on day code 0, and
  // returns the largest header id as the one just made.
  int LoanSchedule(int group, int point, int type, std::vector<const char*> times = {}) {
    db().Exec("insert into harmon_wypoz (hw_punktwyp, hw_grupa, hw_typ, hw_coile) "
              "values (:P0, :P1, :P2, 0)",
              {point, group, type});
    const int id = db().Value("select max(harmon_wypoz_id) from harmon_wypoz").toInt();
    for (const char* t : times)
      db().Exec("insert into harmon_wypoz_pkty (hwp_harmonogramid, hwp_dzien, hwp_czas) "
                "values (:P0, 0, :P1)",
                {id, QTime::fromString(t, "hh:mm")});
    return id;
  }
  // Loan rows with durations in minutes and the reading ids as their place
  // among `ids` ("#1" the first reading of the case).
  Lines Loans(const QByteArray& call, const QVariantList& values, const std::vector<int>& ids) {
    // A null id reads "-", as for the end of a loan not ended; an id that is not among the case's
    // readings shows as its plain number.
    const auto place = [&](const QVariant& v) -> QString {
      if (v.isNull()) return "-";
      const auto it = std::find(ids.begin(), ids.end(), v.toInt());
      return it == ids.end() ? v.toString() : QString("#%1").arg(it - ids.begin() + 1);
    };
    Lines out;
    for (const auto& r : db().Select("select * from " + call, values)) {
      // Durations come back as fractions of a day and are turned into minutes by 1440: a 45-minute
      // loan against 60 shows 60 and -15.
      out.push_back(QStringList{Text(r.value("W_KODKARTY")), Text(r.value("W_NAZWA")),
                                Text(r.value("W_DATAOD")), Text(r.value("W_DATADO")),
                                QString::number(r.value("W_MAXCZAS").toDouble() * 1440),
                                QString::number(r.value("W_PRZEKROCZONO").toDouble() * 1440),
                                place(r.value("W_IDPOCZATKU")), place(r.value("W_IDKONCA")),
                                Text(r.value("W_CZYTNIK")),
                                QString::number(r.value("W_TOLERANCJA").toDouble() * 1440),
                                Text(r.value("W_NIEZAKONCZONY"))}
                        .join(' ')
                        .toStdString());
    }
    return out;
  }
};

// Indicator 0 starts a loan and 1 ends it, as the cases pair them.
struct LoanReading {
  int device, code, indicator;
  const char* time;  // on 2 June
};

// point is passed to the procedure; 0 takes every loan point.
struct LoanCase {
  const char* name;
  int point;  // PKT
  std::vector<LoanReading> readings;
  Lines expected;
};

class LoanCases : public LoansTest, public ::testing::WithParamInterface<LoanCase> {};

// Ids are kept in reading order, so #n in the expected lines is the nth reading of the case.
TEST_P(LoanCases, LoansOfTheGroup) {
  std::vector<int> ids;
  for (const LoanReading& r : GetParam().readings)
    ids.push_back(Read(r.device, r.code, At(2, r.time), r.indicator));
  // Covers group 1 over all of 2 June. A loan not ended is cut at 23:59, e.g. 20:00 to 23:59 is
  // 239 minutes, which is 179 over the 60-minute maximum, with 1 in the last column.
  EXPECT_EQ(Loans("wypozyczenia_grupa(:P0, :P1, :P2, 1)",
                  {At(2, 0, 0), At(2, 23, 59), GetParam().point}, ids),
            GetParam().expected);
}

// For one point the device column shows the end reading's device (102 in "over the maximum"). For
// every point, keys from 08:10 to 09:30 is 80 minutes, 20 over; radio has maximum 0, so all 120
// minutes count as over.
INSTANTIATE_TEST_SUITE_P(
    Loans, LoanCases,
    ::testing::Values(
        LoanCase{"within the maximum", kKeys, {{101, kKeys, 0, "08:00"}, {101, kKeys, 1, "08:45"}},
                 {"70 Klucze 02 08:00 02 08:45 60 -15 #1 #2 101 10 0"}},
        LoanCase{"over the maximum", kKeys, {{101, kKeys, 0, "08:00"}, {102, kKeys, 1, "09:15"}},
                 {"70 Klucze 02 08:00 02 09:15 60 15 #1 #2 102 10 0"}},
        LoanCase{"not ended", kKeys, {{101, kKeys, 0, "20:00"}},
                 {"70 Klucze 02 20:00 02 23:59 60 179 #1 - 101 10 1"}},
        LoanCase{"a second start is passed over", kKeys,
                 {{101, kKeys, 0, "08:00"}, {102, kKeys, 0, "08:30"}, {101, kKeys, 1, "09:00"}},
                 {"70 Klucze 02 08:00 02 09:00 60 0 #1 #3 101 10 0"}},
        LoanCase{"an end without a start is passed over", kKeys,
                 {{101, kKeys, 1, "07:00"}, {101, kKeys, 0, "08:00"}, {101, kKeys, 1, "08:30"},
                  {101, kKeys, 1, "09:00"}},
                 {"70 Klucze 02 08:00 02 08:30 60 -30 #2 #3 101 10 0"}},
        LoanCase{"readings of other groups and points are not paired", kKeys,
                 {{201, kKeys, 0, "08:00"}, {101, kRadio, 0, "08:10"}, {101, kKeys, 0, "09:00"},
                  {201, kKeys, 1, "09:10"}, {101, kKeys, 1, "09:20"}},
                 {"70 Klucze 02 09:00 02 09:20 60 -40 #3 #5 101 10 0"}},
        // All loan points: by point, each loan with its start's device; a loan
        // open when the point changes is not ended.
        LoanCase{"every loan point", 0,
                 {{101, kRadio, 0, "08:00"}, {101, kKeys, 0, "08:10"}, {102, kKeys, 1, "09:30"},
                  {102, kRadio, 1, "10:00"}, {102, kKeys, 0, "11:00"}, {101, kRadio, 0, "12:00"}},
                 {"70 Klucze 02 08:10 02 09:30 60 20 #2 #3 101 10 0",
                  "70 Klucze 02 11:00 02 23:59 60 719 #5 - 102 10 1",
                  "71 Radio 02 08:00 02 10:00 0 120 #1 #4 101 10 0",
                  "71 Radio 02 12:00 02 23:59 0 719 #6 - 101 10 1"}}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so other characters become '_';
      // the cast keeps a negative char away from isalnum.
      std::string name = info.param.name;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// The 08:00 to 09:15 loan is 75 minutes, 15 over the maximum. It is over a tolerance of 10 but not
// of 20, and with no tolerance row the tolerance reads 0.
TEST_F(LoansTest, TheToleranceDecidesWhetherALoanIsOverItsLimit) {
  Read(101, kKeys, At(2, "08:00"), 0);
  Read(101, kKeys, At(2, "09:15"), 1);
  const QByteArray over =
      "select count(*) from wypozyczenia_grupa(:P0, :P1, 70, 1) where w_przekroczono > w_tolerancja";
  EXPECT_EQ(db().Value(over, {At(2, 0, 0), At(2, 23, 59)}).toInt(), 1);
  Tolerance(1, 20);
  EXPECT_EQ(db().Value(over, {At(2, 0, 0), At(2, 23, 59)}).toInt(), 0);
  db().Exec("delete from tolerancja");
  EXPECT_EQ(db().Value("select first 1 w_tolerancja from wypozyczenia_grupa(:P0, :P1, 70, 1)",
                       {At(2, 0, 0), At(2, 23, 59)})
                .toDouble(),
            0.0);
}

// All groups for point 70, where 201's loan shows tolerance 0. 101's 09:00 loan, ended on 102, is
// listed under 102, so 101 gets none between 08:00 and 16:00.
TEST_F(LoansTest, EveryGroupAndOneDeviceWithinAPeriodOfDateAndTime) {
  std::vector<int> ids = {Read(101, kKeys, At(2, "07:00"), 0), Read(101, kKeys, At(2, "07:30"), 1),
                          Read(101, kKeys, At(2, "09:00"), 0), Read(102, kKeys, At(2, "09:30"), 1),
                          Read(201, kKeys, At(2, "10:00"), 0), Read(201, kKeys, At(2, "10:20"), 1)};
  EXPECT_EQ(Loans("wypozyczenia_wszystkie(:P0, :P1, 70)", {At(2, 0, 0), At(2, 23, 59)}, ids),
            (Lines{"70 Klucze 02 07:00 02 07:30 60 -30 #1 #2 101 10 0",
                   "70 Klucze 02 09:00 02 09:30 60 -30 #3 #4 102 10 0",
                   "70 Klucze 02 10:00 02 10:20 60 -40 #5 #6 201 0 0"}));
  // 08:00 to 16:00 leaves out the loan started at 07:00.
  EXPECT_EQ(Loans("wypozyczenia_czytnik(:P0, :P1, 70, 102)", {At(2, 8, 0), At(2, 16, 0)}, ids),
            (Lines{"70 Klucze 02 09:00 02 09:30 60 -30 #3 #4 102 10 0"}));
  EXPECT_EQ(Loans("wypozyczenia_czytnik(:P0, :P1, 70, 101)", {At(2, 8, 0), At(2, 16, 0)}, ids),
            Lines{});
}

TEST_F(LoansTest, GapsBetweenLoansAndTheLoansThemselves) {
  // Reads whatever the last procedure left in the table, ordered by start.
  const auto table = [&] {
    return Rows("select data_od, data_do from sys_wypozyczenia_grupa_brak order by data_od", {},
                {"DATA_OD", "DATA_DO"});
  };
  // No loan: one gap over the days of the period widened by a day each side.
  db().Exec("execute procedure wypozyczenia_grupa_brak(:P0, :P1, 70, 1)",
            {QDate(2025, 6, 2), QDate(2025, 6, 2)});
  EXPECT_EQ(table(), (Lines{"01 00:00 03 00:00"}));
  Read(101, kKeys, At(2, "08:00"), 0);
  Read(101, kKeys, At(2, "09:00"), 1);
  Read(101, kKeys, At(2, "12:00"), 0);
  Read(101, kKeys, At(2, "13:00"), 1);
  // The two loans split the widened day into three gaps, one before, one between and one after.
  db().Exec("execute procedure wypozyczenia_grupa_brak(:P0, :P1, 70, 1)",
            {QDate(2025, 6, 2), QDate(2025, 6, 2)});
  EXPECT_EQ(table(), (Lines{"01 00:00 02 08:00", "02 09:00 02 12:00", "02 13:00 03 00:00"}));
  // A loan not ended reaches the widened end: no gap after it.
  Read(101, kKeys, At(2, "20:00"), 0);
  db().Exec("execute procedure wypozyczenia_grupa_brak(:P0, :P1, 70, 1)",
            {QDate(2025, 6, 2), QDate(2025, 6, 2)});
  EXPECT_EQ(table(), (Lines{"01 00:00 02 08:00", "02 09:00 02 12:00", "02 13:00 02 20:00"}));
  // This procedure fills the same table with the loans themselves, and the open 20:00 loan ends at
  // the 22:00 end of the period.
  db().Exec("execute procedure wypozyczenia_grupa_nosuspend(:P0, :P1, 70, 1)",
            {At(2, 0, 0), At(2, 22, 0)});
  EXPECT_EQ(table(), (Lines{"02 08:00 02 09:00", "02 12:00 02 13:00", "02 20:00 02 22:00"}));
}

class LoanCheckTest : public LoansTest {
 protected:
  // Runs the ordered loan check over 2 June; -1 puts no limit on group, point or person.
  Lines Check(int group = 1, int point = -1, int person = -1) {
    return Rows("select * from harm_wypoz_bledy_order(:P0, :P1, :P2, :P3, :P4)",
                {At(2, 0, 0), At(2, 23, 59), group, point, person},
                {"PUNKT", "NAZWA_PUNKTU", "STATUS", "CZAS_ZDARZENIA", "CZYTNIK_NO"});
  }
  // The same counter row under point -1 as in the hourly check.
  QString Correct() { return Text(db().Value("select ile_razy from pomocnicza where punkt = -1")); }
};

// A type 2 schedule expects a reading at each time while the object is not on loan. Missed times
// show the point's name with "_", and wrong-time readings show their stored name with "*".
TEST_F(LoanCheckTest, ExpectedReadingsWhileTheObjectIsNotOnLoan) {
  LoanSchedule(1, kKeys, 2, {"07:00", "10:00", "16:00", "20:00"});
  Read(101, kKeys, At(2, "06:50"));      // 07:00 made at the tolerance bound
  Read(101, kKeys, At(2, "09:30"), 0);   // lent over 10:00
  Read(102, kKeys, At(2, "10:30"), 1);   // the end of the loan is no error
  Read(101, kKeys, At(2, "13:00"));      // a wrong time
  Read(102, kKeys, At(2, "16:11"));      // 16:00 missed, and a wrong time
  Read(201, kKeys, At(2, "20:00"));      // another group's reading makes nothing
  EXPECT_EQ(Check(), (Lines{"70 Zdarzenie 70 * 13:00 1", "70 Klucze _ 16:00 1",
                            "70 Zdarzenie 70 * 16:11 1", "70 Klucze _ 20:00 1"}));
  EXPECT_EQ(Correct(), "1");
}

// 10:11 is 11 minutes from 10:00. Outside a 10-minute tolerance it is both missed and at a wrong
// time; with 11 it is correct.
TEST_F(LoanCheckTest, TheToleranceOfTheGroup) {
  LoanSchedule(1, kKeys, 2, {"10:00"});
  Read(101, kKeys, At(2, "10:11"));
  EXPECT_EQ(Check(), (Lines{"70 Klucze _ 10:00 1", "70 Zdarzenie 70 * 10:11 1"}));
  Tolerance(1, 11);
  EXPECT_EQ(Check(), Lines{});
}

// No 10:00 reading is expected. The 09:30 end closes the 09:00 loan and makes no line, while the
// 10:00 end, with no loan open, is at a wrong time.
TEST_F(LoanCheckTest, AFirstTypeScheduleExpectsNothingAndAllowsOnlyLoanEnds) {
  LoanSchedule(1, kKeys, 1, {"10:00"});
  Read(101, kKeys, At(2, "09:00"), 0);
  Read(101, kKeys, At(2, "09:30"), 1);
  Read(101, kKeys, At(2, "10:00"), 1);
  EXPECT_EQ(Check(), (Lines{"70 Zdarzenie 70 * 10:00 1"}));
}

// With no schedule for the point, even an end with no start makes no line.
TEST_F(LoanCheckTest, APointWithoutASchedule) {
  Read(101, kCar, At(2, "10:00"), 1);
  EXPECT_EQ(Check(1, kCar), Lines{});
}

// The second header for keys in group 1 is not checked, so 13:00 is never missed; missed rows show
// 1 as the device in group 1 and 2 in group 2.
TEST_F(LoanCheckTest, EveryGroupAndEveryLoanPointWithTheRowColumns) {
  LoanSchedule(1, kKeys, 2, {"10:00"});
  LoanSchedule(1, kRadio, 2, {"11:00"});
  LoanSchedule(2, kKeys, 2, {"12:00"});
  LoanSchedule(1, kKeys, 2, {"13:00"});  // a second header: the first one counts
  EXPECT_EQ(Check(-1), (Lines{"70 Klucze _ 10:00 1", "70 Klucze _ 12:00 2",
                              "71 Radio _ 11:00 1"}));
  // The unordered form for group 1 and point 70 gives only the missed 10:00, with null schedule
  // columns.
  const auto rows = db().Select("select * from harm_wypoz_bledy(:P0, :P1, 1, 70, -1)",
                                {At(2, 0, 0), At(2, 23, 59)});
  ASSERT_EQ(rows.size(), 1);
  const auto& r = rows[0];
  EXPECT_TRUE(r.IsNull(r.columns().IndexOf("NR_HARMONOGR")));
  EXPECT_TRUE(r.IsNull(r.columns().IndexOf("ID_HARMONOGR")));
  EXPECT_TRUE(r.IsNull(r.columns().IndexOf("NAZWA_HARMONOGR")));
  EXPECT_EQ(Text(r.value("CZYTNIK_NAZWA")), "-");
  EXPECT_EQ(r.value("NR_OBCHODU").toInt(), 0);
  EXPECT_EQ(Text(r.value("NAZWA_OBCHODU")), "");
  EXPECT_EQ(r.value("WIELOKROTNY").toInt(), 1);
  EXPECT_EQ(r.value("NR_KOLEJNY").toInt(), 1);
  EXPECT_EQ(r.value("POCZATEKID").toInt(), 0);
  EXPECT_EQ(Text(r.value("ZAKRES_OD")), "02 00:00");
}

// Person 80's shift runs from 08:00 to 12:00: 09:00 is at a wrong time and 10:00 is missed, while
// 13:00 and the 15:00 time fall after the shift and make no line.
TEST_F(LoanCheckTest, AChosenPersonsShifts) {
  LoanSchedule(1, kKeys, 2, {"10:00", "15:00"});
  Read(101, 80, At(2, "08:00"), 0);
  Read(101, kKeys, At(2, "09:00"));  // wrong time in the shift
  Read(101, 80, At(2, "12:00"), 1);
  Read(101, kKeys, At(2, "13:00"));  // wrong time after it: passed over
  EXPECT_EQ(Check(1, kKeys, 80), (Lines{"70 Zdarzenie 70 * 09:00 1", "70 Klucze _ 10:00 1"}));
}

// napraw_hw(1) removes the later header for group 1's keys; both group 2 headers stay, and the
// second one's id is taken as other + 1.
TEST_F(LoansTest, RepairKeepsTheFirstHeaderOfEachPoint) {
  const int first = LoanSchedule(1, kKeys, 2);
  LoanSchedule(1, kKeys, 1);
  const int radio = LoanSchedule(1, kRadio, 2);
  const int other = LoanSchedule(2, kKeys, 2);
  LoanSchedule(2, kKeys, 2);
  db().Exec("execute procedure napraw_hw(1)");
  EXPECT_EQ(Rows("select harmon_wypoz_id from harmon_wypoz order by 1", {}, {"HARMON_WYPOZ_ID"}),
            (Lines{std::to_string(first), std::to_string(radio), std::to_string(other),
                   std::to_string(other + 1)}));
}

}  // namespace
}  // namespace checks
