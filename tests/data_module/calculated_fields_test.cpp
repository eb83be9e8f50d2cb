// The data module's calculated fields against rows of a real database: each
// case is a stored row and the texts its dataset shows for it.
#include <gtest/gtest.h>

#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/dm.h"
#include "data/dm_texts.h"
#include "platform/dataset/dataset_model.h"
#include "platform/lang/lang.h"
#include "support/data_module_fixture.h"

using testsupport::DataModuleTest;

namespace {

// Turns the UTF-8 literals of the case tables into QString so that Polish letters compare as text.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class CalculatedFieldsTest : public DataModuleTest {
 protected:
  // Every test starts with group 1 "Obiekt" (mode 0, device 12) and group 2 "Plomby" (mode 5,
  // device 40); point 25 is "Wejście" in group 1 under version 999 and "Drzwi plombowane" in group
  // 2 under version 1.
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(1, "Obiekt", 0, {12});
    AddGroup(2, "Plomby", 5, {40});
    AddPoint(1, 999, 25, U("Wejście"));
    AddPoint(2, 1, 25, U("Drzwi plombowane"));
  }
  // Every field is compared through AsString, so numeric calculated fields are checked by their
  // display text.
  QString Field(Tdm::Dataset& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name)).AsString();
  }
};

// One karta row and what its dataset shows: indicator, imported, code and device go to k_wskaznik,
// k_import, k_kodkarty and k_czytnik; the last five strings are the expected WSKAZNIK_CALC,
// K_IMPORT_CALC, NAZWA_CZYTN_CALC, A_N and K_NAZWA.
struct EventCase {
  const char* label;
  int currentGroup;
  bool sealReport;
  int indicator, imported, code, device;
  const char* name;  // nullptr: NULL
  const char* indicatorText;
  const char* importText;
  const char* deviceText;
  const char* an;
  const char* shownName;
};

