// Work tables of the checking procedures are private to each connection.
#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "support/db_fixture.h"

using platform::db::Connection;
using platform::db::Statement;
using platform::db::Transaction;
using testsupport::DbTest;

namespace {

void Exec(Transaction& tr, const char* sql, const QVariantList& values = {}) {
  Statement s(tr);
  s.Prepare(QString(sql));
  s.BindList(values);
  s.Execute();
}

QList<int> Points(Transaction& tr) {
  Statement s(tr);
  s.Prepare(QString("select punkt from pomocnicza order by punkt"));
  s.Execute();
  QList<int> points;
  while (s.Fetch()) points << s.row().value(0).toInt();
  return points;
}

}  // namespace

TEST_F(DbTest, TwoConnectionsFillAScratchTableAtOnceAndSeeOnlyTheirOwnRows) {
  Connection first, second;
  first.Open(db().params());
  second.Open(db().params());
  Transaction a(first), b(second);
  for (int i = 0; i < 3; ++i) {  // interleaved, as two workstations checking at once
    Exec(a, "insert into pomocnicza (punkt, ile_razy) values (:P0, 1)", {100 + i});
    Exec(b, "insert into pomocnicza (punkt, ile_razy) values (:P0, 1)", {200 + i});
  }
  a.Commit();
  b.Commit();
  EXPECT_EQ(Points(a), (QList<int>{100, 101, 102}));
  EXPECT_EQ(Points(b), (QList<int>{200, 201, 202}));
  a.Commit();
  b.Commit();

  // Rows last until the connection ends.
  first.Close();
  first.Open(db().params());
  Transaction again(first);
  EXPECT_TRUE(Points(again).isEmpty());
  EXPECT_EQ(Points(b).size(), 3);
}
