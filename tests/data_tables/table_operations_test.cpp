// The table operations against a real database.
#include "data/db_tormic.h"

#include <gtest/gtest.h>

#include "data/current_group.h"
#include "data/dm.h"
#include "platform/db/db_error.h"
#include "platform/text/cp1250.h"
#include "support/data_module_fixture.h"

using platform::db::DbError;
using testsupport::DataModuleTest;

namespace {

class TableOperationsTest : public DataModuleTest {
 protected:
  int Count(const QByteArray& where) { return db().Value("select count(*) from " + where).toInt(); }
};

data::EventRecord Event(int code, const QString& text, int device = 12) {
  data::EventRecord e;
  e.indicator = 0;
  e.pointCode = code;
  e.mark = 1;
  e.text = text;
  e.date = QDate(2024, 6, 1);
  e.time = QTime(13, 45);
  e.device = device;
  return e;
}

TEST_F(TableOperationsTest, EventsAreInsertedWithTheirTextCutAndCommittedByTheReadOut) {
  const QString longText = QString::fromUtf8("Wejście główne: ") + QString(29, 'x');  // 45 characters
  ASSERT_EQ(longText.size(), 45);
  EXPECT_TRUE(data::InsertEvent(Event(25, longText)));
  EXPECT_EQ(Count("karta"), 0);  // pending until the read-out commits
  module().trDORNIK.CommitRetaining();
  const auto rows = db().Select("select k_nazwa, k_wskaznik, k_kodkarty, k_crcznacznika, "
                                "k_datazdarzenia, k_czaszdarzenia, k_czytnik, k_import from karta");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].value(0).toByteArray(), platform::text::ToCp1250(longText.left(30)));
  EXPECT_EQ(rows[0].value(1).toInt(), 0);
  EXPECT_EQ(rows[0].value(2).toInt(), 25);
  EXPECT_EQ(rows[0].value(3).toInt(), 1);
  EXPECT_EQ(rows[0].value(4).toDate(), QDate(2024, 6, 1));
  EXPECT_EQ(rows[0].value(5).toTime(), QTime(13, 45));
  EXPECT_EQ(rows[0].value(6).toInt(), 12);
  EXPECT_EQ(rows[0].value(7).toInt(), 0);
}

TEST_F(TableOperationsTest, AFailedEventInsertIsCountedAndTheNextOneGoesIn) {
  db().Exec("alter table karta add constraint karta_code_check check (k_kodkarty >= 0)");
  EXPECT_FALSE(data::InsertEvent(Event(-5, "bad")));
  EXPECT_FALSE(data::InsertEvent(Event(-6, "bad too")));
  EXPECT_TRUE(data::InsertEvent(Event(30, "good")));
  module().trDORNIK.CommitRetaining();
  EXPECT_EQ(data::InsertEventFailures().count, 2);
  EXPECT_TRUE(data::InsertEventFailures().firstError.contains("KARTA_CODE_CHECK"))
      << data::InsertEventFailures().firstError.toStdString();
  EXPECT_EQ(Count("karta"), 1);
  data::ResetInsertEventFailures();
  EXPECT_EQ(data::InsertEventFailures().count, 0);
}

TEST_F(TableOperationsTest, BufferedEventsWaitInTheInMemoryTable) {
  data::BufferEvent(Event(25, QString(40, 'y'), 40));
  data::BufferEvent(Event(26, "second", 40));
  auto& cds = module().cds;
  ASSERT_EQ(cds.RecordCount(), 2);
  cds.First();
  EXPECT_EQ(cds.FieldByName("K_NAZWA").AsString(), QString(30, 'y'));
  EXPECT_EQ(cds.FieldByName("K_DATAZDARZENIA").AsDate(), QDate(2024, 6, 1));
  EXPECT_EQ(cds.FieldByName("K_CZASZDARZENIA").AsTime(), QTime(13, 45));
  EXPECT_EQ(cds.FieldByName("K_CZYTNIK").AsInteger(), 40);
  EXPECT_EQ(Count("karta"), 0);
}

