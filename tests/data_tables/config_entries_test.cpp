// The table of configuration entries: forms by group mode, the values a
// device buffer gives, and raw blocks through a real database and back.
#include "data/config_entries.h"

#include <gtest/gtest.h>

#include "data/db_tormic.h"
#include "data/kinds.h"
#include "platform/text/cp1250.h"
#include "support/data_module_fixture.h"

using data::EntryForm;
using testsupport::DataModuleTest;

namespace {

QByteArray Buffer(const QByteArray& start, int size = 100) {
  QByteArray b = start;
  b.append(size - b.size(), '\0');
  return b;
}

TEST(ConfigEntriesTest, FormsAndRawSizesDependOnTheGroupMode) {
  struct Case {
    int entry;
    int mode;
    EntryForm form;
    int rawBytes;
  };
  const Case cases[] = {
      {1, data::kModeAdapter, EntryForm::Text, 0},
      {51, data::kModeProgrammedPoints, EntryForm::Text, 0},
      {61, data::kModeAdapter, EntryForm::ClockBcd, 0},
      {62, data::kModeSeal, EntryForm::Bcd, 0},
      {63, data::kModeProgrammedPoints, EntryForm::Raw, 96},
      {66, data::kModeAdapter, EntryForm::Raw, 16},
      {66, data::kModeCollector, EntryForm::Text, 0},
      {67, data::kModeAdapter, EntryForm::Raw, 96},
      {74, data::kModeAdapter, EntryForm::Raw, 96},
      {74, data::kModeAnyPoints, EntryForm::Text, 0},
      {75, data::kModeAdapter, EntryForm::Text, 0},
      {79, data::kModeSeal, EntryForm::Raw, 96},
      {80, data::kModeAdapter, EntryForm::Text, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(data::FormInGroup(c.entry, c.mode), c.form);
    EXPECT_EQ(data::RawBytesInGroup(c.entry, c.mode), c.rawBytes);
  }
}

TEST(ConfigEntriesTest, AreasIndicesAndCaptions) {
  EXPECT_EQ(data::AreaTextOfEntry(50), "K1");
  EXPECT_EQ(data::AreaTextOfEntry(51), "SYS");
  EXPECT_EQ(data::AreaTextOfEntry(60), "SYS");
  EXPECT_EQ(data::AreaTextOfEntry(61), "K2");
  EXPECT_EQ(data::AreaIndex(1), 0);
  EXPECT_EQ(data::AreaIndex(55), -1);
  EXPECT_EQ(data::AreaIndex(80), 19);
  EXPECT_STREQ(data::ConfigEntry(62).captionKey, "IDS_432");
  EXPECT_STREQ(data::ConfigEntry(79).captionKey, "IDS_430");
  EXPECT_FALSE(data::ConfigEntry(79).byteProtocol);
  for (int n = 1; n <= 80; ++n) EXPECT_EQ(data::ConfigEntry(n).number, n);
}

TEST(ConfigEntriesTest, ValuesOfDeviceBuffers) {
  struct Case {
    int entry;
    QByteArray start;
    QString stored;
  };
  const Case cases[] = {
      {61, QByteArray(1, '\0'), "0"},
      {61, QByteArray(1, '\x35'), "5"},
      {61, QByteArray(1, '\x05'), "-25"},
      {62, QByteArray(1, '\x15'), "15"},
      {53, "2.10\0garbage", "2.10"},
      {80, "#5#\r", "#5#\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(data::StoredValueFromDevice(c.entry, data::kModeProgrammedPoints, Buffer(c.start)), c.stored);
  }
  // A name block keeps all 96 bytes; in adapter groups 66 keeps 16.
  const QString name = data::StoredValueFromDevice(63, data::kModeProgrammedPoints, Buffer("ABC"));
  EXPECT_EQ(name, QString("ABC") + QString(93, QChar(0)));
  EXPECT_EQ(data::StoredValueFromDevice(66, data::kModeAdapter, Buffer("\x01\x02")).size(), 16);
  EXPECT_EQ(data::StoredValueFromDevice(66, data::kModeSeal, Buffer("\x01\x02")), QString("\x01\x02"));
}

TEST(ConfigEntriesTest, StoredValuesBackToDeviceBytes) {
  EXPECT_EQ(data::DeviceBytesFromStored(61, 0, "-10"), QByteArray(1, '\x20'));
  EXPECT_EQ(data::DeviceBytesFromStored(61, 0, ""), QByteArray(1, '\x30'));
  EXPECT_EQ(data::DeviceBytesFromStored(62, 0, "15"), QByteArray(1, '\x15'));
  EXPECT_EQ(data::DeviceBytesFromStored(80, 0, "#5#\\x0D"), QByteArray("#5#\r"));
  EXPECT_EQ(data::DeviceBytesFromStored(1, 0, "a\\x0Db"), QByteArray("a\rb"));
  // Entry 79 as the advanced editor stores it: every byte escaped.
  EXPECT_EQ(data::DeviceBytesFromStored(79, 0, "\\x41\\xFF").left(3), QByteArray("A\xFF\0", 3));
  EXPECT_EQ(data::DeviceBytesFromStored(79, 0, "\\x41\\xFF").size(), 96);
}

TEST(ConfigEntriesTest, BufferToTextStopsAtTheFirstZeroUnlessRaw) {
  const QByteArray b("ab\0cd", 5);
  EXPECT_EQ(data::BufferToText(b, false, 5), QByteArray("ab"));
  EXPECT_EQ(data::BufferToText(b, true, 5), b);
  EXPECT_EQ(data::BufferToText(b, true, 4), b.left(4));
}

class ConfigEntriesDbTest : public DataModuleTest {};

TEST_F(ConfigEntriesDbTest, RawBlocksWithEveryByteValueComeBackFromTheDatabase) {
  // Three 96-byte blocks cover all 256 byte values (and a few twice).
  for (int part = 0; part < 3; ++part) {
    QByteArray raw(96, '\0');
    for (int i = 0; i < 96; ++i) raw[i] = static_cast<char>((part * 96 + i) % 256);
    const int entry = 67 + part;
    const QString value = data::StoredValueFromDevice(entry, data::kModeAdapter, raw + QByteArray(4, '\0'));
    data::SetConfigValue(value, entry, 7);
    const QString stored = data::GetConfigValue(entry, 7);
    EXPECT_EQ(data::DeviceBytesFromStored(entry, data::kModeAdapter, stored), raw) << entry;
  }
}

}  // namespace
