// "czytniki.ini": defaults, write-back and model sections.
#include "devices/device_model_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "devices/device_configuration.h"
#include "devices/device_state.h"
#include "platform/ini/ini_file.h"

using namespace devices;

namespace {

class ModelFile : public ::testing::Test {
 protected:
  QString Path() const { return dir_.filePath(QString::fromLatin1(kDeviceModelFileName)); }
  void Write(const QByteArray& text) {
    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QByteArray Read() const {
    QFile f(Path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir_;
};

}  // namespace

TEST_F(ModelFile, AFreshFolderGetsTheKeysWithTheirDefaults) {
  DeviceModelFile file(Path());
  EXPECT_EQ(file.BaudRate(), 57600);
  EXPECT_EQ(file.AnswerDelay(), 30);
  const ModelCapacities m = file.ReadModel(QStringLiteral("10C0"));
  EXPECT_EQ(m.points, 511);
  EXPECT_EQ(m.events, 65536);
  EXPECT_EQ(m.kind, kKindRecorder);
  EXPECT_EQ(Read(), QByteArray("[MAIN]\r\npredkosc=57600\r\nzwloka=30\r\n\r\n"
                               "[10C0]\r\npunkty=511\r\nzapisy=65536\r\ngrupa=2\r\n"))
      << Read().toStdString();
}

TEST_F(ModelFile, ValuesInTheFileAreUsedAndMissingKeysAdded) {
  Write("[MAIN]\r\nzwloka=80\r\n[10A0]\r\ngrupa=1\r\nzapisy=abc\r\n");
  DeviceModelFile file(Path());
  EXPECT_EQ(file.AnswerDelay(), 80);
  EXPECT_EQ(file.BaudRate(), 57600);
  const ModelCapacities m = file.ReadModel(QStringLiteral("10A0"));
  EXPECT_EQ(m.kind, kKindAdapter);
  EXPECT_EQ(m.events, 4096) << "not a number: the default";
  const platform::ini::IniFile ini(Path());
  EXPECT_EQ(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("predkosc"), {}), QStringLiteral("57600"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("10A0"), QStringLiteral("zapisy"), {}), QStringLiteral("4096"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("10A0"), QStringLiteral("punkty"), {}), QStringLiteral("511"));
}

TEST_F(ModelFile, IdsThatAreNotFourLettersOrDigitsUseTheDefaultSection) {
  const struct {
    const char* id;
    const char* section;
  } cases[] = {{"10C0", "10C0"}, {"10s0", "10s0"}, {"", "err"}, {"10C", "err"},
               {"1]C0", "err"},  {"1=C0", "err"},  {" 10C", "err"}, {"10C0X", "err"},
               {"10C0\n", "err"}, {"10C0\r\n", "err"}, {"\n10C0", "err"}};
  for (const auto& c : cases)
    EXPECT_EQ(DeviceModelFile::SectionOf(QString::fromLatin1(c.id)), QString::fromLatin1(c.section)) << c.id;
  DeviceModelFile file(Path());
  file.ReadModel(QStringLiteral("]\r\n[MAIN"));
  const platform::ini::IniFile ini(Path());
  EXPECT_EQ(ini.SectionNames(), QStringList{QStringLiteral("err")});
  // An id with a line break behind it is written back under "err" too,
  // rather than not at all.
  Write("");
  file.ReadModel(QStringLiteral("10C0\n"));
  EXPECT_EQ(Read(), QByteArray("[err]\r\npunkty=511\r\nzapisy=65536\r\ngrupa=2\r\n")) << Read().toStdString();
}

TEST_F(ModelFile, TheCollectorsDefaultEventCapacity) {
  EXPECT_EQ(DeviceModelFile::DefaultRecordCapacity(QStringLiteral(" 10c0 ")), 65536);
  EXPECT_EQ(DeviceModelFile::DefaultRecordCapacity(QStringLiteral("10A0")), 4096);
  EXPECT_EQ(DeviceModelFile::DefaultRecordCapacity({}), 4096);
}

TEST_F(ModelFile, ModelGroupReadsWithoutWriting) {
  DeviceModelFile file(Path());
  EXPECT_EQ(file.ModelGroup(QStringLiteral("10S0")), kKindRecorder);
  EXPECT_FALSE(QFile::exists(Path()));
  Write("[10S0]\r\ngrupa=4\r\n[err]\r\ngrupa=3\r\n");
  EXPECT_EQ(file.ModelGroup(QStringLiteral("10S0")), kKindSeal);
  EXPECT_EQ(file.ModelGroup({}), kKindCollector);
  EXPECT_EQ(Read(), QByteArray("[10S0]\r\ngrupa=4\r\n[err]\r\ngrupa=3\r\n"));
}

// A value the program cannot use takes the key's default, and the default is
// what is written back.
TEST_F(ModelFile, ValuesOutOfRangeTakeTheDefault) {
  const struct {
    const char* key;
    const char* value;
    int expected;
  } cases[] = {
      {"zapisy", "2147483647", 4096}, {"zapisy", "0", 4096},      {"zapisy", "65537", 4096},
      {"zapisy", "65536", 65536},     {"zapisy", "1", 1},         {"punkty", "-1", 511},
      {"punkty", "65536", 511},       {"punkty", "65535", 65535}, {"grupa", "77", kKindRecorder},
      {"grupa", "0", kKindRecorder},  {"grupa", "-2147483648", kKindRecorder},
      {"grupa", "4", kKindSeal},      {"grupa", "1", kKindAdapter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    Write(QByteArray("[10A0]\r\n") + c.key + "=" + c.value + "\r\n");
    const ModelCapacities m = DeviceModelFile(Path()).ReadModel(QStringLiteral("10A0"));
    const int read = QByteArray(c.key) == "zapisy" ? m.events : QByteArray(c.key) == "punkty" ? m.points : m.kind;
    EXPECT_EQ(read, c.expected);
    const platform::ini::IniFile ini(Path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("10A0"), QString::fromLatin1(c.key), {}), QString::number(c.expected));
    if (QByteArray(c.key) == "grupa") {
      EXPECT_EQ(DeviceModelFile(Path()).ModelGroup(QStringLiteral("10A0")), c.expected);
    }
  }
  const struct {
    const char* key;
    const char* value;
    int expected;
  } main[] = {{"predkosc", "12345", 57600}, {"predkosc", "-9600", 57600}, {"predkosc", "0", 57600},
              {"predkosc", "115200", 115200}, {"zwloka", "-1", 30}, {"zwloka", "2147483647", 30},
              {"zwloka", "0", 0}, {"zwloka", "60000", 60000}};
  for (const auto& c : main) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    Write(QByteArray("[MAIN]\r\n") + c.key + "=" + c.value + "\r\n");
    DeviceModelFile file(Path());
    EXPECT_EQ(QByteArray(c.key) == "predkosc" ? file.BaudRate() : file.AnswerDelay(), c.expected);
    const platform::ini::IniFile ini(Path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("MAIN"), QString::fromLatin1(c.key), {}), QString::number(c.expected));
  }
}

TEST_F(ModelFile, ModelGroupFromIniReadsTheKindOfTheProgramsModelFile) {
  Write("[10A0]\r\ngrupa=1\r\n[err]\r\ngrupa=4\r\n");
  const QString saved = devices::Device().modelFilePath;
  devices::Device().modelFilePath = Path();
  EXPECT_EQ(devices::ModelGroupFromIni(QStringLiteral("10A0")), 1);
  EXPECT_EQ(devices::ModelGroupFromIni(QString()), 4);  // section [err]
  EXPECT_EQ(devices::ModelGroupFromIni(QStringLiteral("10C0")), 2);
  devices::Device().modelFilePath = dir_.filePath(QStringLiteral("missing/czytniki.ini"));
  EXPECT_EQ(devices::ModelGroupFromIni(QStringLiteral("10A0")), 2);
  devices::Device().modelFilePath = saved;
}
