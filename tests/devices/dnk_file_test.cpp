// The ".dnk" file layer: exact bytes in both directions.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "devices/config_editing.h"
#include "devices/dnk_file.h"

namespace {

TEST(DnkFile, LinesEndAtEveryWindowsLineBreakAndKeepNul) {
  struct Case {
    QByteArray bytes;
    QStringList lines;
  };
  const QString nulLine = QStringLiteral(" ") + QChar(u'\0');
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\rc\r\n\r\nd", {"a", "b", "c", "", "d"}},
      {QByteArray("x\r\n \0\r\ny\r\n", 9), {"x", nulLine, "y"}},
      {"\\x0D\\x0A\r\n", {"\\x0D\\x0A"}},
      // cp1250: "Zażółć"
      {"Za\xbf\xf3\xb3\xe6\r\n", {QString::fromUtf8("Zażółć")}},
  };
  for (const Case& c : cases) EXPECT_EQ(devices::DnkLines(c.bytes), c.lines) << c.bytes.toHex().constData();
}

TEST(DnkFile, AFileOfEveryByteValueSurvivesARoundTripByteForByte) {
  // Every byte but the line breaks, in lines of 16; two lines of the empty
  // box marker among them.
  QByteArray file;
  int b = 0;
  for (int line = 0; line < 18; ++line) {
    if (line == 3 || line == 11) {
      file += QByteArray(" \0", 2);
    } else {
      for (int i = 0; i < 16; ++i, ++b) {
        const char c = static_cast<char>(b % 256);
        file += (c == '\r' || c == '\n') ? 'x' : c;
      }
    }
    file += "\r\n";
  }
  EXPECT_EQ(devices::DnkBytes(devices::DnkLines(file)), file);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.dnk"));
  QStringList lines = devices::DnkLines(file);
  ASSERT_TRUE(devices::WriteDnkFile(path, lines, nullptr));
  QStringList back;
  ASSERT_TRUE(devices::ReadDnkFile(path, back, nullptr));
  EXPECT_EQ(back, lines);
  EXPECT_EQ(devices::DnkBytes(back), file);
}

TEST(DnkFile, FailuresGiveTheSystemsText) {
  QTemporaryDir dir;
  QStringList lines{"kept"};
  QString error;
  EXPECT_FALSE(devices::ReadDnkFile(dir.filePath(QStringLiteral("none.dnk")), lines, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(lines, QStringList{"kept"});
  error.clear();
  EXPECT_FALSE(devices::WriteDnkFile(dir.filePath(QStringLiteral("no/such/folder/a.dnk")), lines, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(DnkFile, BoxesExportTheirLinesAndAnEmptyBoxItsMarker) {
  const QString marker = devices::EmptyBoxLine();
  ASSERT_EQ(marker.size(), 2);
  EXPECT_EQ(marker[0], u' ');
  EXPECT_EQ(marker[1], QChar(u'\0'));
  EXPECT_EQ(devices::ParameterBoxLines(QString()), QStringList{marker});
  EXPECT_EQ(devices::ParameterBoxLines(QStringLiteral("abc")), QStringList{"abc"});
  EXPECT_EQ(devices::ParameterBoxLines(QStringLiteral("abc\r\ndef")), (QStringList{"abc", "def"}));
  EXPECT_EQ(devices::SettingsBoxLine(QString()), marker);
  EXPECT_EQ(devices::SettingsBoxLine(QStringLiteral("ABC\r\nsecond")), QStringLiteral("ABC"));
  EXPECT_EQ(devices::SettingsBoxLine(QStringLiteral("  ")), QStringLiteral("  "));
}

TEST(DnkFile, TrimmingRemovesBlanksAndControlCharactersAtBothEnds) {
  EXPECT_EQ(devices::TrimEntryText(QStringLiteral(" \t a b \r\n")), QStringLiteral("a b"));
  EXPECT_EQ(devices::TrimEntryText(devices::EmptyBoxLine()), QString());
  EXPECT_EQ(devices::TrimEntryText(QStringLiteral("\\x0D ")), QStringLiteral("\\x0D"));
}

TEST(NameBlock, ComposedSplitAndComposedAgain) {
  const QString code = QStringLiteral("1234567890123456");
  const QString block = devices::ComposeNameBlock(QStringLiteral("ABC"), code);
  ASSERT_EQ(block.size(), 96);
  EXPECT_EQ(block.left(5), QStringLiteral("ABC\r\n"));
  EXPECT_EQ(block.mid(5, 59), QString(59, QChar(u'\0')));
  EXPECT_EQ(block.mid(64, 16), code);
  EXPECT_EQ(block.mid(80), QString(16, QChar(u'\0')));
  // As the database holds it: control characters escaped.
  QString stored = QStringLiteral("ABC\\x0D\\x0A");
  for (int i = 0; i < 59; ++i) stored += QStringLiteral("\\x00");
  stored += code;
  for (int i = 0; i < 16; ++i) stored += QStringLiteral("\\x00");
  EXPECT_EQ(devices::NameBlockName(stored), QStringLiteral("ABC"));
  EXPECT_EQ(devices::NameBlockExtraText(stored), code);
  // A block read from a device: the name and NULs only.
  QString read = QStringLiteral("ABC");
  for (int i = 0; i < 93; ++i) read += QStringLiteral("\\x00");
  EXPECT_EQ(devices::NameBlockName(read), QStringLiteral("ABC"));
  EXPECT_EQ(devices::NameBlockExtraText(read), QString());
  EXPECT_EQ(devices::NameBlockExtraText(QStringLiteral("Name")), QString());
  EXPECT_EQ(devices::ComposeNameBlock(QString(), QString()), QString(96, QChar(u'\0')));
}

TEST(SettingsEntries, RawEntriesAndTheToleranceCheck) {
  EXPECT_TRUE(devices::IsRawSettingsEntry(63, 0));
  EXPECT_TRUE(devices::IsRawSettingsEntry(79, 5));
  EXPECT_TRUE(devices::IsRawSettingsEntry(66, 2));
  EXPECT_TRUE(devices::IsRawSettingsEntry(74, 2));
  EXPECT_FALSE(devices::IsRawSettingsEntry(66, 0));
  EXPECT_FALSE(devices::IsRawSettingsEntry(75, 2));
  EXPECT_FALSE(devices::IsRawSettingsEntry(80, 2));
  EXPECT_EQ(devices::ToleranceOfBox(QStringLiteral(" 15 ")), 15);
  EXPECT_EQ(devices::ToleranceOfBox(QStringLiteral("60")), 60);
  EXPECT_EQ(devices::ToleranceOfBox(QStringLiteral("61")), -1);
  EXPECT_EQ(devices::ToleranceOfBox(QStringLiteral("-1")), -1);
  EXPECT_EQ(devices::ToleranceOfBox(QString()), -1);
  EXPECT_EQ(devices::ToleranceOfBox(QStringLiteral("x")), -1);
}

}  // namespace
