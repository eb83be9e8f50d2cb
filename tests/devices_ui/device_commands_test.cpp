// The write commands and the device setup against devsim, with the dialogs
// and boxes answered by the test and the busy state watched.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include "data/config_entries.h"
#include "data/db_tormic.h"
#include "data/kinds.h"
#include "devices/busy.h"
#include "devices/device_state.h"
#include "devices/ui/device_config_commands.h"
#include "devices/ui/device_setup_dialog.h"
#include "devices/ui/parameters_editor.h"
#include "devices_ui/devsim_group_fixture.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"

namespace {

using platform::ui::Answer;
using platform::ui::Responder;

QString MainText(const char* key) { return platform::lang::Tr(QStringLiteral("main_window"), QLatin1String(key)); }

// Records the busy state's switches.
class BusyRecorder : public devices::BusyUi {
 public:
  BusyRecorder() { devices::SetBusyUi(this); }
  ~BusyRecorder() override { devices::SetBusyUi(nullptr); }
  void SetUiEnabled(bool enabled, bool) override { switches.push_back(enabled); }
  void ResetProgress() override {}
  void ShowProgress(int, int, int, bool) override {}
  void ShowPortState(const QString&, bool) override {}
  // Every start ended, and the state ends enabled.
  bool Balanced() const {
    int depth = 0;
    for (bool on : switches) depth += on ? -1 : 1;
    return depth == 0 && (switches.empty() || switches.back());
  }
  std::vector<bool> switches;
};

class DeviceCommands : public testsupport::DevsimGroupTest {
 protected:
  void SetUp() override {
    DevsimGroupTest::SetUp();
    session_.user.rights = QStringLiteral("A");
    UseGroup(data::kModeProgrammedPoints);
    db().Exec("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa) values (5, 'R5', 7)");
    for (int n = 1; n <= 50; ++n) data::SetConfigValue(QStringLiteral("P%1").arg(n), n, kGroup);
  }
  // A recorder numbered 5.
  void StartRecorder(const QString& more = {}) { Start(QStringLiteral("entry 80 #5#\\x0D\n") + more); }
  QStringList DeviceStores(const QString& what) const {
    QStringList out;
    for (const QString& line : sim_.LogLines(QStringLiteral("STORE")))
      if (line.startsWith(QStringLiteral("STORE ") + what)) out << line;
    return out;
  }
  BusyRecorder busy_;
};

TEST_F(DeviceCommands, WritingParametersOpensTheEditorThenWritesAndSaysItIsDone) {
  StartRecorder();
  Responder answers;
  answers.QueueAnswer(Answer::Yes);
  bool editor = false;
  answers.QueueDialog([&](QDialog* d) {
    editor = qobject_cast<TformKONFIG1*>(d) != nullptr;
    return QDialog::Accepted;
  });
  devices::ui::WriteParametersCommand(nullptr, false);
  EXPECT_TRUE(editor);
  EXPECT_EQ(answers.Texts(), (QStringList{MainText("IDS_413"), MainText("IDS_377"), MainText("IDS_415")}));
  EXPECT_EQ(DeviceStores(QStringLiteral("entry ")).size(), 150);
  EXPECT_TRUE(busy_.Balanced());
  EXPECT_FALSE(devices::BusyScope::Active());
}

TEST_F(DeviceCommands, AfterTheEditorWasOpenedTheStoredSettingsGoWithoutIt) {
  StartRecorder();
  Responder answers;
  answers.QueueAnswer(Answer::Yes);
  devices::ui::WriteSettingsCommand(nullptr, true);
  EXPECT_EQ(answers.DialogCount(), 0);
  EXPECT_EQ(answers.Texts(), (QStringList{MainText("IDS_413"), MainText("IDS_382")}));
  EXPECT_EQ(DeviceStores(QStringLiteral("entry ")).size(), 60);
  EXPECT_TRUE(busy_.Balanced());
}

TEST_F(DeviceCommands, ADeviceThatStopsHalfWayGivesTheFailureAndNoCompletion) {
  // The identification and the configuration read take some 250 requests.
  StartRecorder(QStringLiteral("fault silence from=320\n"));
  Responder answers;
  answers.QueueAnswer(Answer::Yes);
  answers.QueueDialog([](QDialog*) { return QDialog::Accepted; });
  devices::ui::WriteParametersCommand(nullptr, false);
  EXPECT_EQ(answers.Texts(), (QStringList{MainText("IDS_413"), MainText("IDS_376")}));
  EXPECT_TRUE(busy_.Balanced());
  EXPECT_FALSE(devices::BusyScope::Active());
}

TEST_F(DeviceCommands, AConfigurationThatCannotBeReadIsReportedAndNothingIsWritten) {
  StartRecorder(QStringLiteral("fault silence\n"));
  Responder answers;
  answers.QueueAnswer(Answer::Yes);
  devices::ui::WriteSettingsCommand(nullptr, false);
  ASSERT_EQ(answers.Texts().size(), 2);
  EXPECT_TRUE(answers.Texts()[1].startsWith(MainText("IDS_411")));
  EXPECT_EQ(answers.DialogCount(), 0);
  EXPECT_TRUE(busy_.Balanced());
  // No is no write at all.
  Responder no;
  no.QueueAnswer(Answer::No);
  devices::ui::WriteSettingsCommand(nullptr, true);
  EXPECT_EQ(no.Texts(), QStringList{MainText("IDS_413")});
}

// The setup dialog answered with a number.
void QueueSetup(Responder& answers, TformKOFIGCZYT& dialog, int number) {
  answers.QueueDialog([&dialog, number](QDialog*) {
    dialog.edNRCZYTNIKA->setValue(number);
    dialog.btOK->click();
    return dialog.result();
  });
}

TEST_F(DeviceCommands, SetupStoresTheNewNumberOnlyWhenTheDeviceAcceptedIt) {
  StartRecorder();
  TformKOFIGCZYT dialog;
  Responder answers;
  QueueSetup(answers, dialog, 12);
  devices::ui::ConfigureDeviceCommand(&dialog, 0);
  EXPECT_EQ(answers.Texts(), QStringList{MainText("IDS_250")});
  EXPECT_EQ(data::GetConfigValue(80, kGroup), QStringLiteral("#12#\\x0D"));
  ASSERT_EQ(DeviceStores(QStringLiteral("setup")).size(), 1);
  // The settings write carried the new number to the device.
  const auto writes = RequestsOf(23);
  ASSERT_EQ(writes.size(), 60u);
  EXPECT_TRUE(writes[57].data.startsWith("#12#\r"));
  EXPECT_TRUE(busy_.Balanced());
}

TEST_F(DeviceCommands, ASetupTheDeviceRefusesKeepsTheOldNumber) {
  StartRecorder(QStringLiteral("fault no_reply cmd=7\n"));
  TformKOFIGCZYT dialog;
  Responder answers;
  QueueSetup(answers, dialog, 12);
  devices::ui::ConfigureDeviceCommand(&dialog, 0);
  EXPECT_EQ(answers.Texts(), QStringList{MainText("IDS_521")});
  EXPECT_EQ(data::GetConfigValue(80, kGroup), QStringLiteral("#5#\\x0D"));
  EXPECT_TRUE(RequestsOf(23).empty());
  EXPECT_TRUE(busy_.Balanced());
}

TEST_F(DeviceCommands, ANumberOfARecorderGroupIsRefusedToACollector) {
  Start(QStringLiteral("device collector\nentry 80 #9#\\x0D\n"));
  AddGroup(8, QStringLiteral("C"), data::kModeCollector, {9});
  data::SetCurrentGroup(8);
  TformKOFIGCZYT dialog;
  Responder answers;
  QueueSetup(answers, dialog, 5);
  answers.QueueAnswer(Answer::Yes);  // the number exists: assign it anyway
  devices::ui::ConfigureDeviceCommand(&dialog, TformKOFIGCZYT::kCollectorKind);
  EXPECT_EQ(answers.Texts(), (QStringList{MainText("IDS_241"), MainText("IDS_517")}));
  EXPECT_TRUE(DeviceStores(QStringLiteral("setup")).empty());
  EXPECT_TRUE(busy_.Balanced());
}

TEST_F(DeviceCommands, AByteProtocolRecorderTakesNoNumberAbove255) {
  Start(QStringLiteral("protocol byte\n"));
  TformKOFIGCZYT dialog;
  Responder answers;
  QueueSetup(answers, dialog, 300);
  devices::ui::ConfigureDeviceCommand(&dialog, 0);
  EXPECT_EQ(answers.Texts(), QStringList{MainText("IDS_511")});
  EXPECT_TRUE(sim_.LogLines(QStringLiteral("CMD")).filter(QRegularExpression(QStringLiteral(" 7$"))).isEmpty());
  EXPECT_EQ(data::GetConfigValue(80, kGroup), QString());
  EXPECT_TRUE(busy_.Balanced());
}

}  // namespace
