// The configuration read of a device on devsim into a real database: the
// entries stored per group, the panel, the model limits and the group
// assignment with the device-group choice answered by the test.
#include "devices/device_configuration.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>

#include "data/config_entries.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "data/ui/group_choice_dialog.h"
#include "devices/device_dialogs.h"
#include "devices/device_model_file.h"
#include "devices/device_state.h"
#include "devices/devsim_device.h"
#include "platform/text/cp1250.h"
#include "platform/ui/message_box.h"
#include "support/data_module_fixture.h"

using namespace devices;

namespace {

QString HexOf(const QByteArray& b) { return QString::fromLatin1(b.toHex().toUpper()); }

// An entry as its 100 bytes on the device.
QString RawEntry(int n, const QByteArray& first96) {
  QByteArray b = first96.left(96);
  b.append(100 - b.size(), '\0');
  return QStringLiteral("entry %1 raw %2\n").arg(n).arg(HexOf(b));
}

QByteArray ByteRun(int from, int count) {
  QByteArray b;
  for (int i = 0; i < count; ++i) b.append(static_cast<char>((from + i) % 256));
  return b;
}

class ConfigurationRead : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    device_.emplace();
    SetDeviceDialogs({{}, {}, {}, ChooseDeviceGroup, {}});
    AddGroup(7, "Recorders", data::kModeProgrammedPoints, {5});
    AddGroup(8, "Adapters", data::kModeAdapter, {6});
    AddGroup(9, "Seals", data::kModeSeal, {11});
    AddGroup(10, "More recorders", data::kModeProgrammedPoints);
    data::SetCurrentGroup(9);
  }
  void TearDown() override {
    SetDeviceDialogs({});
    device_.reset();
    DataModuleTest::TearDown();
  }
  void Start(const QString& scenario) {
    ASSERT_TRUE(device_->Start(scenario)) << device_->Sim().ErrorText().toStdString();
  }
  bool Read(bool move = true) {
    QString model;
    return ReadDeviceConfiguration(model, 0, move);
  }
  QString Stored(int entry, int group) { return data::GetConfigValue(entry, group); }
  int Rows(int group) {
    return db().Value(QStringLiteral("select count(*) from konfiguracja where kon_grupa = %1").arg(group).toUtf8()).toInt();
  }
  QByteArray ModelFile() {
    QFile f(device_->ModelFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  std::optional<testsupport::DevsimDevice> device_;
};

TEST_F(ConfigurationRead, ARecordersEntriesGoToItsGroupWithRawBlocksByteForByte) {
  Start("device recorder\nmode 0\nstatus 37 -5\nentry 51 10R0000123\nentry 53 2.10\nentry 64 0101000000000000\n"
        "entry 80 #5#\\x0D\n" +
        RawEntry(61, QByteArray(1, '\x35')) + RawEntry(62, QByteArray(1, '\x15')) +
        RawEntry(63, "Brama <b>1</b>" + QByteArray(82, '\0')) + RawEntry(79, ByteRun(0, 96)) +
        RawEntry(66, QByteArray("\x01\x02\0\x03", 4)));
  platform::ui::Responder answers;
  QString model;
  ASSERT_TRUE(ReadDeviceConfiguration(model, 0, true));
  EXPECT_EQ(model, "10R0");
  EXPECT_TRUE(answers.Texts().isEmpty());
  EXPECT_EQ(data::GetCurrentGroup(), 7);  // the device's group
  EXPECT_EQ(Rows(data::kStagingGroup), 0);  // moved
  ASSERT_EQ(Rows(7), 80);
  for (int n = 1; n <= 80; ++n) {
    SCOPED_TRACE(n);
    QString expected;  // devsim's empty entries read as empty texts
    switch (n) {
      case 51: expected = "10R0000123"; break;
      case 53: expected = "2.10"; break;
      case 61: expected = "5"; break;
      case 62: expected = "15"; break;
      case 63: expected = "Brama <b>1</b>" + QString("\\x00").repeated(82); break;
      case 64: expected = "0101000000000000"; break;
      case 66: expected = "\\x01\\x02"; break;  // a recorder's reserve: text up to the first zero
      case 80: expected = "#5#\\x0D"; break;
      default: break;
    }
    if (n == 79) {
      EXPECT_EQ(data::DeviceBytesFromStored(79, data::kModeProgrammedPoints, Stored(79, 7)), ByteRun(0, 96));
    } else {
      EXPECT_EQ(Stored(n, 7), expected);
    }
  }
  const DeviceState& d = Device();
  EXPECT_EQ(d.panel.serial, "10R0000123");
  EXPECT_EQ(d.panel.version, "2.10");
  EXPECT_EQ(d.panel.name, "Brama <b>1</b>");
  EXPECT_EQ(d.panel.number, "5");
  EXPECT_EQ(d.panel.battery, "Akumulator: 20-30%  3.7 [V]");
  EXPECT_EQ(d.panel.temperature, "Temperatura: -5 [*C]");
  EXPECT_EQ(d.panel.readingMode, "odczytuje zaprogramowane punkty.");
  EXPECT_EQ(d.panel.caption, "Rejestrator");
  EXPECT_TRUE(d.panel.read);
  EXPECT_EQ(d.FDeviceNumber, 5);
  EXPECT_EQ(d.FDeviceKind, kKindRecorder);
  EXPECT_EQ(d.FReadingMode, 0);
  EXPECT_EQ(d.FConfigState, 2);
  EXPECT_EQ(d.PointCapacity, 511);
  EXPECT_EQ(d.FEventCapacity, 4096);
  EXPECT_EQ(d.DeviceModelId, "10R0");
  EXPECT_TRUE(ModelFile().contains("[10R0]\r\npunkty=511\r\nzapisy=4096\r\ngrupa=2\r\n"));
  // The device's row takes the name the device holds.
  EXPECT_EQ(db().Value("select gs_nazwa from grupa_szcz where gs_czytnik = 5").toString(), "Brama <b>1</b>");
}

TEST_F(ConfigurationRead, AnAdaptersInputsAndOutputsAreRawInItsGroupWhateverGroupWasCurrent) {
  // The read starts in a recorder group; the device's group decides.
  QByteArray model("[10A0]\r\ngrupa=1\r\n");
  QFile f(device_->ModelFilePath());
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write(model);
  f.close();
  Start("device adapter\nentry 80 #6#\\x0D\n" + RawEntry(66, QByteArray("\x01\0\x02", 3)) + RawEntry(67, ByteRun(0, 96)) +
        RawEntry(68, ByteRun(96, 96)) + RawEntry(69, ByteRun(192, 96)) + RawEntry(74, QByteArray(96, '\xFF')));
  ASSERT_TRUE(Read());
  EXPECT_EQ(data::GetCurrentGroup(), 8);
  EXPECT_EQ(Device().FDeviceKind, kKindAdapter);
  ASSERT_EQ(Rows(8), 80);
  EXPECT_EQ(Stored(66, 8), "\\x01\\x00\\x02" + QString("\\x00").repeated(13));
  // Every byte value read, stored and read back from the database.
  const QByteArray all = ByteRun(0, 96) + ByteRun(96, 96) + ByteRun(192, 96);
  QByteArray back;
  for (int n = 67; n <= 69; ++n) back += data::DeviceBytesFromStored(n, data::kModeAdapter, Stored(n, 8));
  EXPECT_EQ(back, all);
  EXPECT_EQ(data::DeviceBytesFromStored(74, data::kModeAdapter, Stored(74, 8)), QByteArray(96, '\xFF'));
  // devsim's empty entry: two zeros, blanks, a zero.
  EXPECT_EQ(Stored(70, 8), "\\x00\\x00" + QString(93, ' ') + "\\x00");
}

TEST_F(ConfigurationRead, ASealShowsItsBatteryCodeAndHidesTemperatureAndMode) {
  QFile f(device_->ModelFilePath());
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write("[10S0]\r\ngrupa=4\r\n");
  f.close();
  Start("device seal\nstatus 250 30\nentry 80 #11#\\x0D\n");
  ASSERT_TRUE(Read());
  EXPECT_EQ(data::GetCurrentGroup(), 9);
  EXPECT_EQ(Rows(9), 80);
  EXPECT_EQ(Device().panel.battery, "Bateria: 90%-100");
  EXPECT_EQ(Device().panel.caption, "Plomba");
  EXPECT_FALSE(Device().panel.temperatureAndModeVisible);
  EXPECT_EQ(Stored(51, 9), "10S0000001");
}

TEST_F(ConfigurationRead, AFailedReadShowsTheUnavailablePanelAndTheFallbackCapacities) {
  Start("device recorder\nentry 80 #5#\\x0D\nfault no_reply from=20\n");
  Device().DeviceModelId = "10C0";
  Device().FDeviceKind = kKindCollector;
  EXPECT_FALSE(Read());
  const DeviceState& d = Device();
  EXPECT_EQ(d.panel.serial, "Niedostępny");
  EXPECT_EQ(d.panel.version, "Poniżej 1.5");
  EXPECT_EQ(d.panel.name, "#Brak nazwy#");
  EXPECT_EQ(d.panel.number, "");
  EXPECT_EQ(d.panel.temperature, "Temperatura : [niedostępna]");
  EXPECT_EQ(d.panel.battery, "Akumulator : [niedostępny]");
  EXPECT_EQ(d.panel.readingMode, "odczytuje zaprogramowane punkty.");
  EXPECT_FALSE(d.panel.read);
  EXPECT_EQ(d.PointCapacity, 210);
  EXPECT_EQ(d.FPointCapacity, 210);
  EXPECT_EQ(d.EventCapacity, 1650);
  EXPECT_EQ(d.FEventCapacity, 1650);
  EXPECT_EQ(d.FConfigState, 1);
  EXPECT_EQ(d.DeviceModelId, "10C0");
  EXPECT_EQ(d.FDeviceKind, kKindCollector);
  EXPECT_EQ(data::GetCurrentGroup(), 9);
  EXPECT_EQ(db().Value("select count(*) from konfiguracja").toInt(), 0);
}

TEST_F(ConfigurationRead, AFailedStatusReadShowsItUnavailableRatherThanZero) {
  // Detection 4 requests, the entries 240, the reading mode 1: then the two
  // status reads, each with its retry.
  Start("device recorder\nentry 80 #5#\\x0D\nfault no_reply from=246 count=4\n");
  ASSERT_TRUE(Read());
  EXPECT_EQ(Device().panel.battery, "Akumulator : [niedostępny]");
  EXPECT_EQ(Device().panel.temperature, "Temperatura : [niedostępna]");
}

TEST_F(ConfigurationRead, ADeviceInNoGroupJoinsTheChosenOneOrTheFirstListedWhenTheChoiceIsClosed) {
  struct Case {
    const char* name;
    int row;     // the list row chosen, -1: none
    int result;  // how the dialog closes
    int group;
  };
  // Recorder groups listed by name: "More recorders" (10), "Recorders" (7).
  const Case cases[] = {
      {"chosen", 1, QDialog::Accepted, 7},
      {"closed without choosing", -1, QDialog::Rejected, 10},
  };
  int number = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++number;
    Start(QStringLiteral("device recorder\nentry 80 #%1#\\x0D\nentry 63 Wartownia\n").arg(number));
    platform::ui::Responder answers;
    QStringList listed;
    bool nameEnabled = true;
    answers.QueueDialog([&](QDialog* d) {
      auto* list = d->findChild<QListWidget*>("edGRUPA");
      for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
      nameEnabled = d->findChild<QWidget*>("edNCZYTNIKA")->isEnabled();
      if (c.row >= 0) list->setCurrentRow(c.row);
      return c.result;
    });
    ASSERT_TRUE(Read());
    EXPECT_EQ(listed, (QStringList{"More recorders", "Recorders"}));
    EXPECT_FALSE(nameEnabled);
    EXPECT_EQ(data::GetCurrentGroup(), c.group);
    EXPECT_EQ(db().Value(QStringLiteral("select gs_grupa from grupa_szcz where gs_czytnik = %1").arg(number).toUtf8()).toInt(),
              c.group);
    EXPECT_EQ(db().Value(QStringLiteral("select gs_nazwa from grupa_szcz where gs_czytnik = %1").arg(number).toUtf8())
                  .toString(),
              "Wartownia");
    EXPECT_EQ(Rows(c.group), 80);
    device_.emplace();
  }
}

