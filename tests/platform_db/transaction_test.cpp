// Transactions: several per connection, read committed, nowait, retaining.
#include <gtest/gtest.h>

#include "platform/db/db_error.h"
#include "platform/db/script.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "support/db_fixture.h"

using platform::db::DbError;
using platform::db::RunScript;
using platform::db::Statement;
using platform::db::Transaction;
using testsupport::TestDatabase;

namespace {

// Every test starts from a fresh empty database holding table t with the single row (1, 10).
class TransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = std::make_unique<TestDatabase>(TestDatabase::Content::Empty);
    RunScript(db_->transaction(), "create table t (id integer, v integer);"
                                  "insert into t values (1, 10);");
  }
  // Runs its query inside the given transaction, so the count is what that transaction can see,
  // including its own uncommitted rows.
  int Count(Transaction& tr) {
    Statement s(tr);
    s.Prepare(QString("select count(*) from t"));
    s.Execute();
    s.Fetch();
    return s.row().value(0).toInt();
  }
  void Exec(Transaction& tr, const char* sql) {
    Statement s(tr);
    s.Prepare(QString(sql));
    s.Execute();
  }
  std::unique_ptr<TestDatabase> db_;
};

}  // namespace

TEST_F(TransactionTest, CommitRetainingKeepsTheTransactionUsable) {
  Transaction tr(db_->connection());
  Statement insert(tr);
  insert.Prepare(QString("insert into t (id) values (:P0)"));
  insert.Bind(0, 2);
  insert.Execute();
  // The rows are committed, but the transaction and the statement prepared in it stay usable. The
  // final Commit ends it, and a new transaction then sees 1 + 2 = 3 rows.
  tr.CommitRetaining();
  EXPECT_TRUE(tr.IsActive());
  insert.Bind(0, 3);
  insert.Execute();  // the prepared statement still works
  tr.Commit();
  EXPECT_FALSE(tr.IsActive());
  Transaction other(db_->connection());
  EXPECT_EQ(Count(other), 3);
}

TEST_F(TransactionTest, RollbackRetainingUndoesAndStaysActive) {
  Transaction tr(db_->connection());
  Exec(tr, "insert into t (id) values (2)");
  EXPECT_EQ(Count(tr), 2);
  // This undoes the insert but keeps the transaction active, so the count in the same transaction
  // drops from 2 back to 1.
  tr.RollbackRetaining();
  EXPECT_TRUE(tr.IsActive());
  EXPECT_EQ(Count(tr), 1);
  tr.Rollback();
  EXPECT_FALSE(tr.IsActive());
  // A transaction that has been rolled back cannot be committed; trying throws DbError.
  EXPECT_THROW(tr.Commit(), DbError);
}

TEST_F(TransactionTest, TwoTransactionsOfOneConnectionSeeEachOthersCommittedRows) {
  Transaction a(db_->connection());
  Transaction b(db_->connection());
  EXPECT_EQ(Count(b), 1);
  Exec(a, "insert into t (id) values (2)");
  EXPECT_EQ(Count(b), 1);  // not yet committed
  a.CommitRetaining();
  EXPECT_EQ(Count(b), 2);  // read committed: b sees it while still active
  // b deletes row 1 and commits. a is still active after CommitRetaining, and then sees only row
  // 2, so its count is 1.
  Exec(b, "delete from t where id = 1");
  b.Commit();
  EXPECT_EQ(Count(a), 1);
}

TEST_F(TransactionTest, NowaitConflictFailsAtOnceWithTheServersText) {
  Transaction a(db_->connection());
  Transaction b(db_->connection());
  // a now holds an uncommitted update of row 1, so b's update of the same row fails at once
  // instead of waiting for a.
  Exec(a, "update t set v = 11 where id = 1");
  try {
    Exec(b, "update t set v = 12 where id = 1");
    FAIL() << "the second update did not conflict";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.IsConflict()) << e.gdsCode();
    EXPECT_TRUE(e.message().contains("deadlock") || e.message().contains("conflict"))
        << e.message().toStdString();
  }
  a.Commit();
  Exec(b, "update t set v = 12 where id = 1");  // a is gone: no conflict now
  b.Commit();
}

TEST_F(TransactionTest, ClosingTheConnectionEndsItsTransactionsAndStatements) {
  Transaction tr(db_->connection());
  Statement s(tr);
  s.Prepare(QString("select id from t"));
  Exec(tr, "insert into t (id) values (2)");
  // Closing ends every transaction and unprepares every statement of the connection. After
  // reopening with the same params, only the seed row is left.
  db_->connection().Close();
  EXPECT_FALSE(tr.IsActive());
  EXPECT_FALSE(s.IsPrepared());
  EXPECT_THROW(s.Execute(), DbError);
  db_->connection().Open(db_->params());
  Transaction again(db_->connection());
  EXPECT_EQ(Count(again), 1);  // the uncommitted insert was rolled back
}