TEST_F(TableOperationsTest, ConfigurationEntriesAreEscapedAndGetTheirArea) {
  AddGroup(7, "A", 0);
  data::SetCurrentGroup(7);
  EXPECT_TRUE(data::SetConfigValue(QStringLiteral("10S0\r12"), 51, 7));
  auto stored = db().Select("select kon_pole, kon_wartosc, kon_ktorek, kon_grupa from konfiguracja");
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored[0].value(0).toInt(), 50);
  EXPECT_EQ(stored[0].value(1).toByteArray(), "10S0\\x0D12");
  EXPECT_EQ(stored[0].value(2).toByteArray(), "SYS");
  EXPECT_EQ(data::GetConfigValue(51, 7), "10S0\\x0D12");  // read back still escaped

  EXPECT_TRUE(data::SetConfigValue("10S1", 51, 0));  // 0: the current group
  EXPECT_EQ(Count("konfiguracja"), 1);
  EXPECT_EQ(data::GetConfigValue(51, 0), "10S1");

  const struct {
    int entry;
    const char* area;
  } areas[] = {{1, "K1"}, {50, "K1"}, {60, "SYS"}, {61, "K2"}, {80, "K2"}};
  for (const auto& a : areas) {
    data::SetConfigValue("v", a.entry, 7);
    EXPECT_EQ(db().Value("select kon_ktorek from konfiguracja where kon_pole = :P0 and kon_grupa = 7",
                         {a.entry - 1})
                  .toByteArray(),
              a.area)
        << a.entry;
  }
  EXPECT_EQ(data::GetConfigValue(62, 7), "");
  EXPECT_EQ(data::GetConfigValue(51, 8), "");
}

TEST_F(TableOperationsTest, MoveReplacesTheTargetsEntriesAndCopyKeepsTheSource) {
  for (int entry : {1, 2, 3}) data::SetConfigValue(QStringLiteral("new%1").arg(entry), entry, -1);
  for (int entry : {1, 5}) data::SetConfigValue(QStringLiteral("old%1").arg(entry), entry, 7);
  data::MoveConfigToGroup(-1, 7);
  EXPECT_EQ(Count("konfiguracja where kon_grupa = -1"), 0);
  EXPECT_EQ(Count("konfiguracja where kon_grupa = 7"), 3);
  EXPECT_EQ(data::GetConfigValue(1, 7), "new1");
  EXPECT_EQ(data::GetConfigValue(5, 7), "");

  data::CopyConfigToGroup(7, 8);
  EXPECT_EQ(Count("konfiguracja where kon_grupa = 7"), 3);
  EXPECT_EQ(Count("konfiguracja where kon_grupa = 8"), 3);
  EXPECT_EQ(data::GetConfigValue(3, 8), "new3");
  EXPECT_EQ(db().Value("select kon_ktorek from konfiguracja where kon_grupa = 8 and kon_pole = 2")
                .toByteArray(),
            "K1");
}

TEST_F(TableOperationsTest, AFailingMoveChangesNeitherGroup) {
  data::SetConfigValue("staged", 1, -1);
  data::SetConfigValue("kept", 1, 9);
  // The server refuses to move rows into group 9.
  db().Exec("create exception e_no_move 'no move'");
  db().Exec("create trigger konfiguracja_no_move for konfiguracja before update as begin "
            "if (new.kon_grupa = 9) then exception e_no_move; end");
  EXPECT_THROW(data::MoveConfigToGroup(-1, 9), DbError);
  EXPECT_EQ(data::GetConfigValue(1, 9), "kept");
  EXPECT_EQ(data::GetConfigValue(1, -1), "staged");
}

