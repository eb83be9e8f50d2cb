// The grid model over a dataset: calculated columns, display texts, rows
// that follow the dataset, and the current row kept with a view's selection.
#include "platform/dataset/dataset_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>

#include "platform/dataset/dataset.h"
#include "platform/dataset/display_formats.h"

using namespace platform::dataset;

namespace {

class DatasetModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table.AddField("CODE", FieldType::Integer);
    table.AddField("DAY", FieldType::Date);
    table.AddCalculatedField("CODE_CALC", FieldType::Text, 10);
    table.AddCalculatedField("HIDDEN_CALC", FieldType::Integer, 0, false);
    table.SetCalcFields([this](Dataset& d) {
      ++calcCalls;
      d.FieldByName("CODE_CALC").SetValue(QStringLiteral("#%1").arg(d.FieldByName("CODE").AsInteger()));
    });
    table.Open();
  }
  void Add(int code) {
    table.Append();
    table.FieldByName("CODE").SetValue(code);
    table.FieldByName("DAY").SetValue(QDate(2024, 1, code));
    table.Post();
  }

  Dataset table{"tbTEST"};
  int calcCalls = 0;
};

TEST_F(DatasetModelTest, ShowsVisibleFieldsWithCalculatedOnesAndNeverRecalculates) {
  DatasetModel model(&table, "dsTEST");
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  Add(1);
  Add(2);
  ASSERT_EQ(model.rowCount(), 2);
  ASSERT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "CODE_CALC");
  const int calls = calcCalls;
  for (int paint = 0; paint < 10; ++paint)
    for (int r = 0; r < 2; ++r) (void)model.data(model.index(r, 2));
  EXPECT_EQ(calcCalls, calls);
  EXPECT_EQ(model.data(model.index(1, 2)).toString(), "#2");
  EXPECT_EQ(model.data(model.index(1, 1)).toString(), FormatDate(QDate(2024, 1, 2)));
  EXPECT_EQ(model.data(model.index(1, 0), Qt::EditRole), QVariant(2));
  table.First();
  table.Delete();
  EXPECT_EQ(model.rowCount(), 1);
  table.Close();
  EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(DatasetModelTest, ChosenColumnsWithTitles) {
  DatasetModel model(&table);
  model.SetColumns({{"CODE_CALC", "Kod"}, {"code", ""}});
  Add(5);
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Kod");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "code");
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "#5");
  EXPECT_EQ(model.ColumnOfField("CODE"), 1);
}

TEST_F(DatasetModelTest, SelectionAndDatasetShareTheCurrentRow) {
  DatasetModel model(&table);
  for (int code = 1; code <= 4; ++code) Add(code);
  QItemSelectionModel selection(&model);
  model.BindSelection(&selection);
  EXPECT_EQ(selection.currentIndex().row(), 3);  // the dataset is on its last insert
  int scrolls = 0;
  table.AfterScroll = [&] { ++scrolls; };
  selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect);
  EXPECT_EQ(table.CurrentRow(), 1);
  EXPECT_EQ(scrolls, 1);
  table.Last();
  EXPECT_EQ(selection.currentIndex().row(), 3);
  EXPECT_TRUE(selection.isRowSelected(3, QModelIndex()));
}

}  // namespace
