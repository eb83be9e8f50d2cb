// Status texts of schedule-check rows and the counters they advance.
#include <gtest/gtest.h>

#include "data/dm.h"
#include "data/dm_texts.h"
#include "platform/dataset/dataset_model.h"
#include "support/data_module_fixture.h"

using testsupport::DataModuleTest;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

struct StatusCase {
  const char* label;
  data::ScheduleCheckRow row;
  const char* text;
  int examined, correct, errors;  // counter steps of the row
};

class ScheduleCheckTest : public DataModuleTest {};

TEST_F(ScheduleCheckTest, StatusTextsAndCounters) {
  // row: status, GRANICZNY, WIELOKROTNY, SPOZNIENIE, PUNKT, NR_HARMONOGR
  const StatusCase cases[] = {
      // Point rows.
      {"point read in order", {"", 0, 0, 0, 30, 1}, "OK", 0, 0, 0},
      {"wrong order and late", {"ZW", 0, 0, 5, 30, 1}, "Zła kolejność Później o: 5 min", 0, 0, 0},
      {"missing point", {"P", 1, 0, 0, 30, 1}, "Punkt pominięty", 0, 0, 0},
      {"early wins only without late", {"S", 1, 0, 3, 30, 1}, "Wcześniej o: 3 min", 0, 0, 0},
      {"late before early", {"WS", 1, 0, 3, 30, 1}, "Później o: 3 min", 0, 0, 0},
      {"system event", {"XZ", 1, 0, 0, 21, 1}, "Zdarzenie systemowe.", 0, 0, 0},
      {"incident", {"XI", 1, 0, 0, 40, 1}, "Incydent", 0, 0, 0},
      {"point outside the schedule", {"X", 1, 0, 0, 40, 1}, "Punkt spoza harmonogramu.", 0, 0, 0},
      {"interrupted", {"XY", 1, 0, 0, 40, 1}, "Obchód przerwany!", 0, 0, 0},
      {"status G", {"G", 0, 0, 0, 40, 1}, " Punkt pominięty", 0, 0, 0},
      {"status _", {"_", 0, 0, 0, 40, 1}, " Punkt pominięty", 0, 0, 0},
      {"status H", {"H", 0, 0, 0, 40, 1}, "Błędny czas odczytu.", 0, 0, 0},
      {"status *", {"*", 0, 0, 0, 40, 1}, "Błędny czas odczytu.", 0, 0, 0},
      // End rows.
      {"end, on time", {"", 1, 1, 0, 0, 1}, "KONIEC ", 0, 0, 0},
      {"end, late", {"", 1, 1, 4, 0, 1}, "KONIEC Późn. o: 4min", 0, 0, 0},
      {"end, early", {"", 1, 1, -6, 0, 1}, "KONIEC Wcześn. o: 6min", 0, 0, 0},
      {"end, ended early", {"12", 1, 1, 0, 0, 1}, "KONIEC  KONIEC WCZEŚNIEJ O: 12 min", 0, 0, 0},
      // Round rows.
      {"round correct", {"OK", 1, 0, 0, 0, 1}, "Obch.: ZGODNY. ", 1, 1, 0},
      {"round late outside its range", {"OK", -3, 0, 5, 0, 1},
       "Obch. START PÓŹNIEJ O: 5 min. PO ZAKRESIE", 1, 1, 1},
      {"round late, slot with a range", {"OK", 2, 0, 5, 0, 3}, "Obch.: ZGODNY.  PRZED ZAKRESEM", 1, 1, 0},
      {"round late, own schedule", {"OK", 2, 0, 5, 0, 17},
       "Obch.  Później o: 5 min. PRZED ZAKRESEM", 1, 1, 1},
      {"round early", {"OK", 4, 0, -2, 0, 20}, "Obch.  Wcześniej o: 2 min. POZA ZAKRESEM", 1, 1, 1},
      {"round with errors", {"3", 1, 0, 0, 0, 1}, "Obch. Błędów: 3. ", 1, 0, 0},
      {"round with errors and late", {" 2 ", -1, 0, 7, 0, 1},
       "Obch. Błędów: 2. START PÓŹNIEJ O: 7 min.", 1, 0, 1},
      {"round interrupted", {"Y", 1, 0, 7, 0, 30}, "Obch.: przerwany!", 1, 0, 1},
  };
  for (const StatusCase& c : cases) {
    ScheduleCheckCounters counters;
    EXPECT_EQ(data::ScheduleCheckStatusText(c.row, &counters), U(c.text)) << c.label;
    EXPECT_EQ(counters.examinedRounds, c.examined) << c.label;
    EXPECT_EQ(counters.correctRounds, c.correct) << c.label;
    EXPECT_EQ(counters.scheduleErrors, c.errors) << c.label;
  }
}

