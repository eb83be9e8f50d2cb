// The common module's helpers and the database client check.

#include <gtest/gtest.h>

#include "core/client_check.h"
#include "core/common.h"

namespace {

TEST(FloatToFixedText, RightAlignsInTheFieldWithTheDecimals) {
  struct Case {
    int width, decimals;
    double value;
    const char* text;
  };
  for (const Case c : {Case{0, 2, 1.02, "1.02"}, Case{8, 2, 1.02, "    1.02"}, Case{6, 0, 42, "    42"},
                       Case{3, 2, 123.456, "123.46"}, Case{7, 1, -2.26, "   -2.3"}, Case{0, 3, 0, "0.000"}}) {
    QString text = "old";
    FloatToFixedText(c.width, c.decimals, text, c.value);
    EXPECT_EQ(text, c.text) << c.value;
  }
}

TEST(ReplaceLineBreaks, ReplacesEveryCarriageReturnAndLineFeedOneForOne) {
  struct Case {
    const char* text;
    const char* replacement;
    const char* result;
  };
  for (const Case c : {Case{"Brama\r\nwschodnia", " ", "Brama  wschodnia"}, Case{"a\rb\nc", "", "abc"},
                       Case{"\n\n", "<br>", "<br><br>"}, Case{"bez zmian", "-", "bez zmian"}, Case{"", "x", ""}}) {
    QString result = "old";
    ReplaceLineBreaks(QString::fromUtf8(c.text), QString::fromUtf8(c.replacement), result);
    EXPECT_EQ(result, QString::fromUtf8(c.result)) << c.text;
  }
}

TEST(VarArrayLength, CountsTheElementsOfADimension) {
  const QVariantList row = {1, 2, 3};
  const QVariant matrix = QVariantList{QVariant(row), QVariant(row)};
  EXPECT_EQ(VarArrayLength(matrix, 1), 2);
  EXPECT_EQ(VarArrayLength(matrix, 2), 3);
  EXPECT_EQ(VarArrayLength(matrix, 3), 0);  // fewer dimensions
  EXPECT_EQ(VarArrayLength(matrix, 0), 0);
  EXPECT_EQ(VarArrayLength(QVariant(row), 1), 3);
  EXPECT_EQ(VarArrayLength(QVariant(QVariantList{}), 1), 0);
  EXPECT_EQ(VarArrayLength(QVariant(QVariantList{}), 2), 0);
  EXPECT_EQ(VarArrayLength(QVariant(7), 1), 0);  // not an array
  EXPECT_EQ(VarArrayLength(QVariant(), 1), 0);
}

TEST(DatabaseClient, TheInstalledClientLoadsAndAMissingOneDoesNot) {
  EXPECT_TRUE(core::DatabaseClientInstalled());
  EXPECT_FALSE(core::DatabaseClientInstalled("libno-such-client.so.7"));
}

}  // namespace
