// The default description files beside the program, generated per language
// from one master per group type and one table of texts, and their reading.
#include "data/default_descriptions.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/db_fixture.h"

namespace {

using data::DefaultDescription;

TEST(DefaultDescriptionFiles, EveryTypeAndLanguageNamesTheTwentySystemEvents) {
  for (const char* base : {"domysop", "domysop_dowolne", "domysop_vxa", "domysop_vxc", "domysop_plomba"}) {
    for (const char* suffix : {"", "_ge", "_en", "_ru", "_it"}) {
      const QString name = QString::fromLatin1(base) + QString::fromLatin1(suffix) + ".txt";
      SCOPED_TRACE(name.toStdString());
      std::vector<DefaultDescription> lines;
      ASSERT_TRUE(data::ReadDefaultDescriptions(testsupport::ProgramDir() + "/" + name, &lines));
      ASSERT_EQ(lines.size(), 20u);
      for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(lines[i].code, i + 1);
        EXPECT_FALSE(lines[i].name.isEmpty());
        EXPECT_LE(lines[i].name.size(), 20);
      }
      // The event storage appends the parameter to names holding these words.
      for (int code : {1, 2}) EXPECT_TRUE(lines[code - 1].name.toLower().contains("obwodu")) << code;
      for (int code : {13, 14}) EXPECT_TRUE(lines[code - 1].name.toLower().contains("sabotazu")) << code;
    }
  }
}

TEST(DefaultDescriptionFiles, AreCp1250WithCrLf) {
  QFile file(testsupport::ProgramDir() + "/domysop_vxc.txt");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("1\tPrzerwa obwodu\r\n"));
  // "Pamięć pełna": ę, ć and ł in cp1250.
  EXPECT_TRUE(bytes.contains("11\tPami\xea\xe6 pe\xb3na\r\n"));
}

TEST(DefaultDescriptionFiles, LinesAreParsedAsCodeTabName) {
  struct Case {
    QByteArray line;
    int code;
    QString name;
  } cases[] = {
      {"  5\t  Alarm  \r\n", 5, "Alarm"},
      {"21\tPunkt\tdalej\r\n", 21, "Punkt\tdalej"},
      {"bez tabulatora\r\n", 0, "...................."},
      {"\r\n", 0, "...................."},
      {"x1\tNazwa\r\n", 0, "...................."},
      {"0\tZero\r\n", 0, "...................."},
      {"7\t\xa3\xf3\x64\x9f\n", 7, QString::fromUtf8("Łódź")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    const auto lines = data::ParseDefaultDescriptions(c.line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].code, c.code);
    EXPECT_EQ(lines[0].name, c.name);
  }
  EXPECT_EQ(data::ParseDefaultDescriptions("1\tA\r\n\r\n2\tB").size(), 3u);
  EXPECT_TRUE(data::ParseDefaultDescriptions("").empty());
}

TEST(DefaultDescriptionFiles, AMissingFileCannotBeRead) {
  std::vector<DefaultDescription> lines;
  EXPECT_FALSE(data::ReadDefaultDescriptions(testsupport::ProgramDir() + "/domysop_none.txt", &lines));
}

}  // namespace