// Rows as the checking procedures return them: the same columns from a
// select of literals, so the counters are tested apart from the procedures.
QString CheckRows() {
  const char* row =
      "select %1 as punkt, cast('n' as varchar(50)) as nazwa_punktu, cast('%2' as varchar(20)) "
      "as status, current_date as data_zdarzenia, current_time as czas_zdarzenia, %3 as "
      "nr_harmonogr, 1 as id_harmonogr, cast('h' as varchar(50)) as nazwa_harmonogr, %4 as "
      "czytnik_no, cast('%5' as varchar(30)) as czytnik_nazwa, 1 as nr_obchodu, cast('o' as "
      "varchar(30)) as nazwa_obchodu, cast(null as timestamp) as zakres_od, cast(null as "
      "timestamp) as zakres_do, cast(%6 as smallint) as wielokrotny, cast(%7 as smallint) as "
      "graniczny, %8 as spoznienie, 1 as nr_kolejny, 1 as poczatekid from rdb$database";
  const auto r = [row](int point, const char* status, int number, int device, const char* name,
                       int multiple, int boundary, int late) {
    return QString::fromLatin1(row).arg(point).arg(QLatin1String(status)).arg(number).arg(device)
        .arg(QLatin1String(name)).arg(multiple).arg(boundary).arg(late);
  };
  return r(30, "", 1, 12, "R12", 0, 0, 0) + " union all " + r(0, "OK", 1, 12, "R12", 0, 1, 0) +
         " union all " + r(0, "OK", 1, 12, "R12", 0, -1, 4) + " union all " +
         r(0, "2", 20, 7, "-", 0, 1, 3) + " union all " + r(0, "", 1, 77, "R77", 1, 1, 0);
}

TEST_F(ScheduleCheckTest, EveryRowCountsOnceHoweverOftenItIsShown) {
  AddGroup(7, "Obiekt", 0, {12});
  auto& check = module().procHarmon;
  check.SetSql(CheckRows());
  module().scheduleCheck.scheduleErrors = 99;  // left from an earlier check
  check.Open();
  ASSERT_EQ(check.RecordCount(), 5);
  const auto counted = [this] {
    const auto& c = module().scheduleCheck;
    return std::make_tuple(c.examinedRounds, c.correctRounds, c.scheduleErrors);
  };
  EXPECT_EQ(counted(), std::make_tuple(3, 2, 2));

  // A grid repainting, and the report engine walking the rows, add nothing.
  auto& grid = module().srcProcHarmon;
  const int status = grid.ColumnOfField("STATUS_CALC");
  ASSERT_GE(status, 0);
  for (int paint = 0; paint < 20; ++paint)
    for (int r = 0; r < grid.rowCount(); ++r) (void)grid.data(grid.index(r, status));
  for (check.First(); !check.Eof(); check.Next()) (void)check.FieldValue("STATUS_CALC");
  check.Last();
  EXPECT_EQ(counted(), std::make_tuple(3, 2, 2));

  // Opening again counts the new result from 0.
  check.Reopen();
  EXPECT_EQ(counted(), std::make_tuple(3, 2, 2));

  check.First();
  EXPECT_EQ(check.FieldByName("GRUPA_CALC").AsString(), "Obiekt");
  EXPECT_EQ(check.FieldByName("CZYTNIK_CALC").AsString(), "12");
  EXPECT_EQ(check.FieldByName("WIELOKROTNY_CALC").AsString(), "*");
  check.SetCurrentRow(3);  // a group row: the device column holds the group
  EXPECT_EQ(check.FieldByName("GRUPA_CALC").AsString(), "Obiekt");
  EXPECT_EQ(check.FieldByName("CZYTNIK_CALC").AsString(), "-");
  check.SetCurrentRow(4);  // a device in no group
  EXPECT_EQ(check.FieldByName("GRUPA_CALC").AsString(), "");
  EXPECT_EQ(check.FieldByName("WIELOKROTNY_CALC").AsString(), "");
}

}  // namespace