TEST_F(CalculatedFieldsTest, EventRows) {
  // Rules the cases trace: k_wskaznik 0 and k_import 1 each show "*"; the device shows its group's
  // name plus number, or "nieznana" if no group has it; a NULL name shows the point's name in the
  // current group; A_N stays empty when the name has no ":" parameter; in seal group 2, parameter
  // 0 reads "Nieautoryzowane !" with "N" and 8 "Autoryzowane samoczynnie".
  const EventCase cases[] = {
      {"plain event", 1, false, 1, 0, 25, 12, "Brama", "", "", "Obiekt 12", "", "Brama"},
      {"device in no group, multiple reading, imported", 1, false, 0, 1, 25, 99, "Brama", "*", "*",
       "nieznana", "", "Brama"},
      {"empty text shows the point's name", 1, false, 1, 0, 25, 12, nullptr, "", "", "Obiekt 12",
       "", "Wejście"},
      {"empty text, point unknown in the group", 1, false, 1, 0, 26, 12, "", "", "", "Obiekt 12",
       "", ""},
      {"event with a parameter outside seal groups", 1, false, 1, 0, 25, 12, "Brama: 0", "", "",
       "Obiekt 12", "A", "Brama: 0"},
      {"seal group, unauthorised", 2, false, 1, 0, 25, 40, "Plomba: 0", "", "",
       "Nieautoryzowane !", "N", "Plomba: 0"},
      {"seal group, self-authorised", 2, false, 1, 0, 25, 40, "Plomba: 8", "", "",
       "Autoryzowane samoczynnie", "A", "Plomba: 8"},
      {"seal group, point parameter outside the seal report", 2, false, 1, 0, 25, 40,
       "Plomba: 25", "", "", "Plomby 40", "A", "Plomba: 25"},
      {"seal group, text without a parameter", 2, false, 1, 0, 25, 40, "Plomba", "", "",
       "Plomby 40", "", "Plomba"},
      {"seal report, point of the device's group", 1, true, 1, 0, 25, 40, "Plomba:  25 ", "", "",
       "Drzwi plombowane", "A", "Plomba:  25 "},
      {"seal report, no such point", 1, true, 1, 0, 25, 40, "Plomba: 31", "", "", "nieznana", "A",
       "Plomba: 31"},
      {"seal report, device in no group", 1, true, 1, 0, 25, 99, "Plomba: 25", "", "", "nieznana",
       "A", "Plomba: 25"},
      {"seal report, parameter that is no code", 1, true, 1, 0, 25, 40, "Plomba: abc", "", "",
       "nieznana", "A", "Plomba: abc"},
  };
  int id = 0;
  for (const EventCase& c : cases) {
    ++id;
    // A nullptr name is stored as NULL, which is what the point-name fallback needs.
    db().Exec("insert into karta (karta_id, k_wskaznik, k_kodkarty, k_nazwa, k_czytnik, k_import, "
              "k_datazdarzenia, k_czaszdarzenia, k_crcznacznika) "
              "values (:P0, :P1, :P2, :P3, :P4, :P5, '2024-05-01', '10:00', 1)",
              {id, c.indicator, c.code, c.name ? QVariant(U(c.name)) : QVariant(), c.device,
               c.imported});
    // Group and seal-report mode are set before each Open, so the row is computed under this
    // case's settings.
    data::SetCurrentGroup(c.currentGroup);
    module().hooks.sealReportActive = [&c] { return c.sealReport; };
    auto& d = module().tbRAPORT;
    // Closing first lets the new statement and id take effect on the next Open.
    d.Close();
    d.SetSql("select * from karta where karta_id = :id");
    d.SetParam("id", id);
    d.Open();
    ASSERT_EQ(d.RecordCount(), 1) << c.label;
    EXPECT_EQ(Field(d, "WSKAZNIK_CALC"), U(c.indicatorText)) << c.label;
    EXPECT_EQ(Field(d, "K_IMPORT_CALC"), U(c.importText)) << c.label;
    EXPECT_EQ(Field(d, "NAZWA_CZYTN_CALC"), U(c.deviceText)) << c.label;
    EXPECT_EQ(Field(d, "A_N"), U(c.an)) << c.label;
    EXPECT_EQ(Field(d, "K_NAZWA"), U(c.shownName)) << c.label;
    // NEW_NAZWAKARTY stays empty for every case.
    EXPECT_EQ(Field(d, "NEW_NAZWAKARTY"), QString()) << c.label;
  }
  // The displayed name was never written back.
  EXPECT_TRUE(db().Value("select k_nazwa from karta where karta_id = 3").isNull());

  // Opened together, the rows of one group and mode show what each shows alone.
  data::SetCurrentGroup(1);
  // Rows 1 to 5 are the first five cases, all in group 1 without the seal report, so each row must
  // show what it showed alone; nothing computed for one row may leak into the next.
  module().hooks.sealReportActive = [] { return false; };
  auto& d = module().tbRAPORT;
  d.Close();
  d.SetSql("select * from karta where karta_id <= 5 order by karta_id");
  d.Open();
  ASSERT_EQ(d.RecordCount(), 5);
  for (d.First(); !d.Eof(); d.Next()) {
    // CurrentRow is zero-based, so it indexes cases directly.
    const EventCase& c = cases[d.CurrentRow()];
    ASSERT_EQ(c.currentGroup, 1);
    ASSERT_FALSE(c.sealReport);
    EXPECT_EQ(Field(d, "WSKAZNIK_CALC"), U(c.indicatorText)) << c.label;
    EXPECT_EQ(Field(d, "K_IMPORT_CALC"), U(c.importText)) << c.label;
    EXPECT_EQ(Field(d, "NAZWA_CZYTN_CALC"), U(c.deviceText)) << c.label;
    EXPECT_EQ(Field(d, "A_N"), U(c.an)) << c.label;
    EXPECT_EQ(Field(d, "K_NAZWA"), U(c.shownName)) << c.label;
  }
}

