// The listing reports' statements run against a database whose rows are
// known, and the rows of the device configuration report.

#include <gtest/gtest.h>

#include "data/db_tormic.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "platform/lang/lang.h"
#include "reports/listing_reports.h"
#include "support/data_module_fixture.h"

namespace {

using platform::lang::Language;

// Each test adds its own groups, points and schedules through the shared data module fixture, then
// reads a statement's rows back as text.
class ListingReportsTest : public testsupport::DataModuleTest {
 protected:
  void TearDown() override {
    // The language dispatcher is one shared instance, so the switch to English in
    // CaptionsFollowTheLanguage would otherwise carry into the tests that run after it.
    platform::lang::Dispatcher::Instance().SetActiveLanguage(Language::Polish);
    DataModuleTest::TearDown();
  }
  // The rows of a statement, each as its listed columns joined by "|"
  // (a null as "-").
  std::vector<std::string> Rows(const QString& sql, const QStringList& columns) {
    auto q = data::OpenQuery(sql);
    std::vector<std::string> rows;
    for (q->First(); !q->Eof(); q->Next()) {
      QStringList cells;
      for (const QString& c : columns) {
        const auto f = q->FieldByName(c);
        // Cells are trimmed, so comparisons ignore padding around the stored text.
        cells << (f.IsNull() ? QStringLiteral("-") : f.AsString().trimmed());
      }
      rows.push_back(cells.join(u'|').toStdString());
    }
    return rows;
  }
  int AddHourly(int group, int number, const QString& name) {
    db().Exec("insert into harmon_godzin (hg_numer, hg_grupa, hg_nazwa) values (:P0, :P1, :P2)", {number, group, name});
    // Takes the highest id as the new row's id, which holds while each test inserts its schedules
    // one at a time.
    return data::SelectValue("select max(harmon_godzin_id) from harmon_godzin").toInt();
  }
  void AddHourlyEntry(int schedule, int point, int day, const char* at) {
    // Entries are always active, with tolerance 5 and hgp_osoba 0; only schedule, point, day and
    // time vary.
    db().Exec("insert into harmon_godzin_pkty (hgp_harmonogramid, hgp_aktywny, hgp_numerpunktu, hgp_dzien, hgp_czas, "
              "hgp_tolerancja, hgp_osoba) values (:P0, 1, :P1, :P2, :P3, 5, 0)",
              {schedule, point, day, QString::fromLatin1(at)});
  }
  int AddLoan(int group, int point) {
    db().Exec("insert into harmon_wypoz (hw_punktwyp, hw_grupa, hw_typ, hw_coile) values (:P0, :P1, 2, 0)",
              {point, group});
    return data::SelectValue("select max(harmon_wypoz_id) from harmon_wypoz").toInt();
  }
  void AddLoanTime(int schedule, int day, const char* at) {
    db().Exec("insert into harmon_wypoz_pkty (hwp_harmonogramid, hwp_dzien, hwp_czas) values (:P0, :P1, :P2)",
              {schedule, day, QString::fromLatin1(at)});
  }
};

TEST_F(ListingReportsTest, TheHourlyListingKeepsEmptySchedulesAndUndescribedPoints) {
  AddGroup(3, "Obiekt C", 0);
  AddGroup(4, "Obiekt D", 0);
  AddPoint(3, 1, 60, "Brama");
  AddPoint(3, 999, 61, "Tylko roboczy");  // not a stored description
  AddPoint(4, 1, 62, "Inna grupa");
  const int first = AddHourly(3, 1, "Dzienny");
  AddHourlyEntry(first, 60, 0, "16:00:00");
  AddHourlyEntry(first, 61, 0, "11:00:00");
  AddHourlyEntry(first, 62, 32, "08:00:00");
  AddHourly(3, 2, "Pusty");
  AddHourlyEntry(AddHourly(4, 1, "Obcy"), 62, 0, "09:00:00");

  // Schedule 1's entries come ordered by day and then by time, whatever their insert order: point
  // 61 at 11:00 and point 60 at 16:00 on day 0, then point 62 on day 32. Points 61 (only under
  // 999) and 62 (only in group 4) have a null name, shown as "-", yet their entries stay. Schedule
  // 2 has no entries and still gives one row of nulls. Group 4's schedule is left out.
  EXPECT_EQ(Rows(reports::HourlySchedulesSql(3), {"HG_NUMER", "HG_NAZWA", "HGP_NUMERPUNKTU", "HGP_DZIEN", "HGP_CZAS",
                                                   "I_NAZWAKARTY"}),
            (std::vector<std::string>{"1|Dzienny|61|0|11:00:00|-", "1|Dzienny|60|0|16:00:00|Brama",
                                      "1|Dzienny|62|32|08:00:00|-", "2|Pusty|-|-|-|-"}));
}

TEST_F(ListingReportsTest, TheLoanListingTakesDescribedLoanPointsWithTheirFirstSchedule) {
  AddGroup(3, "Obiekt C", 0);
  AddGroup(4, "Obiekt D", 0);
  AddPoint(3, 1, 70, "Klucze", "W", 120);
  AddPoint(3, 999, 70, "Klucze", "W", 120);
  AddPoint(3, 999, 71, "Tylko roboczy", "W");  // described only in the working copy
  AddPoint(3, 1, 72, "Latarka", "W");
  AddPoint(3, 1, 73, "Zwykły");                // not a loan point
  AddPoint(4, 1, 70, "Klucze D", "W");
  const int keys = AddLoan(3, 70);
  AddLoanTime(keys, 0, "16:00:00");
  AddLoanTime(keys, 0, "07:00:00");
  AddLoanTime(AddLoan(3, 70), 0, "12:00:00");  // a second header of the same point
  AddLoanTime(AddLoan(3, 71), 0, "10:00:00");
  AddLoan(3, 72);                               // no times
  AddLoanTime(AddLoan(3, 73), 0, "10:00:00");
  AddLoanTime(AddLoan(4, 70), 0, "09:00:00");

  // Only point 70's first header (the lower id) counts, so the 12:00 time of its second header is
  // dropped. Its two times come sorted, 07:00 before 16:00, though inserted the other way, and
  // appear once each despite descriptions under both 1 and 999. Point 71 (only under 999), point
  // 73 (no "W") and group 4 are left out. Point 72 has no times and gives a row with nulls.
  EXPECT_EQ(Rows(reports::LoanSchedulesSql(3), {"HW_PUNKTWYP", "I_NAZWAKARTY", "HWP_DZIEN", "HWP_CZAS"}),
            (std::vector<std::string>{"70|Klucze|0|07:00:00", "70|Klucze|0|16:00:00", "72|Latarka|-|-"}));
}

TEST_F(ListingReportsTest, ThePointListingsTakeTheWorkingDescriptions) {
  AddGroup(3, "Obiekt C", 0);
  AddPoint(3, 999, 45, "Jan Kowalski", "P");
  AddPoint(3, 1, 46, "Zapisany", "P");
  AddPoint(3, 999, 50, "Obchód", "O", 1);
  AddPoint(3, 999, 0, "Zero");
  AddPoint(2, 0, 3, "Otwarcie obudowy");  // system text of group type 2
  AddPoint(1, 0, 3, "Inny typ");
  // PersonalPointsSql takes group 3's "P" descriptions under 999 only, so code 46, stored under 1,
  // is missing.
  EXPECT_EQ(Rows(reports::PersonalPointsSql(3), {"I_KODKARTY", "I_NAZWAKARTY"}),
            (std::vector<std::string>{"45|Jan Kowalski"}));
  // DescriptionsSql(3, 2) adds group 2's indicator 0 text to group 3's descriptions under 999,
  // sorted by code. The code 0 entry and group 1's code 3 are not among the rows.
  EXPECT_EQ(Rows(reports::DescriptionsSql(3, 2), {"I_KODKARTY", "I_NAZWAKARTY"}),
            (std::vector<std::string>{"3|Otwarcie obudowy", "45|Jan Kowalski", "50|Obchód"}));
}

// stored63 and stored80 are written as entries 63 and 80 when not null; shown63 and shown80 are
// the texts expected in their rows, and deviceNumber is what FillConfigurationRows must return.
struct ConfigCase {
  const char* name;
  QString stored63, stored80;
  QString shown63, shown80;
  int deviceNumber;
};

// Runs the configuration test once for each ConfigCase given to INSTANTIATE_TEST_SUITE_P below.
class ConfigurationRows : public ListingReportsTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(ConfigurationRows, EntriesInTheirOrderWithNameAndNumberCut) {
  const ConfigCase& c = GetParam();
  AddGroup(3, "Obiekt C", 0);
  data::SetConfigValue(QStringLiteral("5"), 1, 3);
  data::SetConfigValue(QStringLiteral("VX20"), 51, 3);
  data::SetConfigValue(QStringLiteral("3"), 62, 3);
  // A null QString means the entry is not stored at all, as in NothingStored, which differs from
  // storing an empty text.
  if (!c.stored63.isNull()) data::SetConfigValue(c.stored63, 63, 3);
  if (!c.stored80.isNull()) data::SetConfigValue(c.stored80, 80, 3);
  Tdm::Dataset& t = module().mtbKONFIG;
  // The checks show a layout of 82 rows. Entries 61 to 80 fill rows 0 to 19 (62 in row 1, 63 in
  // row 2, 80 in row 19), with a separator in row 20. Entries 51 to 60 fill rows 21 to 30, with a
  // separator in row 31. Parameters 1 to 50 fill rows 32 to 81, so 20 + 1 + 10 + 1 + 50 = 82.
  EXPECT_EQ(reports::FillConfigurationRows(t, 3), c.deviceNumber);
  ASSERT_EQ(t.RecordCount(), 82);
  const auto cell = [&t](int row, const char* field) { return t.Value(row, t.FieldIndex(field)).toString(); };
  EXPECT_EQ(cell(0, "mk_nazwa"), "Korekta zegara :");
  EXPECT_EQ(cell(1, "mk_nazwa"), "Tolerancja czasu :");
  EXPECT_EQ(cell(1, "mk_wartosc"), "3");
  EXPECT_EQ(cell(2, "mk_wartosc"), c.shown63);
  EXPECT_EQ(cell(3, "mk_nazwa"), "Rezerwa :");
  EXPECT_EQ(cell(19, "mk_nazwa"), "Numer rejestratora :");
  EXPECT_EQ(cell(19, "mk_wartosc"), c.shown80);
  EXPECT_EQ(cell(20, "mk_nazwa"), "-----------------");
  EXPECT_EQ(cell(21, "mk_nazwa"), "Konfiguracja 51:");
  EXPECT_EQ(cell(21, "mk_wartosc"), "VX20");
  EXPECT_EQ(cell(31, "mk_wartosc"), "-----------------------------------");
  EXPECT_EQ(cell(32, "mk_nazwa"), "Parametr 1:");
  EXPECT_EQ(cell(32, "mk_wartosc"), "5");
  EXPECT_EQ(cell(81, "mk_nazwa"), "Parametr 50:");
  EXPECT_EQ(cell(81, "mk_wartosc"), "");  // never stored
}

// Entry 63 is cut at its first escape text unless it fills the entry; 64 letters show whole. Entry
// 80's number lies between the first two hashes: with no second hash nothing shows and 0 is
// returned, and "x1" shows but returns 0. The lambda names each case by its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationRows,
    ::testing::Values(
        ConfigCase{"NameAndNumber", "Wartownik\\x00Dodatek", "#12#\\x0D", "Wartownik", "12", 12},
        ConfigCase{"NameFillingItsEntry", QString(64, u'N'), "#7#", QString(64, u'N'), "7", 7},
        ConfigCase{"NumberWithoutSecondHash", "A\\x00", "#12\\x0D", "A", "", 0},
        ConfigCase{"NumberThatIsNoNumber", "A", "#x1#", "A", "x1", 0},
        ConfigCase{"NothingStored", QString(), QString(), "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Polish captions put a space before the number and English ones none: entry 1 reads "Parametr 1:"
// but "Parameter1:". Entry 64 is the reserve caption also seen in row 3.
TEST_F(ListingReportsTest, CaptionsFollowTheLanguage) {
  EXPECT_EQ(reports::ConfigEntryCaption(1), "Parametr 1:");
  EXPECT_EQ(reports::ConfigEntryCaption(60), "Konfiguracja 60:");
  EXPECT_EQ(reports::ConfigEntryCaption(80), "Numer rejestratora :");
  platform::lang::Dispatcher::Instance().SetActiveLanguage(Language::English);
  EXPECT_EQ(reports::ConfigEntryCaption(1), "Parameter1:");
  EXPECT_EQ(reports::ConfigEntryCaption(50), "Parameter50:");
  EXPECT_EQ(reports::ConfigEntryCaption(64), "Reserve :");
}

}  // namespace
