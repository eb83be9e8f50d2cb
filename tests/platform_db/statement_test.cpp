// The db layer against a real database file (embedded engine).
#include <gtest/gtest.h>

#include <QDate>
#include <QSize>
#include <QDateTime>
#include <QTime>

#include "platform/db/db_error.h"
#include "platform/db/script.h"
#include "platform/db/sql_params.h"
#include "platform/db/statement.h"
#include "support/db_fixture.h"

using platform::db::DbError;
using platform::db::ParamStyle;
using platform::db::ParseParameters;
using platform::db::RunScript;
using platform::db::Statement;
using platform::db::Transaction;
using testsupport::TestDatabase;

namespace {

// Each test gets its own empty database, with table t created through the fixture's transaction
// before the test body runs; t has one column for each supported type.
class StatementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = std::make_unique<TestDatabase>(TestDatabase::Content::Empty);
    RunScript(db_->transaction(),
              "create table t (id integer, txt varchar(40), d date, tm time, ts timestamp,"
              " dbl double precision, num numeric(15,2), big bigint, note blob sub_type text);");
  }
  TestDatabase& db() { return *db_; }
  std::unique_ptr<TestDatabase> db_;
};

}  // namespace

// Each case gives the input SQL, the text sent to the server with every placeholder turned into ?,
// the distinct parameter names upper-cased in first-use order, and for each ? the index of its
// name.
TEST(ParseParameters, NamesPlaceholdersAndQuotedText) {
  struct Case {
    const char* sql;
    const char* text;
    QStringList names;
    QList<int> placeholders;
  };
  // In the second case :pDtOd and :PDTOD fold to one name, so three ? map to 0, 0, 1. In the
  // third, colons inside quotes and comments stay as text. In the fourth, a bare ? keeps its place
  // with an empty name, and a doubled quote does not end the literal.
  const Case cases[] = {
      {"select * from t where a = :P0 and b = :P1", "select * from t where a = ? and b = ?",
       {"P0", "P1"}, {0, 1}},
      {"where d > :pDtOd or (d = :PDTOD and t >= :pCzasOd)", "where d > ? or (d = ? and t >= ?)",
       {"PDTOD", "PCZASOD"}, {0, 0, 1}},
      {"select ':x', \":y\" from t -- :z\n where a = :a /* :b */",
       "select ':x', \":y\" from t -- :z\n where a = ? /* :b */", {"A"}, {0}},
      {"values ('it''s :no', ?, :n)", "values ('it''s :no', ?, ?)", {"", "N"}, {0, 1}},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseParameters(c.sql);
    EXPECT_EQ(parsed.text, QByteArray(c.text)) << c.sql;
    EXPECT_EQ(parsed.names, c.names) << c.sql;
    EXPECT_EQ(parsed.placeholders, c.placeholders) << c.sql;
  }
}

// Binding by name and reading back by index or by name both ignore case; note carries a
// 100000-byte blob.
TEST_F(StatementTest, ValuesOfEveryTypeRoundTripAsText) {
  Statement s(db().transaction());
  s.Prepare(QString("insert into t (id, txt, d, tm, ts, dbl, num, big, note)"
                    " values (:id, :txt, :d, :tm, :ts, :dbl, :num, :big, :note)"));
  const QByteArray longNote(100000, 'n');
  s.Bind("ID", 7);
  s.Bind("txt", QByteArray("abc"));
  s.Bind("d", QDate(2024, 2, 29));
  s.Bind("tm", QTime(23, 59, 58, 500));
  s.Bind("ts", QDateTime(QDate(2024, 3, 31), QTime(2, 30, 15), Qt::UTC));
  // 0.1 is later compared exactly, so the double must come back bit for bit, while numeric(15,2)
  // only has to be nearest-double equal.
  s.Bind("dbl", 0.1);
  s.Bind("num", 12.34);
  // This is above 2^32, so the bigint column must keep the full 64-bit value.
  s.Bind("big", qlonglong(9000000000LL));
  s.Bind("note", longNote);
  s.Execute();
  EXPECT_EQ(s.RowsAffected(), 1);

  const auto row = db().Select("select id, txt, d, tm, ts, dbl, num, big, note from t").first();
  EXPECT_EQ(row.value(0), QVariant(7));
  EXPECT_EQ(row.value("TXT").toByteArray(), QByteArray("abc"));
  EXPECT_EQ(row.value("d").toDate(), QDate(2024, 2, 29));
  EXPECT_EQ(row.value("tm").toTime(), QTime(23, 59, 58, 500));
  EXPECT_EQ(row.value("ts").toDateTime(), QDateTime(QDate(2024, 3, 31), QTime(2, 30, 15), Qt::UTC));
  EXPECT_EQ(row.value("dbl").toDouble(), 0.1);
  EXPECT_DOUBLE_EQ(row.value("num").toDouble(), 12.34);
  EXPECT_EQ(row.value("big").toLongLong(), 9000000000LL);
  EXPECT_EQ(row.value("note").toByteArray(), longNote);
}

TEST_F(StatementTest, NullsAndParametersLeftUnbound) {
  // Only :P0 gets a value from the list. :P1 and :P2 stay unbound and are stored as null, as is
  // note, which the insert never names.
  db().Exec("insert into t (id, txt, d) values (:P0, :P1, :P2)", {1});
  const auto row = db().Select("select id, txt, d, note from t").first();
  EXPECT_EQ(row.value(0).toInt(), 1);
  EXPECT_TRUE(row.IsNull(1));
  EXPECT_TRUE(row.IsNull(2));
  EXPECT_TRUE(row.IsNull(3));
}