// The event rows' field indexes are resolved once per field set: a reopen
// with the fields in another order, or without some, reads the right ones.
TEST_F(CalculatedFieldsTest, EventRowsFollowAReopenWithOtherFields) {
  // Indicator 0, imported 1, device 12, and a name with the parameter 5.
  db().Exec("insert into karta (karta_id, k_wskaznik, k_kodkarty, k_nazwa, k_czytnik, k_import, "
            "k_datazdarzenia, k_czaszdarzenia, k_crcznacznika) "
            "values (1, 0, 25, 'Brama: 5', 12, 1, '2024-05-01', '10:00', 1)");
  data::SetCurrentGroup(1);
  module().hooks.sealReportActive = [] { return false; };
  struct Layout {
    const char* sql;
    const char* indicatorText;
    const char* importText;
    const char* deviceText;
    const char* an;
  };
  // Each missing column has its own fallback: without k_import the import text is empty, without
  // k_czytnik the device reads "nieznana", without k_nazwa A_N is empty, while WSKAZNIK_CALC shows
  // "*" even without k_wskaznik; the last layout repeats the first to show the indexes recover
  // after a reduced set.
  const Layout layouts[] = {
      {"select * from karta", "*", "*", "Obiekt 12", "A"},
      {"select k_nazwa, k_import, k_czytnik, k_wskaznik from karta", "*", "*", "Obiekt 12", "A"},
      {"select k_czytnik, k_nazwa from karta", "*", "", "Obiekt 12", "A"},
      {"select karta_id, k_kodkarty from karta", "*", "", "nieznana", ""},
      {"select * from karta", "*", "*", "Obiekt 12", "A"},
  };
  auto& d = module().tbRAPORT;
  for (const Layout& l : layouts) {
    d.Close();
    d.SetSql(QString::fromLatin1(l.sql));
    d.Open();
    ASSERT_EQ(d.RecordCount(), 1) << l.sql;
    EXPECT_EQ(Field(d, "WSKAZNIK_CALC"), U(l.indicatorText)) << l.sql;
    EXPECT_EQ(Field(d, "K_IMPORT_CALC"), U(l.importText)) << l.sql;
    EXPECT_EQ(Field(d, "NAZWA_CZYTN_CALC"), U(l.deviceText)) << l.sql;
    EXPECT_EQ(Field(d, "A_N"), U(l.an)) << l.sql;
  }
}

// One info point: flags are the letters AddPoint stores, then the expected I_HARMON_CALC,
// I_STATUS_CALC and I_MAXCZAS_CALC.
struct PointCase {
  int code;
  const char* flags;
  int harmonogram;
  const char* harmonText;
  const char* kind;
  const char* maxTime;
};