TEST_F(ConfigurationRead, ADeviceInNoGroupWithNoGroupOfItsKindIsAnError) {
  QFile f(device_->ModelFilePath());
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write("[10C0]\r\ngrupa=3\r\n");
  f.close();
  Start("device collector\nentry 80 #30#\\x0D\n");
  platform::ui::Responder answers;
  answers.QueueDialog([](QDialog*) { return QDialog::Accepted; });
  EXPECT_THROW(Read(), NoDeviceGroupError);
  EXPECT_EQ(db().Value("select count(*) from grupa_szcz where gs_czytnik = 30").toInt(), 0);
  EXPECT_EQ(data::GetCurrentGroup(), 9);
}

TEST_F(ConfigurationRead, TheSettingsCommandReportsTheReadAndTheCheck) {
  struct Case {
    const char* name;
    QString scenario;
    QStringList texts;
  };
  const Case cases[] = {
      {"match", "device recorder\nentry 80 #5#\\x0D\n", {"Zakończono odczyt"}},
      {"a recorder in an adapter group",
       "device recorder\nentry 80 #6#\\x0D\n",
       {"Niezgodność urządzenia i grupy!\nOdczytywane urządzenie rozpoznano jako: rejestrator.\n"
        "Grupa do której zostało przypisane zawiera: przystawki VXA.\nPrzypisz urządzenie do odpowiedniej grupy!"}},
      {"no answer", "device recorder\nfault silence\n", {"Błąd odczytu konfiguracji!"}},
  };
  data::SetConfigValue("kept", 1, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.scenario);
    platform::ui::Responder answers;
    ReadSettingsCommand();
    EXPECT_EQ(answers.Texts(), c.texts);
    // The adapter group's entries stay as they were.
    EXPECT_EQ(Rows(8), 1);
    EXPECT_EQ(Stored(1, 8), "kept");
    device_.emplace();
  }
}

}  // namespace
