// The dataset against a real embedded database: rows and fields, the
// current row, parameters, calculated fields, writing through update
// statements, master and detail, in-memory tables.
#include "platform/dataset/dataset.h"

#include <gtest/gtest.h>

#include "platform/dataset/database.h"
#include "platform/db/statement.h"
#include "scratch_database.h"

using namespace platform::dataset;
using platform::db::DbError;

namespace {

class DatasetTest : public ScratchDatabase {
 protected:
  // A query on the fixture's transaction.
  void Prepare(Dataset& d, const QString& sql) {
    d.SetDatabase(&database_);
    d.SetTransaction(transaction_.get());
    d.SetSql(sql);
  }
  int CountRows(const QString& table) {
    Dataset q;
    Prepare(q, QStringLiteral("select count(*) from ") + table);
    q.Open();
    return q.FieldAt(0).AsInteger();
  }
};

TEST_F(DatasetTest, FetchesTypedValuesAndFindsFieldsWithoutRegardToCase) {
  Dataset d("tbHEAD");
  Prepare(d, "select * from head order by head_id");
  d.Open();
  ASSERT_EQ(d.RecordCount(), 3);
  EXPECT_EQ(d.FieldByName("name").AsString(), QString::fromUtf8("Zażółć"));
  EXPECT_EQ(d.FieldByName("Kind").Value(), QVariant(1));
  EXPECT_EQ(d.FieldByName("BORN").AsDate(), QDate(2024, 2, 29));
  EXPECT_EQ(d.FieldByName("at_time").AsTime(), QTime(10, 5));
  EXPECT_EQ(d.FieldByName("stamp").AsDateTime().time(), QTime(2, 30));
  EXPECT_EQ(d.FieldByName("note").AsString(), QString::fromUtf8("długi opis"));
  EXPECT_DOUBLE_EQ(d.FieldByName("ratio").AsFloat(), 1.5);
  EXPECT_EQ(d.FieldByName("NAME").Def().size, 30);
  d.Next();
  EXPECT_TRUE(d.FieldByName("born").IsNull());
  EXPECT_EQ(d.FieldByName("born").AsString(), QString());
  EXPECT_THROW(d.FieldByName("missing"), DbError);
  EXPECT_FALSE(d.FindField("missing").IsValid());
  // Null and unknown stay apart for readers such as the report engine.
  EXPECT_TRUE(d.FieldValue("born").isValid());
  EXPECT_TRUE(d.FieldValue("born").isNull());
  EXPECT_FALSE(d.FieldValue("missing").isValid());
}

TEST_F(DatasetTest, NavigationKeepsTheDesktopEofAndBofRules) {
  Dataset d;
  Prepare(d, "select head_id from head order by head_id");
  int scrolls = 0;
  d.AfterScroll = [&] { ++scrolls; };
  d.Open();
  EXPECT_EQ(scrolls, 1);  // after opening
  EXPECT_TRUE(d.Bof());
  EXPECT_FALSE(d.Eof());
  QList<int> seen;
  for (d.First(); !d.Eof(); d.Next()) seen.append(d.FieldByName("HEAD_ID").AsInteger());
  EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
  EXPECT_EQ(d.CurrentRow(), 2);  // Next on the last row stays there
  EXPECT_EQ(scrolls, 3);
  d.Next();
  EXPECT_EQ(scrolls, 3);  // no move, no scroll
  d.Prior();
  d.Prior();
  EXPECT_FALSE(d.Bof());
  d.Prior();
  EXPECT_TRUE(d.Bof());
  EXPECT_EQ(d.CurrentRow(), 0);
  d.Last();
  EXPECT_TRUE(d.Eof());
  EXPECT_EQ(d.MoveBy(-5), -2);
  d.SetCurrentRow(99);
  EXPECT_EQ(d.CurrentRow(), 2);
}

TEST_F(DatasetTest, EmptyResultHasNoCurrentRow) {
  Dataset d;
  Prepare(d, "select * from head where head_id < 0");
  d.Open();
  EXPECT_TRUE(d.IsEmpty());
  EXPECT_TRUE(d.Eof());
  EXPECT_TRUE(d.Bof());
  EXPECT_EQ(d.CurrentRow(), -1);
  EXPECT_EQ(d.FieldByName("head_id").AsInteger(), 0);
  EXPECT_TRUE(d.FieldByName("head_id").IsNull());
}

TEST_F(DatasetTest, LocateComparesTextAndNumbers) {
  Dataset d;
  Prepare(d, "select * from head order by head_id");
  d.Open();
  EXPECT_TRUE(d.Locate("NAME", "gamma", CaseInsensitive));
  EXPECT_EQ(d.CurrentRow(), 2);
  EXPECT_FALSE(d.Locate("NAME", "gamma"));
  EXPECT_EQ(d.CurrentRow(), 2);
  EXPECT_TRUE(d.Locate("HEAD_ID", "2"));
  EXPECT_EQ(d.CurrentRow(), 1);
  EXPECT_TRUE(d.Locate("NAME", "Za", PartialKey));
  EXPECT_EQ(d.CurrentRow(), 0);
}

TEST_F(DatasetTest, ParametersBindByNameAndByPositionIgnoringExtraValues) {
  Dataset d;
  Prepare(d, "select name from head where kind = :kind and head_id > :Low order by head_id");
  ASSERT_EQ(d.ParamCount(), 2);
  EXPECT_EQ(d.ParamName(1), "LOW");
  EXPECT_EQ(d.BindParams({2, 0, "extra", 99}), 2);
  d.Open();
  EXPECT_EQ(d.RecordCount(), 2);
  d.Close();
  d.SetParam("low", 2);
  d.Open();
  ASSERT_EQ(d.RecordCount(), 1);
  EXPECT_EQ(d.FieldAt(0).AsString(), "Gamma");
  EXPECT_THROW(d.SetParam("nope", 1), DbError);
  // A new text keeps the values of parameters whose names stay.
  d.SetSql("select count(*) from head where kind = :KIND");
  EXPECT_EQ(d.Param("kind"), QVariant(2));
  // Fewer values than parameters leave the rest as they were.
  d.SetSql("select count(*) from head where kind = :kind or head_id = :id");
  d.SetParam("id", 1);
  EXPECT_EQ(d.BindParams({1}), 1);
  EXPECT_EQ(d.Param("id"), QVariant(1));
  d.Open();
  EXPECT_EQ(d.FieldAt(0).AsInteger(), 1);
}

TEST_F(DatasetTest, TextParametersTravelAsCp1250) {
  Dataset d;
  Prepare(d, "select head_id from head where name = :n");
  d.SetParam("n", QString::fromUtf8("Zażółć"));
  d.Open();
  EXPECT_EQ(d.RecordCount(), 1);
}

TEST_F(DatasetTest, CalculatedFieldsAreComputedOncePerFetchedRow) {
  Dataset d;
  Prepare(d, "select head_id, name, kind from head order by head_id");
  d.AddCalculatedField("LABEL", FieldType::Text, 6);
  int calls = 0;
  d.SetCalcFields([&](Dataset& ds) {
    ++calls;
    ds.FieldByName("LABEL").SetValue(ds.FieldByName("NAME").AsString() + "-" +
                                     ds.FieldByName("KIND").AsString());
    // Display-only value of a data field.
    if (ds.FieldByName("KIND").AsInteger() == 2) ds.FieldByName("NAME").SetValue("two");
  });
  d.Open();
  EXPECT_EQ(calls, 3);
  for (int pass = 0; pass < 5; ++pass)
    for (d.First(); !d.Eof(); d.Next()) (void)d.FieldByName("LABEL").AsString();
  EXPECT_EQ(calls, 3);
  d.First();
  EXPECT_EQ(d.FieldByName("label").AsString(), QString::fromUtf8("Zażółć"));  // cut to 6
  d.Next();
  EXPECT_EQ(d.FieldByName("label").AsString(), "beta-2");
  EXPECT_EQ(d.FieldByName("name").AsString(), "two");
  EXPECT_TRUE(d.FieldByName("LABEL").IsCalculated());
  EXPECT_EQ(d.FieldNames().last(), "LABEL");
  // Outside the handler nothing may be written without editing.
  EXPECT_THROW(d.FieldByName("LABEL").SetValue("x"), DbError);
}

// Fetched rows pass through one buffer: what the handler set for one row
// is not in the next.
TEST_F(DatasetTest, ACalculatedValueOfOneRowIsNotCarriedToTheNext) {
  Dataset d;
  Prepare(d, "select head_id, name, kind from head order by head_id");
  d.AddCalculatedField("MARK", FieldType::Text, 4);
  d.SetCalcFields([](Dataset& ds) {
    EXPECT_TRUE(ds.FieldByName("MARK").IsNull());
    if (ds.FieldByName("NAME").AsString() == "beta") {
      ds.FieldByName("MARK").SetValue("two");
      ds.FieldByName("NAME").SetValue("second");
    }
  });
  d.Open();
  ASSERT_EQ(d.RecordCount(), 3);
  EXPECT_TRUE(d.Value(0, d.FieldIndex("MARK")).isNull());
  EXPECT_EQ(d.Value(1, d.FieldIndex("MARK")).toString(), "two");
  EXPECT_EQ(d.Value(1, d.FieldIndex("NAME")).toString(), "second");
  EXPECT_TRUE(d.Value(2, d.FieldIndex("MARK")).isNull());
  EXPECT_EQ(d.Value(2, d.FieldIndex("NAME")).toString(), "Gamma");
}

// SetString stores what SetValue stores: text cut to a calculated field's
// size, a null string apart from an empty one, other fields converted. A
// handler mostly sets the text it set for the last row; a row it leaves a
// field unset in still reads null there.
TEST_F(DatasetTest, SetStringStoresWhatSetValueStores) {
  const QString shared = QStringLiteral("ab");
  struct Set {
    int row;
    const char* field;
    QString text;
  };
  const Set sets[] = {
      {1, "MARK", shared},       {1, "EMPTY", QString()},   {1, "COUNT", "12"},
      {1, "SOMETIMES", shared},  {2, "MARK", "toolong"},     {2, "EMPTY", QString(QLatin1String(""))},
      {2, "NAME", "second"},     {3, "MARK", shared},        {3, "EMPTY", QString()},
      {3, "SOMETIMES", shared},  {3, "COUNT", "7"},
  };
  const auto open = [&](Dataset& d, bool asString) {
    Prepare(d, "select head_id, name from head order by head_id");
    d.AddCalculatedField("MARK", FieldType::Text, 4);
    d.AddCalculatedField("EMPTY", FieldType::Text, 4);
    d.AddCalculatedField("SOMETIMES", FieldType::Text, 4);
    d.AddCalculatedField("COUNT", FieldType::Integer);
    d.SetCalcFields([&sets, asString](Dataset& ds) {
      const int row = ds.FieldByName("HEAD_ID").AsInteger();
      for (const Set& s : sets) {
        if (s.row != row) continue;
        if (asString) ds.FieldByName(s.field).SetString(s.text);
        else ds.FieldByName(s.field).SetValue(s.text);
      }
    });
    d.Open();
  };
  Dataset strings, values;
  open(strings, true);
  open(values, false);
  ASSERT_EQ(strings.RecordCount(), 3);
  for (int row = 0; row < 3; ++row) {
    for (int field = 0; field < strings.FieldCount(); ++field) {
      SCOPED_TRACE(testing::Message() << "row " << row << ", "
                                      << strings.FieldDefAt(field).name.toStdString());
      const QVariant got = strings.Value(row, field), expected = values.Value(row, field);
      EXPECT_EQ(got.isValid(), expected.isValid());
      EXPECT_EQ(got.typeId(), expected.typeId());
      EXPECT_EQ(got, expected);
      EXPECT_EQ(got.toString().isNull(), expected.toString().isNull());
    }
  }
  const auto value = [&](int row, const char* field) {
    return strings.Value(row, strings.FieldIndex(field));
  };
  EXPECT_EQ(value(0, "MARK"), QVariant("ab"));
  EXPECT_EQ(value(1, "MARK"), QVariant("tool"));
  EXPECT_TRUE(value(0, "EMPTY").toString().isNull());
  EXPECT_FALSE(value(1, "EMPTY").toString().isNull());
  EXPECT_FALSE(value(1, "SOMETIMES").isValid());
  EXPECT_EQ(value(2, "SOMETIMES"), QVariant("ab"));
  EXPECT_EQ(value(0, "COUNT"), QVariant(12));
  EXPECT_FALSE(value(1, "COUNT").isValid());
  EXPECT_EQ(value(1, "NAME"), QVariant("second"));
  EXPECT_EQ(value(2, "NAME"), QVariant("Gamma"));
  EXPECT_THROW(strings.FieldByName("MARK").SetString("x"), DbError);

  // While editing: an in-memory table cuts its text fields too.
  Dataset table;
  table.AddField("LABEL", FieldType::Text, 3);
  table.AddField("N", FieldType::Integer);
  table.Open();
  table.Append();
  table.FieldByName("LABEL").SetString("abcdef");
  table.FieldByName("N").SetString("5");
  table.Post();
  EXPECT_EQ(table.FieldByName("LABEL").Value(), QVariant("abc"));
  EXPECT_EQ(table.FieldByName("N").Value(), QVariant(5));
}

// HasText and TextContains answer what AsString would, for fetched text
// (read in its cp1250 bytes), NULL, handler-set text and other fields.
TEST_F(DatasetTest, TextQuestionsAnswerWhatAsStringWould) {
  Run("insert into head (name, kind) values ('a:b', 0);\n"
      "insert into head (name, kind) values ('', 0);\n"
      "insert into head (name, kind) values (null, null);\n");
  Dataset d;
  Prepare(d, "select name, kind from head order by head_id");
  d.AddCalculatedField("LABEL", FieldType::Text, 10);
  const QChar chars[] = {QLatin1Char(':'), QLatin1Char('a'), QLatin1Char('2'), QChar(0x17C) /* ż */,
                         QChar(0x2603) /* no cp1250 byte */, QChar(0)};
  int checked = 0;
  d.SetCalcFields([&](Dataset& ds) {
    ds.FieldByName("LABEL").SetString(ds.FieldByName("NAME").AsString() + "2");
    for (const char* name : {"NAME", "KIND", "LABEL"}) {
      const Field field = ds.FieldByName(name);
      const QString text = field.AsString();
      SCOPED_TRACE(testing::Message() << name << " '" << text.toStdString() << "'");
      EXPECT_EQ(field.HasText(), !text.isEmpty());
      for (const QChar c : chars) EXPECT_EQ(field.TextContains(c), text.contains(c)) << int(c.unicode());
      ++checked;
    }
  });
  d.Open();
  EXPECT_EQ(checked, 3 * 6);
  EXPECT_FALSE(d.FieldAt(-1).HasText());
  EXPECT_FALSE(d.FieldAt(-1).TextContains(QLatin1Char(':')));
}

// Handlers keep field indexes under the field set's id.
TEST_F(DatasetTest, TheFieldSetIdChangesWithEveryOpenAndDiffersBetweenDatasets) {
  Dataset a, b;
  Prepare(a, "select head_id, name from head");
  Prepare(b, "select head_id, name from head");
  const quint64 closed = a.FieldSetId();
  a.Open();
  const quint64 first = a.FieldSetId();
  EXPECT_NE(first, closed);
  a.Close();
  a.Open();
  EXPECT_NE(a.FieldSetId(), first);
  b.Open();
  EXPECT_NE(b.FieldSetId(), a.FieldSetId());
}

TEST_F(DatasetTest, OpenOnAStatementWithoutRowsFailsAndLeavesTheDatasetClosed) {
  Dataset d;
  Prepare(d, "update head set kind = kind");
  EXPECT_THROW(d.Open(), DbError);
  EXPECT_FALSE(d.Active());
  d.ExecSql();
  EXPECT_EQ(d.RowsAffected(), 3);
  Dataset bad;
  Prepare(bad, "select * from no_such_table");
  EXPECT_THROW(bad.Open(), DbError);
  EXPECT_FALSE(bad.Active());
}

TEST_F(DatasetTest, InsertReturnsTheServerDrawnKeyAndRefreshesDefaults) {
  const UpdateSql update =
      UpdateSql::ForTable("HEAD", "HEAD_ID", {"NAME", "BORN"});
  Dataset d;
  Prepare(d, "select * from head order by head_id");
  d.SetUpdateObject(&update);
  d.AddCalculatedField("UPPER_NAME", FieldType::Text, 30);
  d.SetCalcFields([](Dataset& ds) {
    ds.FieldByName("UPPER_NAME").SetValue(ds.FieldByName("NAME").AsString().toUpper());
  });
  d.Open();
  d.Append();
  EXPECT_EQ(d.State(), DatasetState::Insert);
  d.FieldByName("NAME").SetValue("delta");
  d.FieldByName("BORN").SetValue("2023-12-24");
  d.Post();
  EXPECT_EQ(d.State(), DatasetState::Browse);
  EXPECT_EQ(d.RecordCount(), 4);
  EXPECT_EQ(d.CurrentRow(), 3);
  EXPECT_EQ(d.FieldByName("HEAD_ID").AsInteger(), 4);   // from the trigger
  EXPECT_EQ(d.FieldByName("KIND").AsInteger(), 3);      // the column's default, refreshed
  EXPECT_EQ(d.FieldByName("UPPER_NAME").AsString(), "DELTA");
  EXPECT_EQ(d.FieldByName("BORN").AsDate(), QDate(2023, 12, 24));
  EXPECT_EQ(CountRows("head where name = 'delta'"), 1);
}

TEST_F(DatasetTest, ModifyAndDeleteUseTheOldKey) {
  const UpdateSql update = UpdateSql::ForTable("HEAD", "HEAD_ID", {"HEAD_ID", "NAME"});
  Dataset d;
  Prepare(d, "select head_id, name from head order by head_id");
  d.SetUpdateObject(&update);
  d.Open();
  d.Locate("HEAD_ID", 2);
  d.Edit();
  d.FieldByName("HEAD_ID").SetValue(20);
  d.FieldByName("NAME").SetValue("renamed");
  d.Post();
  EXPECT_EQ(CountRows("head where head_id = 20 and name = 'renamed'"), 1);
  EXPECT_EQ(CountRows("head where head_id = 2"), 0);
  d.Delete();
  EXPECT_EQ(CountRows("head"), 2);
  EXPECT_EQ(d.RecordCount(), 2);
  EXPECT_EQ(d.CurrentRow(), 1);
}

TEST_F(DatasetTest, GeneratorDrawsTheKeyBeforeTheInsert) {
  Run("set generator gen_item_id to 40;");
  UpdateSql update = UpdateSql::ForTable("ITEM", "ITEM_ID", {"ITEM_ID", "HEAD_ID", "LABEL"});
  Dataset d;
  Prepare(d, "select * from item order by item_id");
  d.SetUpdateObject(&update);
  d.SetGenerator("ITEM_ID", "GEN_ITEM_ID", GeneratorMode::OnPost);
  d.Open();
  d.Insert();
  d.FieldByName("LABEL").SetValue("new");
  d.Post();
  EXPECT_EQ(d.FieldByName("ITEM_ID").AsInteger(), 41);
  EXPECT_EQ(d.CurrentRow(), 0);  // inserted before the current row
  // A key given by the caller stays.
  d.Append();
  d.FieldByName("ITEM_ID").SetValue(7);
  d.Post();
  EXPECT_EQ(CountRows("item where item_id in (7, 41)"), 2);
}

TEST_F(DatasetTest, AFailedPostKeepsTheEditAndCancelDropsIt) {
  UpdateSql update = UpdateSql::ForTable("ITEM", "ITEM_ID", {"ITEM_ID", "LABEL"});
  Dataset d;
  Prepare(d, "select * from item order by item_id");
  d.SetUpdateObject(&update);
  d.Open();
  d.Append();
  d.FieldByName("ITEM_ID").SetValue(1);  // taken
  d.FieldByName("LABEL").SetValue("dup");
  EXPECT_THROW(d.Post(), DbError);
  EXPECT_EQ(d.State(), DatasetState::Insert);
  EXPECT_EQ(d.FieldByName("LABEL").AsString(), "dup");
  d.Cancel();
  EXPECT_EQ(d.State(), DatasetState::Browse);
  EXPECT_EQ(d.RecordCount(), 3);
  EXPECT_THROW(d.FieldByName("ITEM_ID").SetValue("not a number"), DbError);
}

TEST_F(DatasetTest, AQueryWithoutUpdateStatementsCannotBeWritten) {
  Dataset d;
  Prepare(d, "select * from item");
  d.Open();
  d.Edit();
  d.FieldByName("LABEL").SetValue("x");
  EXPECT_THROW(d.Post(), DbError);
  d.Cancel();
  EXPECT_THROW(d.Delete(), DbError);
  EXPECT_EQ(d.RecordCount(), 3);
}

TEST_F(DatasetTest, DetailFollowsTheMastersCurrentRow) {
  Dataset master("tbHEAD");
  Prepare(master, "select head_id, name from head order by head_id");
  Dataset detail("tbITEM");
  Prepare(detail, "select label from item where head_id = :HEAD_ID order by pos");
  detail.SetMaster(&master);
  master.Open();
  detail.Open();
  EXPECT_EQ(detail.RecordCount(), 2);
  master.Next();
  ASSERT_EQ(detail.RecordCount(), 1);
  EXPECT_EQ(detail.FieldByName("LABEL").AsString(), "b1");
  master.Next();
  EXPECT_TRUE(detail.IsEmpty());
  master.First();
  EXPECT_EQ(detail.RecordCount(), 2);
  master.Close();
  EXPECT_TRUE(detail.Active());
  EXPECT_TRUE(detail.IsEmpty());
}

TEST_F(DatasetTest, ADetailThatCannotReopenFailsTheMastersMove) {
  Dataset master;
  Prepare(master, "select cast('1' as varchar(5)) as head_id from rdb$database union all "
                  "select cast('abc' as varchar(5)) from rdb$database");
  Dataset detail;
  Prepare(detail, "select * from item where head_id = :HEAD_ID");
  detail.SetMaster(&master);
  master.Open();
  detail.Open();
  EXPECT_EQ(detail.RecordCount(), 2);
  EXPECT_THROW(master.Next(), DbError);  // 'abc' is no head_id
  EXPECT_EQ(master.CurrentRow(), 1);
  EXPECT_FALSE(detail.Active());
}

TEST(DatasetLinks, AMasterThatGoesFirstLeavesItsDetailWithout) {
  Dataset detail;
  {
    Dataset master;
    detail.SetMaster(&master);
    EXPECT_EQ(detail.Master(), &master);
  }
  EXPECT_EQ(detail.Master(), nullptr);
  Dataset other;
  detail.SetMaster(&other);
  detail.SetMaster(nullptr);
}

TEST_F(DatasetTest, AfterScrollHookCanReopenAnotherQuery) {
  Dataset groups;
  Prepare(groups, "select head_id from head order by head_id");
  Dataset members;
  Prepare(members, "select count(*) from item where head_id = :kgrupa");
  groups.AfterScroll = [&] {
    members.Close();
    members.SetParam("kgrupa", groups.FieldByName("HEAD_ID").Value());
    members.Open();
  };
  groups.Open();
  EXPECT_EQ(members.FieldAt(0).AsInteger(), 2);
  groups.Last();
  EXPECT_EQ(members.FieldAt(0).AsInteger(), 0);
}

TEST_F(DatasetTest, DisconnectingClosesTheDatasets) {
  Dataset d;
  Prepare(d, "select * from head");
  d.Open();
  database_.Disconnect();
  EXPECT_FALSE(d.Active());
  database_.Connect();
  d.Open();  // prepared again on the new attachment
  EXPECT_EQ(d.RecordCount(), 3);
}

TEST(InMemoryTable, HoldsRowsOfDeclaredFields) {
  Dataset cds("cds");
  cds.AddField("K_KODKARTY", FieldType::Integer);
  cds.AddField("K_NAZWA", FieldType::Text, 5);
  cds.AddField("K_DATAZDARZENIA", FieldType::Date);
  cds.AddField("K_CZASZDARZENIA", FieldType::Time);
  cds.AddCalculatedField("TWICE", FieldType::Integer);
  cds.SetCalcFields([](Dataset& d) {
    d.FieldByName("TWICE").SetValue(d.FieldByName("K_KODKARTY").AsInteger() * 2);
  });
  EXPECT_EQ(cds.FieldCount(), 5);
  cds.Open();
  EXPECT_TRUE(cds.IsEmpty());
  for (int code : {21, 22}) {
    cds.Append();
    cds.FieldByName("K_KODKARTY").SetValue(QString::number(code));
    cds.FieldByName("K_NAZWA").SetValue("abcdefgh");
    cds.FieldByName("K_DATAZDARZENIA").SetValue(QDate(2024, 5, 1));
    cds.FieldByName("K_CZASZDARZENIA").SetValue("07:30");
    cds.Post();
  }
  ASSERT_EQ(cds.RecordCount(), 2);
  EXPECT_EQ(cds.FieldByName("K_KODKARTY").Value(), QVariant(22));
  EXPECT_EQ(cds.FieldByName("K_NAZWA").AsString(), "abcde");
  EXPECT_EQ(cds.FieldByName("K_CZASZDARZENIA").AsTime(), QTime(7, 30));
  EXPECT_EQ(cds.FieldByName("TWICE").AsInteger(), 44);
  cds.First();
  cds.Delete();
  EXPECT_EQ(cds.FieldByName("K_KODKARTY").AsInteger(), 22);
  cds.EmptyTable();
  EXPECT_TRUE(cds.Active());
  EXPECT_TRUE(cds.IsEmpty());
  cds.Append();
  cds.FieldByName("K_KODKARTY").SetValue(1);
  cds.Post();
  cds.Close();
  cds.Open();
  EXPECT_TRUE(cds.IsEmpty());  // closing drops the rows
}

TEST(InMemoryTable, NavigationPostsAPendingEdit) {
  Dataset t;
  t.AddField("A", FieldType::Integer);
  t.Open();
  t.Append();
  t.FieldByName("A").SetValue(1);
  t.First();  // posts
  EXPECT_EQ(t.State(), DatasetState::Browse);
  EXPECT_EQ(t.RecordCount(), 1);
  t.Append();
  t.First();  // nothing typed: cancelled
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_THROW(Dataset().First(), DbError);
}

}  // namespace