TEST_F(CalculatedFieldsTest, PointKindsAndLoanTimes) {
  // O gives OBCHODOWY and shows its harmonogram; K beside O gives KASUJ; W is a loan whose
  // harmonogram minutes become the maximum time (1440 → "1 dni", 90 → "1 godz.", 0 → "-"); C
  // beside W stays INCYDENT yet keeps the time; no flag gives an empty status and "-" even with 5.
  const PointCase cases[] = {
      {21, "O", 3, "3", "OBCHODOWY", "-"},
      {22, "KO", 3, "3", "KASUJ", "-"},
      {23, "W", 1440, "-", "WYPOŻYCZ.", "1 dni"},
      {24, "W", 90, "-", "WYPOŻYCZ.", "1 godz."},
      {25, "W", 0, "-", "WYPOŻYCZ.", "-"},
      {26, "P", 0, "-", "PERSONALNY", "-"},
      {27, "", 5, "-", "", "-"},
      {28, "I", 0, "-", "INICJUJĄCY", "-"},
      {29, "C", 0, "-", "INCYDENT", "-"},
      {30, "CW", 2880, "-", "INCYDENT", "2 dni"},
  };
  for (const PointCase& c : cases) AddPoint(7, 1, c.code, "p", c.flags, c.harmonogram);
  // A flag with a trailing blank still counts.
  db().Exec("update info set i_personal = 'T ' where i_kodkarty = 26");
  auto& d = module().tbINFO;
  d.SetParam("iwer", 1);
  d.SetParam("i_grupa", 7);
  d.Open();
  // Version 1 and group 7 select exactly the points added above.
  ASSERT_EQ(d.RecordCount(), int(std::size(cases)));
  for (const PointCase& c : cases) {
    ASSERT_TRUE(d.Locate("I_KODKARTY", c.code));
    EXPECT_EQ(Field(d, "I_HARMON_CALC"), U(c.harmonText)) << c.code;
    EXPECT_EQ(Field(d, "I_STATUS_CALC"), U(c.kind)) << c.code;
    EXPECT_EQ(Field(d, "I_MAXCZAS_CALC"), U(c.maxTime)) << c.code;
  }

  // A version 0 point read through tbINFOSYS is "SYSTEMOWY" and shows no harmonogram, although its
  // flag is O with 3.
  AddPoint(2, 0, 5, "Start", "O", 3);
  auto& sys = module().tbINFOSYS;
  sys.SetParam("i_grupa", 2);
  sys.Open();
  ASSERT_EQ(sys.RecordCount(), 1);
  EXPECT_EQ(Field(sys, "I_STATUS_CALC"), "SYSTEMOWY");
  EXPECT_EQ(Field(sys, "I_HARMON_CALC"), "-");
}

TEST_F(CalculatedFieldsTest, LongAndShortTimeTexts) {
  // Minutes are shown as whole days when divisible by 1440, otherwise as whole hours rounded down
  // (90 → 1, 1439 → 23, 1500 → 25); only the long form turns 0 into "-".
  struct Case {
    int minutes;
    const char* longText;
    const char* shortText;
  } const cases[] = {
      {0, "-", "0 h"},           {30, "0 godz.", "0 h"},   {90, "1 godz.", "1 h"},
      {1440, "1 dni", "1 d"},    {1500, "25 godz.", "25 h"}, {2880, "2 dni", "2 d"},
      {4320, "3 dni", "3 d"},    {1439, "23 godz.", "23 h"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(data::MaxTimeText(c.minutes), U(c.longText)) << c.minutes;
    EXPECT_EQ(data::ShortTimeText(c.minutes), U(c.shortText)) << c.minutes;
  }
  // The language changes the long units only; the short form stays "1 d".
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::English);
  EXPECT_EQ(data::MaxTimeText(1440), "1 days");
  EXPECT_EQ(data::MaxTimeText(90), "1 hour");
  EXPECT_EQ(data::ShortTimeText(1440), "1 d");
}

TEST_F(CalculatedFieldsTest, PersonalPointStatuses) {
  const struct {
    int code;
    const char* flags;
    int harmonogram;
    const char* status;
  } cases[] = {
      {21, "OP", 4, "obchodowy (4)"}, {22, "P", 0, "personalny"},  {23, "IK", 0, "inicjujący"},
      {24, "K", 0, "skasowany"},      {25, "C", 0, "incydent"},    {26, "W", 1440, "wypożyczeniowy (1 d)"},
      {27, "W", 0, "wypożyczeniowy (0 h)"}, {28, "", 0, "-"},
  };
  for (const auto& c : cases) AddPoint(7, 999, c.code, "p", c.flags, c.harmonogram);
  auto& d = module().tbRAPORTPERSONAL;
  // This dataset takes its statement from the caller; version 999 picks the points added here.
  d.SetSql("select * from info where i_wersja=999 and i_grupa = 7");
  d.Open();
  for (const auto& c : cases) {
    ASSERT_TRUE(d.Locate("I_KODKARTY", c.code));
    EXPECT_EQ(Field(d, "STATUS_CALC"), U(c.status)) << c.code;
  }
}

