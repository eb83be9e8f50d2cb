/*
 * Sets up the Firebird client, creates a fresh database in a temporary folder and runs one
 * connection, transaction and statement end to end. A script creates and fills a table, and a
 * prepared insert binds one value of each column type by name. Every row is printed as hex rather
 * than checked.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include "platform/fbclient/firebird_setup.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/db/statement.h"
#include "platform/db/script.h"

using namespace platform::db;

TEST(Smoke, Basic) {
  QString err;
  // A false result stops the test here and prints the reason the setup gave.
  ASSERT_TRUE(platform::fbclient::SetUpFirebird(TORMIC_BIN_DIR, &err)) << err.toStdString();
  QTemporaryDir dir;
  Connection c;
  try {
    c.Create({dir.filePath("a.fdb"), "SYSDBA", "x"});
    Transaction t(c);
    RunScript(t, "create table t (a integer, b varchar(20), c date, d timestamp, e blob sub_type text, f numeric(18,2));\n"
                 "insert into t values (1, 'abc', '2024-01-02', '2024-01-02 10:11:12.5', 'blobtext', 12.34);");
    Statement s(t);
    s.Prepare(QString("insert into t (a,b,c,d,e,f) values (:A, :b, :c, :d, :E, :f)"));
    // Names match regardless of case: :A and :E in the SQL take the values bound as "a" and "e",
    // and "B" fills :b.
    s.Bind("a", 2); s.Bind("B", QByteArray("\x81\x83\x88\x90\x98\xa5")); s.Bind("c", QDate(2024,2,29)); s.Bind("d", QDateTime(QDate(2024,3,31), QTime(2,30)));
    s.Bind("e", QByteArray(100000, 'x')); s.Bind("f", 1.5);
    s.Execute();
    EXPECT_EQ(s.RowsAffected(), 1);
    s.Prepare(QString("select * from t order by a"));
    s.Execute();
    while (s.Fetch()) {
      for (auto& v : s.row().values()) printf("%s | ", v.toByteArray().left(40).toHex().constData());
      printf("\n");
    }
    t.Commit();
  } catch (const DbError& e) { FAIL() << e.message().toStdString(); }
}
