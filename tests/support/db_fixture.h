#pragma once
// Databases for tests: a fresh file per test, through the embedded engine.
//
//   TEST_F(DbTest, Something) {            // a schema database per test
//     db().Exec("insert into karta (k_kodkarty) values (:P0)", {21});
//     auto rows = db().Select("select karta_id from karta");
//     EXPECT_EQ(db().Value("select count(*) from karta").toInt(), 1);
//   }
//
// Or without the fixture class:
//   testsupport::TestDatabase db;                         // schema + seed rows
//   testsupport::TestDatabase empty(TestDatabase::Content::Empty);
//
// The schema database is created from the program's sql/ (as installed in
// the build's program folder, list sql/create.list, seed rows included; no
// user). Creating it runs a hundred definition statements, so the first
// test process of a build creates it once as a template beside the build
// (keyed by the scripts' contents) and every test copies that file.
//
// The engine allows one process per database file: each test (its own
// process) has its own file, in a QTemporaryDir removed with the object.
// Every call reports failures by throwing platform::db::DbError, which
// GoogleTest shows with its text.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

#include "platform/db/connection.h"
#include "platform/db/row.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace testsupport {

// The build's program folder (TORMIC_BIN_DIR: the environment of ctest, else
// the build's own) and its sql/ folder.
QString ProgramDir();
QString SqlDir();

// Points the Firebird client of this process at the program folder's
// configuration (the built udf/tbudf.so is allowed) and loads it. Call before
// the first database call; TestDatabase calls it itself. Throws DbError
// when the client cannot be set up.
void SetUpFirebirdForTest();

// The password tests attach with. The embedded engine checks none.
inline QString TestPassword() { return QStringLiteral("masterkey"); }

class TestDatabase {
 public:
  enum class Content {
    Empty,   // CREATE DATABASE only (WIN1250, dialect 3)
    Schema,  // every script of sql/create.list, seed rows included
  };

  explicit TestDatabase(Content content = Content::Schema);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // The database file and the folder it lives in (for files of the test).
  const QString& path() const { return path_; }
  QString folder() const { return dir_.path(); }
  platform::db::ConnectParams params() const;

  // The open connection and one transaction on it (started on first use).
  platform::db::Connection& connection() { return *connection_; }
  platform::db::Transaction& transaction() { return *transaction_; }

  // Runs one statement with positional values in transaction() and commits
  // it, retaining the transaction. Returns the rows affected.
  qint64 Exec(const QByteArray& sql, const QVariantList& values = {});
  // All rows of a select in transaction().
  QList<platform::db::Row> Select(const QByteArray& sql, const QVariantList& values = {});
  // First column of the first row; a null QVariant when there is no row.
  QVariant Value(const QByteArray& sql, const QVariantList& values = {});

  // Closes the connection (another Connection may then open the file), and
  // opens it again.
  void Close();
  void Reopen();

 private:
  QTemporaryDir dir_;
  QString path_;
  std::unique_ptr<platform::db::Connection> connection_;
  std::unique_ptr<platform::db::Transaction> transaction_;
};

// A test with a fresh schema database.
class DbTest : public ::testing::Test {
 protected:
  void SetUp() override { db_ = std::make_unique<TestDatabase>(); }
  void TearDown() override { db_.reset(); }
  TestDatabase& db() { return *db_; }

  std::unique_ptr<TestDatabase> db_;
};

}  // namespace testsupport