TEST_F(CalculatedFieldsTest, ScheduleHeadersAndElements) {
  AddGroup(7, "Patrol", 0);
  AddGroup(8, "Raport", 0);
  AddPoint(7, 999, 25, U("Hala"));
  AddPoint(8, 1, 25, U("Magazyn"));
  data::SetCurrentGroup(7);
  // Headers 3 and 5, and slot 3's elements, show the tolerance 15 set here instead of their stored
  // 4 and 0.
  data::SetConfigValue("15", 62, 7);
  db().Exec("insert into harmonogram_n (harmonogram_n_id, hn_numer, hn_nazwa, hn_grupa, "
            "hn_czasobchodow, hn_tolerancja, hn_losowany, hn_skasowany) values "
            "(1, 3, '.....', 7, 60, 4, 1, 1)");
  // Values in column order: id, number, name, group, interval, tolerance, random, deleted.
  db().Exec("insert into harmonogram_n values (2, 5, ' Noc  ', 7, 0, 4, 0, 0)");
  db().Exec("insert into harmonogram_n values (3, 20, 'Dzien', 7, 0, 9, 1, 0)");
  db().Exec("insert into harmonogram_n values (4, 21, 'Rano', 7, 45, 2, 0, 1)");
  // A range for header id 3, number 20, which is why only that header shows "Tak" for ranges.
  db().Exec("insert into zakresy (z_harmonogramid, z_godzinaod, z_godzinado, z_dzienod, z_dziendo) "
            "values (3, '08:00', '16:00', 33, 37)");
  // he_konczacy -1 shows "[rozpoczęcie obch.]", 1 "[zakończenie obch.]", and 0 the point's name.
  db().Exec("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_czaspomiedzy, "
            "he_tolerancja, he_konczacy) values (1, 0, 0, 0, 0, -1)");
  db().Exec("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_czaspomiedzy, "
            "he_tolerancja, he_konczacy) values (1, 25, 1, 7, 3, 0)");
  db().Exec("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_czaspomiedzy, "
            "he_tolerancja, he_konczacy) values (1, 0, 9, 0, 0, 1)");
  // Point 26 does not exist in group 7, so this element has no name.
  db().Exec("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_czaspomiedzy, "
            "he_tolerancja, he_konczacy) values (3, 26, 1, 0, 6, 0)");

  auto& n = module().tbHarmonogram_N;
  auto& e = module().tbHarmonogram_E;
  n.SetParam("NCZ", 7);
  n.Open();
  e.Open();
  // Names are trimmed; header 3, with the "....." name and the deleted flag, shows "[skasowany]",
  // while "Rano" keeps its name despite the flag; below 16 the interval is "-", above it the
  // random flag is "-".
  const struct {
    int number;
    const char *name, *interval, *tolerance, *random, *ranges;
  } headers[] = {
      {3, "[skasowany]", "-", "15", "Tak", "Nie"},
      {5, "Noc", "-", "15", "Nie", "Nie"},
      {20, "Dzien", "-", "9", "-", "Tak"},
      {21, "Rano", "45", "2", "-", "Nie"},
  };
  for (const auto& h : headers) {
    ASSERT_TRUE(n.Locate("HN_NUMER", h.number));
    EXPECT_EQ(Field(n, "HN_NAZWA_CALC"), U(h.name)) << h.number;
    EXPECT_EQ(Field(n, "HN_CZAS_CALC"), U(h.interval)) << h.number;
    EXPECT_EQ(Field(n, "HN_TOLERANCJA_CALC"), U(h.tolerance)) << h.number;
    EXPECT_EQ(Field(n, "HN_LOSOWANY_CALC"), U(h.random)) << h.number;
    EXPECT_EQ(Field(n, "HN_ZAKRESY_CALC"), U(h.ranges)) << h.number;
  }

  // Elements of the blanked slot 3, ordered by kind then position.
  ASSERT_TRUE(n.Locate("HN_NUMER", 3));
  // e follows n's current row: after each Locate it holds only that header's elements.
  ASSERT_EQ(e.RecordCount(), 3);
  const struct {
    const char *name, *minutes;
    int tolerance;
  } elements[] = {{"[rozpoczęcie obch.]", "-", 15}, {"Hala", "7", 15}, {"[zakończenie obch.]", "-", 15}};
  for (const auto& el : elements) {
    EXPECT_EQ(Field(e, "HE_NAZWA"), U(el.name));
    EXPECT_EQ(Field(e, "HE_CZAS_CALC"), U(el.minutes));
    EXPECT_EQ(e.FieldByName("HE_TOLERANCJA_CALC").AsInteger(), el.tolerance);
    e.Next();
  }
  // Above 16 the element's own tolerance; a point the group lacks has no name.
  ASSERT_TRUE(n.Locate("HN_NUMER", 20));
  ASSERT_EQ(e.RecordCount(), 1);
  EXPECT_EQ(e.FieldByName("HE_TOLERANCJA_CALC").AsInteger(), 6);
  EXPECT_EQ(Field(e, "HE_NAZWA"), QString());

  // The schedule window's tolerance and the report's group replace the defaults.
  module().hooks.groupTolerance = [](int group) { return group == 8 ? 33 : 44; };
  module().hooks.scheduleReportGroup = [] { return 8; };
  // Reopening recomputes the headers under the new hooks, and the elements follow.
  n.Reopen();
  ASSERT_TRUE(n.Locate("HN_NUMER", 3));
  EXPECT_EQ(Field(n, "HN_TOLERANCJA_CALC"), "44");
  e.First();
  // The second element is the point row.
  e.Next();
  EXPECT_EQ(Field(e, "HE_NAZWA"), "Magazyn");
  EXPECT_EQ(e.FieldByName("HE_TOLERANCJA_CALC").AsInteger(), 33);
}

