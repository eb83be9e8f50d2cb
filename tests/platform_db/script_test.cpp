// The script runner: splitting, commits, and the first failing statement.
#include <gtest/gtest.h>

#include "platform/db/db_error.h"
#include "platform/db/script.h"
#include "support/db_fixture.h"

using platform::db::DbError;
using platform::db::RunScript;
using platform::db::SplitScript;
using testsupport::TestDatabase;

// Comments and semicolons inside quotes or comments do not split statements. SET SQL DIALECT and
// SET TERM lines produce no statement. Terminators are stripped. A statement's line is where it
// starts, so 2 follows the leading comment and 6 is the procedure. The blank last line adds
// nothing, which leaves four statements.
TEST(SplitScript, TerminatorsCommentsAndQuotedText) {
  const QByteArray script =
      "-- leading comment; with a semicolon\n"
      "create table a (x varchar(10));\n"
      "insert into a values ('x;y');  /* ; inside a comment */\n"
      "SET SQL DIALECT 3;\n"
      "set term ^ ;\n"
      "create procedure p as begin insert into a values (';'); end^\n"
      "set term ; ^\n"
      "insert into a values ('it''s');\n"
      "  \n";
  const auto statements = SplitScript(script);
  ASSERT_EQ(statements.size(), 4);
  EXPECT_EQ(statements[0].text, QByteArray("create table a (x varchar(10))"));
  EXPECT_EQ(statements[0].line, 2);
  EXPECT_EQ(statements[1].text, QByteArray("insert into a values ('x;y')"));
  EXPECT_EQ(statements[2].text,
            QByteArray("create procedure p as begin insert into a values (';'); end"));
  EXPECT_EQ(statements[2].line, 6);
  EXPECT_EQ(statements[3].text, QByteArray("insert into a values ('it''s')"));
}

TEST(RunScript, DefinitionsAndDataInOneScript) {
  TestDatabase db(TestDatabase::Content::Empty);
  const int count = RunScript(db.transaction(),
                              "create table a (x integer);\n"
                              "insert into a values (1);\n"
                              "create index a_x on a (x);\n"
                              "insert into a values (2);\n"
                              "commit;\n");
  // The count of 5 includes the commit line as well as the four statements before it.
  EXPECT_EQ(count, 5);
  db.Close();
  db.Reopen();
  // Both inserts survive closing and reopening the database.
  EXPECT_EQ(db.Value("select count(*) from a").toInt(), 2);
}

// The error carries the failing statement's text and a location made of the script name and its
// starting line.
TEST(RunScript, StopsAtTheFirstFailingStatementAndKeepsWhatRanBefore) {
  TestDatabase db(TestDatabase::Content::Empty);
  try {
    RunScript(db.transaction(),
              "create table a (x integer);\n"
              "insert into a values (1);\n"
              "insert into missing_table values (2);\n"
              "create table b (y integer);\n",
              "upgrade.sql");
    FAIL() << "the script ran past a failing statement";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.message().contains("MISSING_TABLE")) << e.message().toStdString();
    EXPECT_EQ(e.statement(), QByteArray("insert into missing_table values (2)"));
    EXPECT_EQ(e.location(), QString("upgrade.sql, line 3"));
  }
  db.Close();
  db.Reopen();
  // The first insert is kept after a reopen, while table b, which came after the failure, never
  // exists.
  EXPECT_EQ(db.Value("select count(*) from a").toInt(), 1);
  EXPECT_EQ(db.Value("select count(*) from rdb$relations where rdb$relation_name = 'B'").toInt(),
            0);
}

// Re-creating table a throws, yet the transaction stays active and the earlier insert remains, so
// one more insert brings the count to 2.
TEST(RunScript, FailingDefinitionLeavesNothingOfItself) {
  TestDatabase db(TestDatabase::Content::Empty);
  EXPECT_THROW(RunScript(db.transaction(),
                         "create table a (x integer);\n"
                         "insert into a values (1);\n"
                         "create table a (y integer);\n"),
               DbError);
  EXPECT_TRUE(db.transaction().IsActive());
  db.Exec("insert into a values (2)");
  EXPECT_EQ(db.Value("select count(*) from a").toInt(), 2);
}
