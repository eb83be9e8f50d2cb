// The upgrade of a version-1 database: the schema it leaves is that of a new
// database, the data are migrated once, a broken upgrade completes when it
// runs again, and other attachments keep it from starting.
#include <gtest/gtest.h>

#include <QSet>

#include "data/schema_upgrade.h"
#include "data_upgrade/version1_database.h"
#include "platform/db/connection.h"

using testsupport::TestDatabase;
using upgrade_test::DescribeSchema;
using upgrade_test::Version1Database;

namespace {

// The lines of one description that the other lacks, for failure messages.
std::string Difference(const QStringList& a, const QStringList& b) {
  const QSet<QString> other(b.begin(), b.end());
  QStringList missing;
  for (const QString& line : a)
    if (!other.contains(line)) missing << line;
  return missing.join('\n').toStdString();
}

void ExpectSameSchema(TestDatabase& upgraded) {
  TestDatabase fresh;
  const QStringList want = DescribeSchema(fresh);
  const QStringList got = DescribeSchema(upgraded);
  EXPECT_TRUE(want == got) << "a new database has, the upgraded one lacks:\n"
                           << Difference(want, got) << "\nthe upgraded one has, a new one lacks:\n"
                           << Difference(got, want);
}

int Count(TestDatabase& db, const QByteArray& sql, const QVariantList& values = {}) {
  return db.Value(sql, values).toInt();
}

data::UpgradeResult Upgrade(TestDatabase& db) {
  if (db.transaction().IsActive()) db.transaction().Commit();
  return data::UpgradeSchema(db.connection());
}

}  // namespace

TEST(Upgrade, TheUpgradedDatabaseHasTheSchemaOfANewOne) {
  auto db = Version1Database();
  const data::UpgradeResult result = Upgrade(*db);
  ASSERT_TRUE(result.ok()) << result.error.toStdString();
  ExpectSameSchema(*db);
}

TEST(Upgrade, DataAreMigrated) {
  auto db = Version1Database();
  ASSERT_TRUE(Upgrade(*db).ok());

  const auto version = db->Select("select nazwa, numer from wersja");
  ASSERT_EQ(version.size(), 1);
  EXPECT_EQ(upgrade_test::Text(version[0].value(0)), "TORMIC");
  EXPECT_EQ(version[0].value(1).toInt(), 2);

  // Every group has its own copy of the one set of configuration entries.
  for (int group : {1, 2}) {
    EXPECT_EQ(Count(*db, "select count(*) from konfiguracja where kon_grupa = :P0", {group}), 3) << group;
    EXPECT_EQ(upgrade_test::Text(db->Value(
                  "select kon_wartosc from konfiguracja where kon_grupa = :P0 and kon_pole = 50", {group})),
              "10S0123456");
  }
  EXPECT_EQ(Count(*db, "select count(*) from konfiguracja where kon_grupa is null or kon_grupa < 0"), 0);

  // The system-event texts of version 1 serve the group types 1 to 4.
  for (int type : {1, 2, 3, 4}) {
    EXPECT_EQ(Count(*db, "select count(*) from info where i_wersja = 0 and i_grupa = :P0", {type}), 3) << type;
    EXPECT_EQ(upgrade_test::Text(db->Value(
                  "select i_nazwakarty from info where i_wersja = 0 and i_grupa = :P0 and i_kodkarty = 13", {type})),
              "Proba sabotazu");
  }
  EXPECT_EQ(Count(*db, "select count(*) from info where i_wersja = 0"), 12);

  // The new flags are set everywhere; the points are kept.
  EXPECT_EQ(Count(*db, "select count(*) from info where i_incydent is distinct from 'N' "
                       "or i_wypozyczeniowy is distinct from 'N'"), 0);
  EXPECT_EQ(Count(*db, "select count(*) from info where i_wersja = 1 and i_grupa = 1"), 3);
  EXPECT_EQ(Count(*db, "select count(*) from karta where k_import is distinct from 0"), 0);
  EXPECT_EQ(Count(*db, "select count(*) from karta"), 3);
  // Configuration values may be as long as version 2 allows.
  db->Exec("update konfiguracja set kon_wartosc = :P0 where kon_pole = 79", {QByteArray(400, 'x')});
  // The keys go on from the version-1 rows.
  db->Exec("insert into grupa (g_nazwa, g_tryb) values ('Nowa', 1)");
  EXPECT_EQ(Count(*db, "select grupa_id from grupa where g_nazwa = 'Nowa'"), 3);
}

