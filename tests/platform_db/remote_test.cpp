// Connections through a Firebird server on the loopback interface.
#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/script.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "support/db_fixture.h"
#include "support/firebird_server.h"

using platform::db::Connection;
using platform::db::DbError;
using platform::db::IsLocalDatabaseName;
using platform::db::Statement;
using platform::db::Transaction;
using testsupport::FirebirdServer;

// A host prefix such as "server:" or "host/port:" makes a name remote, while a drive letter
// followed by a backslash still counts as local.
TEST(DatabaseName, LocalAndRemoteNames) {
  EXPECT_TRUE(IsLocalDatabaseName("/var/db/dornik.gdb"));
  EXPECT_TRUE(IsLocalDatabaseName("dornik.gdb"));
  EXPECT_TRUE(IsLocalDatabaseName("C:\\dane\\dornik.gdb"));
  EXPECT_FALSE(IsLocalDatabaseName("server:/var/db/dornik.gdb"));
  EXPECT_FALSE(IsLocalDatabaseName("127.0.0.1/3051:/var/db/dornik.gdb"));
}

class RemoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test is skipped rather than failed when no server can be run.
    if (!FirebirdServer::Available()) GTEST_SKIP() << "no Firebird server binary or not root";
    server_ = std::make_unique<FirebirdServer>();
    Connection c;
    // Each test gets its own server and a freshly created remote.fdb, so the tests can Open it.
    // This creating connection ends with SetUp.
    c.Create({server_->RemoteName("remote.fdb"), "SYSDBA", server_->password()});
  }
  std::unique_ptr<FirebirdServer> server_;
};

TEST_F(RemoteTest, RightPasswordConnectsAndRunsStatements) {
  Connection c;
  c.Open({server_->RemoteName("remote.fdb"), "SYSDBA", server_->password()});
  Transaction tr(c);
  platform::db::RunScript(tr, "create table t (x varchar(10));");
  Statement s(tr);
  s.Prepare(QString("insert into t values (:P0)"));
  s.Bind(0, QByteArray("\xB9\x9C\x81"));  // cp1250 letters and an undefined byte
  s.Execute();
  s.Prepare(QString("select x from t"));
  s.Execute();
  ASSERT_TRUE(s.Fetch());
  // The bound bytes must come back byte for byte through the server.
  EXPECT_EQ(s.row().value(0).toByteArray(), QByteArray("\xB9\x9C\x81"));
  tr.Commit();
}

// A rejected Open throws a DbError whose message names the password, and it leaves the connection
// closed.
TEST_F(RemoteTest, WrongPasswordFailsWithAClearError) {
  Connection c;
  try {
    c.Open({server_->RemoteName("remote.fdb"), "SYSDBA", server_->password() + "x"});
    FAIL() << "connected with a wrong password";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.message().contains("password")) << e.message().toStdString();
  }
  EXPECT_FALSE(c.IsOpen());
}
