// The version of the data module's database, its text, and the upgrade on
// the data module's connection.
#include <gtest/gtest.h>

#include "data/dm.h"
#include "data/schema_upgrade.h"
#include "data_upgrade/version1_database.h"
#include "support/data_module_fixture.h"

using testsupport::DataModuleTest;

namespace {

struct VersionCase {
  const char* name;
  const char* change;  // SQL run on a new database before the version is read
  int code;
  int number;
};

class ReadVersion : public DataModuleTest, public ::testing::WithParamInterface<VersionCase> {};

}  // namespace

TEST_P(ReadVersion, CodeAndNumber) {
  const VersionCase& c = GetParam();
  if (*c.change) db().Exec(c.change);
  int number = -5;
  EXPECT_EQ(data::ReadDatabaseVersion(number), c.code);
  EXPECT_EQ(number, c.number);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, ReadVersion,
    ::testing::Values(VersionCase{"current", "", data::kVersionCurrent, 2},
                      VersionCase{"version1", "update wersja set numer = 1", data::kVersionUpgradable, 1},
                      VersionCase{"newer", "update wersja set numer = 3", data::kVersionOther, 3},
                      VersionCase{"no_number", "update wersja set numer = null", data::kVersionOther, 0},
                      VersionCase{"no_row", "delete from wersja", data::kVersionOther, 0},
                      VersionCase{"no_table", "drop table wersja", data::kVersionOther, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DatabaseVersionText, NumbersOneAndTwoHaveTheirNames) {
  EXPECT_EQ(data::DatabaseVersionText(1, "(x)"), "2.01");
  EXPECT_EQ(data::DatabaseVersionText(2, "(x)"), "2.1");
  EXPECT_EQ(data::DatabaseVersionText(0, "(x)"), "(x)");
  EXPECT_EQ(data::DatabaseVersionText(3, "(x)"), "(x)");
}

TEST(UpgradeDataModule, UpgradesAndLeavesTheModuleConnected) {
  auto db = upgrade_test::Version1Database();
  db->Close();
  Tdm module;
  module.dbDORNIK.SetDatabaseName(db->path());
  module.dbDORNIK.Params() = {QStringLiteral("user_name=SYSDBA"),
                              QStringLiteral("password=") + testsupport::TestPassword(),
                              QStringLiteral("lc_ctype=WIN1250")};
  module.dbDORNIK.Connect();
  module.tbCONFIG.Open();
  int number = 0;
  ASSERT_EQ(data::ReadDatabaseVersion(number), data::kVersionUpgradable);

  const data::UpgradeResult result = data::UpgradeDataModuleDatabase();
  ASSERT_TRUE(result.ok()) << result.error.toStdString();
  EXPECT_TRUE(module.dbDORNIK.Connected());
  EXPECT_TRUE(module.tbCONFIG.Active());
  EXPECT_EQ(data::ReadDatabaseVersion(number), data::kVersionCurrent);
  EXPECT_EQ(number, 2);
}