TEST_F(CalculatedFieldsTest, UsersGroupsConditionsAndHourlyEntries) {
  db().Exec("insert into users (u_login, u_aktywny) values ('a', 1)");
  db().Exec("insert into users (u_login, u_aktywny) values ('b', 0)");
  auto& users = module().tbUSERS;
  users.Open();
  ASSERT_TRUE(users.Locate("U_LOGIN", "a"));
  // u_aktywny 1 shows "TAK", 0 "NIE".
  EXPECT_EQ(Field(users, "U_AKTYWNY_CALC"), "TAK");
  ASSERT_TRUE(users.Locate("U_LOGIN", "b"));
  EXPECT_EQ(Field(users, "U_AKTYWNY_CALC"), "NIE");

  const struct {
    int mode;
    const char* text;
  } modes[] = {{0, "zaprogramow. punkty"}, {1, "dowolne punkty"}, {2, "VXA"}, {3, "VXC"},
               {4, "-"}, {5, "VXSL"}, {9, "-"}};
  // Ids 100 plus the mode keep these groups apart from those made in SetUp; modes 4 and 9 have no
  // text and show "-".
  for (const auto& m : modes) AddGroup(100 + m.mode, QStringLiteral("g%1").arg(m.mode), m.mode);
  auto& groups = module().tbGRUPYCZ;
  groups.Open();
  for (const auto& m : modes) {
    ASSERT_TRUE(groups.Locate("GRUPA_ID", 100 + m.mode));
    EXPECT_EQ(Field(groups, "G_TRYB_CALC"), U(m.text)) << m.mode;
  }

  AddGroup(7, "Adapter", 2);
  data::SetCurrentGroup(7);
  // w_typobchodu 0, 1, 2 show DOWOLNY, WYBRANY, LOSOWANY; w_typczasu 0, 1, 2 show NIEISTOTNY,
  // OKREŚLONY, LOSOWANY; the days appear as plain numbers.
  db().Exec("insert into warunki (w_dzienod, w_dziendo, w_grupa, w_typobchodu, w_typczasu) "
            "values (5, 31, 7, 0, 0)");
  db().Exec("insert into warunki (w_dzienod, w_dziendo, w_grupa, w_typobchodu, w_typczasu) "
            "values (6, 7, 7, 1, 1)");
  db().Exec("insert into warunki (w_dzienod, w_dziendo, w_grupa, w_typobchodu, w_typczasu) "
            "values (8, 9, 7, 2, 2)");
  auto& conditions = module().tbWarunki;
  conditions.SetParam("w_grupa", 7);
  conditions.Open();
  const struct {
    const char *round, *time, *from, *to;
  } rows[] = {{"DOWOLNY", "NIEISTOTNY", "5", "31"},
              {"WYBRANY", "OKREŚLONY", "6", "7"},
              {"LOSOWANY", "LOSOWANY", "8", "9"}};
  for (const auto& r : rows) {
    EXPECT_EQ(Field(conditions, "W_TYPOBCHODU_CALC"), U(r.round));
    EXPECT_EQ(Field(conditions, "W_TYPCZASU_CALC"), U(r.time));
    EXPECT_EQ(Field(conditions, "W_DZIENOD_CALC"), U(r.from));
    EXPECT_EQ(Field(conditions, "W_DZIENDO_CALC"), U(r.to));
    conditions.Next();
  }

  AddPoint(7, 999, 30, "Kowalski", "P");
  AddPoint(7, 999, 31, "Nowak", "");  // not personal
  db().Exec("insert into harmon_godzin (harmon_godzin_id, hg_numer, hg_grupa, hg_nazwa) values (1, 1, 7, 'H')");
  // Day 0 shows "Każdy"; day 15 with person 0 shows "-"; day 40 and the non-personal point 31 both
  // show as empty.
  db().Exec("insert into harmon_godzin_pkty (hgp_harmonogramid, hgp_aktywny, hgp_dzien, hgp_osoba, hgp_numerpunktu) "
            "values (1, 1, 0, 30, 1)");
  db().Exec("insert into harmon_godzin_pkty (hgp_harmonogramid, hgp_aktywny, hgp_dzien, hgp_osoba, hgp_numerpunktu) "
            "values (1, 0, 15, 0, 2)");
  db().Exec("insert into harmon_godzin_pkty (hgp_harmonogramid, hgp_aktywny, hgp_dzien, hgp_osoba, hgp_numerpunktu) "
            "values (1, 0, 40, 31, 3)");
  auto& hourly = module().tbHarmonGdzinowe;
  auto& entries = module().tbHarmGodzPkty;
  hourly.SetParam("HG_grupa", 7);
  hourly.Open();
  // No parameter is set here; :HARMON_GODZIN_ID is expected to come from hourly's current row.
  entries.SetSql("select * from HARMON_GODZIN_PKTY where HGP_HARMONOGRAMID = :HARMON_GODZIN_ID "
                 "order by hgp_numerpunktu");
  entries.Open();
  const struct {
    const char *active, *day, *person;
  } hours[] = {{"TAK", "Każdy", "Kowalski"}, {"NIE", "15", "-"}, {"NIE", "", ""}};
  ASSERT_EQ(entries.RecordCount(), 3);
  for (const auto& h : hours) {
    EXPECT_EQ(Field(entries, "HGP_AKTYWNY_CALC"), U(h.active));
    EXPECT_EQ(Field(entries, "HGP_DZIEN_CALC"), U(h.day));
    EXPECT_EQ(Field(entries, "HGP_OSOBA_CALC"), U(h.person));
    entries.Next();
  }
}

}  // namespace
