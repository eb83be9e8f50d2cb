#include "platform/dataset/packed_row.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "platform/text/cp1250.h"

using platform::dataset::PackedRow;

namespace {

// Every value comes back valid or not, null or not, of its type and equal.
void ExpectSameValues(const PackedRow& row, const QVariantList& values) {
  ASSERT_EQ(row.size(), values.size());
  for (int i = 0; i < row.size(); ++i) {
    const QVariant v = row.at(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(v.isValid(), values[i].isValid());
    EXPECT_EQ(v.isNull(), values[i].isNull());
    EXPECT_EQ(v.typeId(), values[i].typeId());
    EXPECT_EQ(v, values[i]);
  }
}

// Every value comes back with its type and null-ness.
TEST(PackedRowTest, ValuesComeBackExactly) {
  const QString lone = QString(QChar(0xD800)) + QLatin1Char('x');
  const QVariantList values = {
      QVariant(),
      QVariant(QMetaType::fromType<int>()),
      QVariant(QMetaType::fromType<QDate>()),
      -7,
      QVariant(qlonglong(1) << 40),
      2.5,
      true,
      QDate(2024, 2, 29),
      QDate(),
      QTime(23, 59, 58, 999),
      QTime(),
      QDateTime(QDate(2026, 3, 29), QTime(2, 30), Qt::UTC),
      QDateTime(QDate(2026, 1, 1), QTime(6, 0)),
      QDateTime(QDate(2026, 1, 1), QTime(6, 0), QTimeZone(3600)),
      QString(),
      QString(QLatin1String("")),
      QStringLiteral("Wartownik 7 *"),
      QString::fromUtf8("Zażółć gęślą jaźń"),
      lone,
      QByteArray(),
      QByteArray(""),
      QByteArray("\x00\xFF", 2),
      QStringList{"a", "b"},
      // Values equal to their type's default, which its null holds too.
      0,
      QVariant(qlonglong(0)),
      QVariant(QMetaType::fromType<qlonglong>()),
      0.0,
      QVariant(QMetaType::fromType<double>()),
      false,
      QVariant(QMetaType::fromType<bool>()),
      QVariant(QMetaType::fromType<QTime>()),
      QVariant(QMetaType::fromType<QDateTime>()),
      QVariant(QMetaType::fromType<QString>()),
      QVariant(QMetaType::fromType<QByteArray>()),
      QVariant(QMetaType::fromType<QStringList>()),
  };
  const PackedRow row(values, {});
  ExpectSameValues(row, values);
  EXPECT_FALSE(row.at(static_cast<int>(values.size())).isValid());
  EXPECT_EQ(row.Unpacked(), values);
  EXPECT_TRUE(row.at(0).toString().isNull());
  EXPECT_TRUE(row.at(14).toString().isNull());
  EXPECT_FALSE(row.at(15).toString().isNull());
  EXPECT_EQ(row.at(13).toDateTime().offsetFromUtc(), 3600);
}

// A caller that knows its values are no nulls of a type (the dataset's
// converted values) has them packed as they are without the null test.
TEST(PackedRowTest, ValuesKnownNotToBeTypedNullsComeBackExactly) {
  const QVariantList values = {QVariant(),        0,          QVariant(qlonglong(0)), 0.0,
                               false,             QDate(),    QTime(),                QDateTime(),
                               QString(),         QString(QLatin1String("")), QStringLiteral("ab"),
                               QByteArray(),      QByteArray(""), QStringList{}};
  PackedRow::Builder builder;
  for (const QVariant& v : values) builder.Add(v, false, false);
  const PackedRow row = builder.Finish();
  ExpectSameValues(row, values);
  EXPECT_TRUE(row.at(8).toString().isNull());
  EXPECT_FALSE(row.at(9).toString().isNull());
  EXPECT_TRUE(row.at(11).toByteArray().isNull());
}

// Bytes given for a text field are cp1250 text and come back as a string.
TEST(PackedRowTest, TextFieldBytesComeBackAsTheirString) {
  const QByteArray bytes = platform::text::ToCp1250(QString::fromUtf8("Wejście główne"));
  const PackedRow row({1, bytes, bytes}, {false, true, false});
  EXPECT_EQ(row.at(1), QVariant(QString::fromUtf8("Wejście główne")));
  EXPECT_EQ(row.at(2), QVariant(bytes));
}

// A row too long for 16-bit offsets keeps every value.
TEST(PackedRowTest, LongRowsKeepTheirValues) {
  const QByteArray blob(70000, 'x');
  const PackedRow row({blob, 5, QString(40000, QChar(0x105))}, {});
  const PackedRow copy = row;
  EXPECT_EQ(copy.at(0).toByteArray(), blob);
  EXPECT_EQ(copy.at(1), QVariant(5));
  EXPECT_EQ(copy.at(2).toString(), QString(40000, QChar(0x105)));
}

}  // namespace