TEST(Upgrade, AnUpgradeStoppedHalfWayCompletesWhenItRunsAgain) {
  auto db = Version1Database();
  // A view of the site's own on the work table keeps the upgrade from
  // making it a temporary table: the upgrade stops among the tables.
  db->Exec("create view v_pomocnicza as select punkt from pomocnicza");
  const data::UpgradeResult broken = Upgrade(*db);
  ASSERT_EQ(broken.status, data::UpgradeResult::Status::Failed);
  EXPECT_FALSE(broken.error.isEmpty());
  EXPECT_EQ(Count(*db, "select numer from wersja"), 1);
  // Half changed: the tables before the work table are in place.
  EXPECT_EQ(Count(*db, "select count(*) from rdb$relation_fields where rdb$relation_name = 'KARTA' "
                       "and rdb$field_name = 'K_IMPORT'"), 1);

  db->Exec("drop view v_pomocnicza");
  const data::UpgradeResult again = Upgrade(*db);
  ASSERT_TRUE(again.ok()) << again.error.toStdString();
  ExpectSameSchema(*db);
  EXPECT_EQ(Count(*db, "select numer from wersja"), 2);
  EXPECT_EQ(Count(*db, "select count(*) from info where i_wersja = 0"), 12);
}

TEST(Upgrade, AFailedMigrationLeavesNoRowAndRunsOnceWhenTheUpgradeRunsAgain) {
  auto db = Version1Database();
  // A rule of the site's own refuses new configuration rows: the migration
  // fails at its copies of the configuration.
  db->Exec("create exception exc_test_refused 'refused'");
  db->Exec("create trigger konfiguracja_test for konfiguracja active before insert position 0 "
           "as begin exception exc_test_refused; end");
  const data::UpgradeResult broken = Upgrade(*db);
  ASSERT_EQ(broken.status, data::UpgradeResult::Status::Failed);
  EXPECT_TRUE(broken.error.contains("refused")) << broken.error.toStdString();
  // Nothing of the migration stays: no copies, no version row.
  EXPECT_EQ(Count(*db, "select count(*) from info where i_wersja = 0"), 3);
  EXPECT_EQ(Count(*db, "select count(*) from konfiguracja where kon_grupa is null"), 3);
  EXPECT_EQ(Count(*db, "select numer from wersja"), 1);

  db->Exec("drop trigger konfiguracja_test");
  db->Exec("drop exception exc_test_refused");
  ASSERT_TRUE(Upgrade(*db).ok());
  EXPECT_EQ(Count(*db, "select count(*) from info where i_wersja = 0"), 12);
  EXPECT_EQ(Count(*db, "select count(*) from konfiguracja"), 6);
  ExpectSameSchema(*db);

  // Once the version row says 2, a further run adds no rows.
  ASSERT_TRUE(Upgrade(*db).ok());
  EXPECT_EQ(Count(*db, "select count(*) from info where i_wersja = 0"), 12);
  EXPECT_EQ(Count(*db, "select count(*) from konfiguracja"), 6);
}

TEST(Upgrade, OtherAttachmentsKeepTheUpgradeFromStarting) {
  auto db = Version1Database();
  const QStringList before = DescribeSchema(*db);
  platform::db::Connection other;
  other.Open(db->params());
  const data::UpgradeResult result = Upgrade(*db);
  EXPECT_EQ(result.status, data::UpgradeResult::Status::OtherConnections);
  EXPECT_EQ(result.otherConnections, 1);
  EXPECT_TRUE(DescribeSchema(*db) == before);
  EXPECT_EQ(Count(*db, "select numer from wersja"), 1);

  other.Close();
  EXPECT_TRUE(Upgrade(*db).ok());
}
