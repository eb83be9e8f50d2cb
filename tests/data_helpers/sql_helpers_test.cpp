// The shared SQL routines against a real database.
#include "data/sql_helpers.h"

#include <gtest/gtest.h>

#include "data/current_group.h"
#include "data/dm.h"
#include "platform/db/db_error.h"
#include "support/data_module_fixture.h"

using platform::db::DbError;
using testsupport::DataModuleTest;

namespace {

// Adds nothing to DataModuleTest; each test reaches the data module through module(), reads or
// writes rows directly through db(), and seeds groups with AddGroup.
class SqlHelpersTest : public DataModuleTest {};

TEST_F(SqlHelpersTest, SelectValueGivesTheFirstColumnOrTheDefault) {
  // The name has non-ASCII letters, so the comparison below also checks that the value comes back
  // as the same Unicode text.
  AddGroup(7, QString::fromUtf8("Łódź"), 3);
  // Two columns are selected but only the first, g_nazwa, is expected back; the single value 7
  // binds to :P0.
  EXPECT_EQ(data::SelectValue("select g_nazwa, g_tryb from grupa where grupa_id = :P0", {7}),
            QString::fromUtf8("Łódź"));
  // No row has id 8, so the fourth argument comes back unchanged, surrounding blanks included; the
  // third argument is passed as nullptr.
  EXPECT_EQ(data::SelectValue("select g_nazwa from grupa where grupa_id = :P0", {8}, nullptr,
                              " brak "),
            " brak ");
  // Here a row is found, so the default "x" is not used even though g_opis gives no text; the
  // expected result is the empty string.
  EXPECT_EQ(data::SelectValue("select g_opis from grupa where grupa_id = :P0", {7}, nullptr, "x"),
            "");
  // An unknown column makes the statement fail, and the failure reaches the caller as DbError
  // rather than as the default.
  EXPECT_THROW(data::SelectValue("select nothing from grupa"), DbError);
  // After the failure the helper's qPom is closed again and still bound to its own IBTranPom, so
  // the next call does not start from a half-open query.
  EXPECT_FALSE(module().qPom.Active());
  EXPECT_EQ(module().qPom.Transaction(), &module().IBTranPom);
  module().dbDORNIK.Disconnect();
  // With the connection down, the call is expected to give an empty string: no exception, and not
  // the default "x" either.
  EXPECT_EQ(data::SelectValue("select g_nazwa from grupa", {}, nullptr, "x"), "");
}

TEST_F(SqlHelpersTest, BindingIgnoresExtraValuesAndLeavesMissingOnesNull) {
  AddGroup(7, "A", 3);
  // Three values for one placeholder: only the first binds, and g_tryb 3 comes back as the text
  // "3".
  EXPECT_EQ(data::SelectValue("select g_tryb from grupa where grupa_id = :P0", {7, "extra", 3.5}),
            "3");
  // :P1 gets no value, so it stays NULL and the or-branch is true for every row; the count is 1
  // because group 7 is the only row.
  EXPECT_EQ(data::SelectValue("select count(*) from grupa where grupa_id = :P0 or :P1 is null",
                              {99}),
            "1");
  // The two surplus values are ignored here too; one row is named "A", so the record exists.
  EXPECT_TRUE(data::RecordExists("select * from grupa where g_nazwa = :P0", {"A", 1, 2}));
  EXPECT_FALSE(data::RecordExists("select * from grupa where g_nazwa = :P0", {"B"}));
  // Parameters are taken by position whatever their names.
  EXPECT_EQ(data::SelectValue("select g_nazwa from grupa where g_tryb = :tryb and grupa_id = :id",
                              {3, 7}),
            "A");
}

TEST_F(SqlHelpersTest, ExecSqlCommitsInTheGivenTransactionAndPutsItsOwnBack) {
  AddGroup(7, "A", 0);
  // Committed at once: another connection sees it.
  data::ExecSql("update grupa set g_nazwa = :P0 where grupa_id = :P1", {"B", 7});
  // Still in the default call's own transaction, so reading "B" from outside shows that the call
  // committed it.
  EXPECT_EQ(db().Value("select g_nazwa from grupa where grupa_id = 7").toByteArray(), "B");

  // Without the commit flag, in a caller's transaction: pending until it commits.
  data::ExecSql("update grupa set g_nazwa = :P0 where grupa_id = :P1", {"C", 7},
                &module().trDORNIK, false);
  // The caller's trDORNIK was used and the commit flag was false; afterwards qExec is back on its
  // own IBTranExec, so a later call without a transaction does not run inside trDORNIK.
  EXPECT_EQ(module().qExec.Transaction(), &module().IBTranExec);
  // Still "B": the update waits uncommitted in trDORNIK.
  EXPECT_EQ(db().Value("select g_nazwa from grupa where grupa_id = 7").toByteArray(), "B");
  // CommitRetaining commits the pending update while keeping trDORNIK open for the datasets that
  // use it.
  module().trDORNIK.CommitRetaining();
  EXPECT_EQ(db().Value("select g_nazwa from grupa where grupa_id = 7").toByteArray(), "C");

  // Failing in the caller's transaction throws DbError, and the next check shows qExec gets its
  // own transaction back on this path as well.
  EXPECT_THROW(data::ExecSql("update no_table set x = 1", {}, &module().trDORNIK), DbError);
  EXPECT_EQ(module().qExec.Transaction(), &module().IBTranExec);
}

TEST_F(SqlHelpersTest, OpenQueryGivesAnOpenQueryOnTheSharedTransaction) {
  AddGroup(7, "A", 0);
  AddGroup(8, "B", 0);
  // Only ids above 7 match, so the query starts with the single row for group 8.
  auto query = data::OpenQuery("select grupa_id from grupa where grupa_id > :P0 order by 1", {7});
  ASSERT_TRUE(query->Active());
  // Unlike SelectValue and ExecSql, which run on qPom and qExec with their own transactions, the
  // returned query works on the shared trDORNIK.
  EXPECT_EQ(query->Transaction(), &module().trDORNIK);
  EXPECT_EQ(query->RecordCount(), 1);
  AddGroup(9, "C", 0);
  // Group 9 was added after opening; reopening reruns the statement with :P0 still 7, so both 8
  // and 9 are counted.
  data::ReopenQuery(*query);
  EXPECT_EQ(query->RecordCount(), 2);
  // New values are bound by position: 8 goes to :P0, the surplus 1 is ignored, and after the
  // reopen only 9 is left.
  data::SetQueryParams(*query, {8, 1});
  data::ReopenQuery(*query);
  EXPECT_EQ(query->RecordCount(), 1);
}

// The period runs from 2024-03-10 08:00 to 2024-03-12 16:30; both exact edge minutes count, one
// minute beyond does not, and 01:00 on the middle day is inside, so date and time are compared as
// one moment, not each on its own.
TEST_F(SqlHelpersTest, EventPeriodIncludesBothBounds) {
  const struct {
    const char *date, *time;
    bool inside;
  } events[] = {
      {"2024-03-09", "23:59", false}, {"2024-03-10", "07:59", false}, {"2024-03-10", "08:00", true},
      {"2024-03-10", "23:00", true},  {"2024-03-11", "01:00", true},  {"2024-03-12", "16:30", true},
      {"2024-03-12", "16:31", false}, {"2024-03-13", "00:00", false},
  };
  int id = 0;
  // Ids start at 1, so event i is stored as karta_id i + 1.
  for (const auto& e : events)
    db().Exec("insert into karta (karta_id, k_datazdarzenia, k_czaszdarzenia) values (:P0, :P1, :P2)",
              {++id, e.date, e.time});
  auto& q = module().tbRap;
  // EventPeriodCondition gives only a where-clause fragment; the four named parameters it uses are
  // set by the caller below.
  q.SetSql("select karta_id from karta where " + data::EventPeriodCondition() + " order by 1");
  q.SetParam("pDtOd", QDate(2024, 3, 10));
  q.SetParam("pCzasOd", QTime(8, 0));
  q.SetParam("pDtDo", QDate(2024, 3, 12));
  q.SetParam("pCzasDo", QTime(16, 30));
  q.Open();
  QList<int> expected, found;
  // For this table the expected ids are 3, 4, 5 and 6.
  for (int i = 0; i < int(std::size(events)); ++i)
    if (events[i].inside) expected << i + 1;
  for (q.First(); !q.Eof(); q.Next()) found << q.FieldAt(0).AsInteger();
  EXPECT_EQ(found, expected);
}

TEST_F(SqlHelpersTest, ImportedRecordsBecomeRowsOfTheCurrentGroup) {
  // Group 7 is the current group the copied row must end up in, whatever group the source row
  // names.
  AddGroup(7, "Adapter", 2);
  data::SetCurrentGroup(7);
  auto& target = module().tbWarunki;
  target.SetParam("w_grupa", 7);
  target.Open();

  Tdm::Dataset source;  // a record read from a data-packet file
  for (const char* f : {"WARUNKI_ID", "W_GRUPA", "W_DZIENOD", "W_TYPOBCHODU"})
    source.AddField(f, platform::dataset::FieldType::Integer);
  source.AddField("W_OBCHODY", platform::dataset::FieldType::Text, 200);
  source.Open();
  source.Append();
  source.FieldByName("WARUNKI_ID").SetValue(555);
  source.FieldByName("W_GRUPA").SetValue(3);
  source.FieldByName("W_DZIENOD").SetValue(33);
  source.FieldByName("W_TYPOBCHODU").SetValue(1);
  source.FieldByName("W_OBCHODY").SetValue("0A");
  source.Post();

  // The key field is named so that its value 555 is replaced with a new one; with this target the
  // final 0 leaves the other copied values as they are.
  const QVariant key = data::CopyImportedRecord(source, target, "WARUNKI_ID", 0);
  ASSERT_TRUE(key.isValid());
  EXPECT_NE(key.toInt(), 555);  // drawn from the generator
  module().trDORNIK.CommitRetaining();  // the importing window commits
  // W_GRUPA 3 from the source is replaced by the current group 7, while W_DZIENOD 33 is copied as
  // is.
  EXPECT_EQ(db().Value("select w_grupa from warunki where warunki_id = :P0", {key}).toInt(), 7);
  EXPECT_EQ(db().Value("select w_dzienod from warunki where warunki_id = :P0", {key}).toInt(), 33);
  // The target's calculated field is computed for the new row: W_TYPOBCHODU 1 shows as "WYBRANY".
  EXPECT_EQ(target.FieldByName("W_TYPOBCHODU_CALC").AsString(), "WYBRANY");

  // A record that cannot be stored is dropped quietly.
  source.Edit();
  // The source field is declared 200 long, so the source accepts 150 characters; storing them in
  // the table is what fails.
  source.FieldByName("W_OBCHODY").SetValue(QString(150, 'F'));  // longer than the column
  source.Post();
  // The failure is reported as an invalid QVariant, not as an exception.
  EXPECT_FALSE(data::CopyImportedRecord(source, target, "WARUNKI_ID", 0).isValid());
  // The failed insert is cancelled: the target is back in Browse with only the first copied row.
  EXPECT_EQ(target.State(), platform::dataset::DatasetState::Browse);
  EXPECT_EQ(target.RecordCount(), 1);
}

TEST_F(SqlHelpersTest, ImportedHourlyEntriesLinkToTheirSchedule) {
  AddGroup(7, "Obiekt", 0);
  data::SetCurrentGroup(7);
  auto& schedules = module().tbHarmonGdzinowe;
  schedules.SetParam("HG_grupa", 7);
  schedules.Open();
  Tdm::Dataset header;
  header.AddField("HG_NUMER", platform::dataset::FieldType::Integer);
  header.AddField("HG_NAZWA", platform::dataset::FieldType::Text, 100);
  header.Open();
  header.Append();
  header.FieldByName("HG_NUMER").SetValue(1);
  header.FieldByName("HG_NAZWA").SetValue("Noc");
  header.Post();
  // For this target the final argument 4 is stored as hg_numer in place of the header's own number
  // 1.
  const QVariant parent = data::CopyImportedRecord(header, schedules, "HARMON_GODZIN_ID", 4);
  ASSERT_TRUE(parent.isValid());
  module().trDORNIK.CommitRetaining();
  EXPECT_EQ(db().Value("select hg_numer from harmon_godzin where harmon_godzin_id = :P0", {parent}).toInt(), 4);
  // With 0 the header keeps its number 1; the count is exactly 1 because the first copy was
  // renumbered to 4.
  EXPECT_EQ(data::CopyImportedRecord(header, schedules, "HARMON_GODZIN_ID", 0).isValid(), true);
  module().trDORNIK.CommitRetaining();
  EXPECT_EQ(db().Value("select count(*) from harmon_godzin where hg_numer = 1 and hg_grupa = 7").toInt(), 1);

  auto& entries = module().tbHarmGodzPkty;
  entries.Open();
  Tdm::Dataset entry;
  entry.AddField("HGP_HARMONOGRAMID", platform::dataset::FieldType::Integer);
  entry.AddField("HGP_NUMERPUNKTU", platform::dataset::FieldType::Integer);
  entry.Open();
  entry.Append();
  // 9999 is no schedule id; the parent key passed as the last argument is expected to replace it
  // in HGP_HARMONOGRAMID.
  entry.FieldByName("HGP_HARMONOGRAMID").SetValue(9999);
  entry.FieldByName("HGP_NUMERPUNKTU").SetValue(25);
  entry.Post();
  ASSERT_TRUE(data::CopyImportedRecord(entry, entries, "HARMON_GODZIN_PKTY_ID", parent.toInt()).isValid());
  module().trDORNIK.CommitRetaining();
  EXPECT_EQ(db().Value("select hgp_harmonogramid from harmon_godzin_pkty where hgp_numerpunktu = 25").toInt(),
            parent.toInt());
}

}  // namespace
