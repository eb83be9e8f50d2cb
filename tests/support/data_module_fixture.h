#pragma once
// A data module connected to a fresh schema database, for the tests of the
// data module, the SQL helpers, the table operations and the current group.
//
//   TEST_F(DataModuleTest, Something) {
//     db().Exec("insert into grupa (grupa_id, g_nazwa, g_tryb) values (7, 'A', 0)");
//     data::SetCurrentGroup(7);
//     dm->tbGRUPYCZ.Open();
//   }
//
// Rows written through db() are committed, so the module sees them. The
// program-wide state the module reads (current group, installed group UI,
// language, display formats) starts from its defaults in every test.

#include <gtest/gtest.h>

#include <QVariant>
#include <memory>

#include "data/dm.h"
#include "support/db_fixture.h"

namespace testsupport {

// A fresh schema database (seed rows, no groups) at path, unless a file is
// there already: the database a program folder's default settings name.
void PlaceSchemaDatabase(const QString& path);

class DataModuleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TestDatabase& db() { return *db_; }
  Tdm& module() { return *dm_; }

  // Adds a group and, for each device number, a member row.
  void AddGroup(int id, const QString& name, int mode, const QList<int>& devices = {});
  // Adds a point description.
  void AddPoint(int group, int version, int code, const QString& name,
                const QString& flags = QString(), int harmonogram = 0);

 private:
  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<Tdm> dm_;
};

}  // namespace testsupport