TEST_F(StatementTest, BindingStopsAtTheParameterCount) {
  Statement s(db().transaction());
  s.Prepare(QString("insert into t (id, txt) values (:P0, :P1)"));
  EXPECT_EQ(s.ParamCount(), 2);
  // BindList fills parameters in order and returns how many it used: four values for two
  // parameters give 2, and 99 and 100 are dropped without an error.
  EXPECT_EQ(s.BindList({1, QByteArray("x"), 99, 100}), 2);
  s.Execute();
  EXPECT_EQ(db().Value("select count(*) from t where id = 1 and txt = 'x'").toInt(), 1);
}

TEST_F(StatementTest, NamedParameterUsedTwiceBindsEveryPlace) {
  db().Exec("insert into t (id, txt) values (1, 'a')");
  db().Exec("insert into t (id, txt) values (2, 'b')");
  Statement s(db().transaction());
  // :Wanted and :WANTED fold to one parameter, so a single Bind fills both places. With 2 bound,
  // only the row with id 2 matches, since id + 10 = 2 matches nothing.
  s.Prepare(QString("select txt from t where id = :Wanted or id + 10 = :WANTED"));
  EXPECT_EQ(s.ParamCount(), 1);
  s.Bind("wanted", 2);
  s.Execute();
  ASSERT_TRUE(s.Fetch());
  EXPECT_EQ(s.row().value(0).toByteArray(), QByteArray("b"));
  EXPECT_FALSE(s.Fetch());
}

TEST_F(StatementTest, MisuseIsReportedAsDbError) {
  Statement s(db().transaction());
  s.Prepare(QString("select id from t where id = :a"));
  // Each kind of misuse throws: an unknown name, index 1 when only index 0 exists, a QVariant type
  // the binder cannot map, and Execute before Prepare.
  EXPECT_THROW(s.Bind("b", 1), DbError);
  EXPECT_THROW(s.Bind(1, 1), DbError);
  EXPECT_THROW(s.Bind(0, QVariant::fromValue(QSize(1, 1))), DbError);
  Statement unprepared(db().transaction());
  EXPECT_THROW(unprepared.Execute(), DbError);
}

TEST_F(StatementTest, ServerErrorTextReachesTheCaller) {
  Statement s(db().transaction());
  try {
    s.Prepare(QString("select * from no_such_table"));
    FAIL() << "prepared a statement on a missing table";
  } catch (const DbError& e) {
    // The message carries the server's own text, including the upper-cased table name. The error
    // also keeps the failing SQL and a nonzero status code.
    EXPECT_TRUE(e.message().contains("Table unknown")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("NO_SUCH_TABLE")) << e.message().toStdString();
    EXPECT_EQ(e.statement(), QByteArray("select * from no_such_table"));
    EXPECT_NE(e.gdsCode(), 0);
  }
}

TEST_F(StatementTest, Win1250BytesRoundTripUnchanged) {
  // Every byte but NUL, with the five that cp1250 leaves undefined
  // (81h, 83h, 88h, 90h, 98h), in chunks that fit the column.
  QByteArray all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  // 255 bytes in 40-byte slices give ids 0 to 6, and the last slice holds 15 bytes. Each row also
  // stores all 255 bytes in the blob.
  for (int offset = 0, id = 0; offset < all.size(); offset += 40, ++id)
    db().Exec("insert into t (id, txt, note) values (:P0, :P1, :P2)",
              {id, all.mid(offset, 40), all});
  QByteArray back;
  for (const auto& row : db().Select("select txt, note from t order by id")) {
    back += row.value(0).toByteArray();
    EXPECT_EQ(row.value(1).toByteArray(), all);
  }
  EXPECT_EQ(back, all);
  const QByteArray undefined("\x81\x83\x88\x90\x98");
  // The chunks hold these five bytes only among other bytes, so no txt equals them exactly. Row
  // 100 then stores them alone and gets them back unchanged.
  EXPECT_EQ(db().Value("select count(*) from t where txt = :P0", {undefined}).toInt(), 0);
  db().Exec("insert into t (id, txt) values (100, :P0)", {undefined});
  EXPECT_EQ(db().Value("select txt from t where id = 100").toByteArray(), undefined);
}

TEST_F(StatementTest, QStringTextGoesAsItsCp1250Bytes) {
  // The QString is sent as its cp1250 bytes. The SQL text is converted the same way, which is why
  // the starting with prefix below matches.
  db().Exec("insert into t (id, txt) values (1, :P0)", {QString::fromUtf8("Wejście ŁÓDŹ")});
  EXPECT_EQ(db().Value("select txt from t").toByteArray(), QByteArray("Wej\x9C\x63ie \xA3\xD3\x44\x8F"));
  Statement s(db().transaction());
  s.Prepare(QString::fromUtf8("select count(*) from t where txt starting with 'Wejś'"));
  s.Execute();
  ASSERT_TRUE(s.Fetch());
  EXPECT_EQ(s.row().value(0).toInt(), 1);
}

TEST_F(StatementTest, ExecuteProcedureGivesItsOutputRow) {
  // set term changes the script's statement terminator, so the semicolons inside the procedure
  // body, including the one in 'ok;', do not split it.
  RunScript(db().transaction(),
            "set term ^ ;\n"
            "create procedure twice (a integer) returns (b integer, c varchar(5)) as\n"
            "begin b = a * 2; c = 'ok;'; end^\n"
            "set term ; ^\n");
  Statement s(db().transaction());
  s.Prepare(QString("execute procedure twice :P0"));
  s.Bind(0, 21);
  s.Execute();
  // execute procedure yields exactly one row holding the output parameters, read with Fetch like a
  // select row.
  ASSERT_TRUE(s.Fetch());
  EXPECT_EQ(s.row().value("B").toInt(), 42);
  EXPECT_EQ(s.row().value("c").toByteArray(), QByteArray("ok;"));
  EXPECT_FALSE(s.Fetch());
}