TEST_F(TableOperationsTest, PointStatusesAndDescriptionsAreCopied) {
  db().Exec("insert into status_punktu (sp_status, sp_punkt, sp_grupa, sp_maxczas) values (2, 25, -2, 60)");
  db().Exec("insert into status_punktu (sp_status, sp_punkt, sp_grupa, sp_maxczas) values (1, 26, -2, 0)");
  data::CopyPointStatuses(-2, 7);
  EXPECT_EQ(Count("status_punktu where sp_grupa = 7"), 2);
  EXPECT_EQ(Count("status_punktu where sp_grupa = -2"), 2);
  EXPECT_EQ(db().Value("select sp_maxczas from status_punktu where sp_grupa = 7 and sp_punkt = 25").toInt(), 60);

  AddPoint(7, 1, 21, QString::fromUtf8("Brama"), "O", 3);
  AddPoint(7, 1, 22, QString::fromUtf8("Wyjście"), "W", 90);
  AddPoint(8, 1, 23, "Other", "");
  data::CopyPointDescriptions(1, 999, 7, 7);
  EXPECT_EQ(Count("info where i_wersja = 1 and i_grupa = 7"), 2);
  EXPECT_EQ(Count("info where i_wersja = 999 and i_grupa = 7"), 2);
  const auto copy = db().Select("select i_nazwakarty, i_obchodowy, i_harmonogram from info "
                                "where i_wersja = 999 and i_kodkarty = 21");
  ASSERT_EQ(copy.size(), 1);
  EXPECT_EQ(copy[0].value(0).toByteArray(), "Brama");
  EXPECT_EQ(copy[0].value(1).toByteArray(), "T");
  EXPECT_EQ(copy[0].value(2).toInt(), 3);
  data::CopyPointDescriptions(1, 1, 7, 7);  // onto itself: nothing
  EXPECT_EQ(Count("info where i_grupa = 7"), 4);
  data::CopyPointDescriptions(1, 1, 7, -2);
  EXPECT_EQ(Count("info where i_grupa = -2 and i_wersja = 1"), 2);
}

TEST_F(TableOperationsTest, ReadPositions) {
  AddGroup(7, "A", 0, {12});
  EXPECT_EQ(data::ReaderAddress(12), 0);  // never stored
  data::SetReaderAddress(12, 4711);
  EXPECT_EQ(data::ReaderAddress(12), 4711);
  EXPECT_EQ(data::ReaderAddress(13), 0);  // in no group
  data::SetReaderAddress(13, 5);          // changes nothing
  EXPECT_EQ(Count("grupa_szcz"), 1);
}

TEST_F(TableOperationsTest, GroupsAndPointNames) {
  AddGroup(7, QString::fromUtf8("Magazyn północ"), 0);
  EXPECT_TRUE(data::GroupExists(7));
  EXPECT_FALSE(data::GroupExists(8));
  EXPECT_EQ(data::GroupName(7), QString::fromUtf8("Magazyn północ"));
  EXPECT_EQ(data::GroupName(8), "");

  AddPoint(2, 0, 5, "Start obchodu");  // system event texts of group type 2
  AddPoint(4, 0, 5, "Other type");
  AddPoint(7, 999, 25, "Brama");
  AddPoint(7, 1, 26, "Stored only");
  data::SetCurrentGroup(7);
  EXPECT_EQ(data::PointName(5), "Start obchodu");
  EXPECT_EQ(data::PointName(25), "Brama");
  EXPECT_EQ(data::PointName(26), "");  // not in the working copy
  EXPECT_EQ(data::PointName(99), "");
}

TEST_F(TableOperationsTest, PointDescriptionsAreInsertedAndCommitted) {
  data::InsertPointDescription(30, 1, 7, QString::fromUtf8("Żuraw"), "00000A1B2C3D4E", "N", "N",
                               "T", "N", "N", "N", 4);
  const auto rows = db().Select("select i_kodkarty, i_nazwakarty, i_llas, i_obchodowy, "
                                "i_harmonogram, i_wersja, i_grupa from info");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].value(1).toByteArray(), platform::text::ToCp1250(QString::fromUtf8("Żuraw")));
  EXPECT_EQ(rows[0].value(2).toByteArray(), "00000A1B2C3D4E");
  EXPECT_EQ(rows[0].value(3).toByteArray(), "T");
  EXPECT_EQ(rows[0].value(4).toInt(), 4);
  EXPECT_EQ(rows[0].value(5).toInt(), 1);
  EXPECT_EQ(rows[0].value(6).toInt(), 7);
}

}  // namespace
