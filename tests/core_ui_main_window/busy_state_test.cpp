// The busy state of the main window during device transfers, the progress
// display and the port state in status panel 0.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <map>
#include <stdexcept>

#include "core/ui/main_window.h"
#include "data/current_group.h"
#include "devices/busy.h"
#include "devices/config_transfer.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "devices/ui/com_dialog.h"
#include "devices/ui/transfer_notice.h"
#include "platform/ui/message_box.h"
#include "platform/lang/lang.h"
#include "platform/serial/com_port.h"
#include "support/devsim_process.h"
#include "support/main_window_fixture.h"

namespace {

class BusyStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    devices::Device() = devices::DeviceState{};
    folder.WriteFile("harvex2.ini", "[CZYTNIK]\r\nILOSC_PROB=2\r\n");
    folder.WriteFile("czytniki.ini", "[MAIN]\r\nzwloka=150\r\n");
  }
  void TearDown() override { devices::CloseDeviceSession(); }

  std::map<QAction*, bool> EnabledStates(TformMAIN* window) const {
    std::map<QAction*, bool> states;
    for (QAction* action : window->findChildren<QAction*>()) states[action] = action->isEnabled();
    return states;
  }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
};

TEST_F(BusyStateTest, AShortcutDuringATransferDoesNothing) {
  TformMAIN* window = windows.CreateAndShow();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  testsupport::DevsimProcess sim;
  ASSERT_TRUE(sim.Start(QStringLiteral("device recorder\n"))) << sim.ErrorText().toStdString();
  // The first display opened the fixture's port; the transfer goes to devsim.
  devices::CloseDeviceSession();
  window->ComPort->SetPort(sim.SlavePath());
  devices::Device().ConnectionType = devices::kConnectionUndetermined;

  bool sawBusy = false;
  bool ok = false;
  {
    devices::BusyScope busy;
    devices::ReadConfigurationList(ok, [&](int n) {
      devices::ConfigReadProgress(n);
      if (n != 10) return;
      window->activateWindow();
      sawBusy = QTest::qWaitForWindowActive(window) && window->Busy() && !window->Pasekbazy1->isEnabled() &&
                formKOMUNIKAT->isVisible() && window->cursor().shape() == Qt::WaitCursor;
      QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier);
    }, false);
  }
  ASSERT_TRUE(ok);
  EXPECT_TRUE(sawBusy);
  EXPECT_TRUE(window->toolwinBAZY->isVisible());
  EXPECT_TRUE(window->Pasekbazy1->isChecked());
  EXPECT_FALSE(formKOMUNIKAT->isVisible());
  EXPECT_EQ(window->PanelText(9), QStringLiteral("80"));
  EXPECT_EQ(window->pbPOSTEP->value(), 100);
  EXPECT_EQ(window->PanelText(0), sim.SlavePath() + window->Text(QStringLiteral("IDS_63")));
  EXPECT_EQ(window->PortOtwarty1->text(), window->PanelText(0));

  // Afterwards the shortcut works again.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier);
  EXPECT_TRUE(window->toolwinBAZY->isHidden());

  devices::CloseDeviceSession();
  EXPECT_EQ(window->PanelText(0), sim.SlavePath() + window->Text(QStringLiteral("IDS_65")));
  // The state stays shown in another language.
  auto& dispatcher = platform::lang::Dispatcher::Instance();
  dispatcher.SetActiveLanguage(platform::lang::Language::English);
  EXPECT_EQ(window->PanelText(0), sim.SlavePath() + QStringLiteral(": closed"));
  EXPECT_EQ(window->PortOtwarty1->text(), window->PanelText(0));
  dispatcher.SetActiveLanguage(platform::lang::Language::Polish);
}

TEST_F(BusyStateTest, AnErrorInsideATransferRestoresEveryItemAndTheCursor) {
  TformMAIN* window = windows.CreateAndShow();
  const auto before = EnabledStates(window);
  ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const auto& s) { return !s.second; }));
  const Qt::CursorShape logoCursor = window->imLOGO->cursor().shape();
  try {
    devices::BusyScope outer;
    EXPECT_TRUE(window->Busy());
    {
      // A transfer that runs another inside it: the inner end leaves the
      // state on.
      devices::BusyScope inner;
    }
    EXPECT_TRUE(window->Busy());
    for (const auto& [action, enabled] : EnabledStates(window)) EXPECT_FALSE(enabled) << action->objectName().toStdString();
    EXPECT_FALSE(window->toolwinCZYTNIK->isEnabled());
    EXPECT_FALSE(window->close());  // refused while the transfer runs
    throw std::runtime_error("transfer failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(window->Busy());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(EnabledStates(window), before);
  for (QWidget* tool : {window->toolwinCZYTNIK, window->toolwinDUZE, window->toolwinBAZY}) EXPECT_TRUE(tool->isEnabled());
  EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(window->imLOGO->cursor().shape(), logoCursor);
  EXPECT_FALSE(formKOMUNIKAT->isVisible());
}

TEST_F(BusyStateTest, AGroupModeChosenDuringATransferTakesEffectAtItsEnd) {
  TformMAIN* window = windows.CreateAndShow();
  {
    devices::BusyScope busy;
    window->ApplyGroupMode(2);
    for (const data::MenuItemState& state : data::MenuStatesOfMode(2)) {
      auto* item = window->findChild<QAction*>(QString::fromLatin1(state.item));
      if (item && state.property == data::MenuProperty::Enabled) {
        EXPECT_FALSE(item->isEnabled()) << state.item;
      }
    }
  }
  for (const data::MenuItemState& state : data::MenuStatesOfMode(2)) {
    auto* item = window->findChild<QAction*>(QString::fromLatin1(state.item));
    ASSERT_NE(item, nullptr) << state.item;
    if (state.property == data::MenuProperty::Enabled) {
      EXPECT_EQ(item->isEnabled(), state.value) << state.item;
    }
  }
}

TEST_F(BusyStateTest, TheNoticeSaysWhatIsUnderWay) {
  TformMAIN* window = windows.CreateAndShow();
  ASSERT_NE(formKOMUNIKAT, nullptr);
  for (const bool transfer : {true, false}) {
    devices::BusyScope busy(transfer);
    EXPECT_TRUE(formKOMUNIKAT->isVisible());
    const QString first = transfer ? QStringLiteral("Trwa transmisja.....") : QStringLiteral("Trwa obliczanie raportu...");
    EXPECT_EQ(formKOMUNIKAT->lblCaption->text(), first + QStringLiteral("\nProszę czekać."));
  }
  EXPECT_FALSE(formKOMUNIKAT->isVisible());
  (void)window;
}

TEST_F(BusyStateTest, ProgressBarAndCounters) {
  TformMAIN* window = windows.CreateAndShow();
  struct Case {
    void (*callback)(int);
    int n;
    int ownCapacity;
    int bar;
    int panel;
  };
  devices::Device().EventCapacity = 4096;
  devices::Device().PointCapacity = 8;
  const Case cases[] = {
      {devices::ConfigReadProgress, 40, 0, 50, 9},
      {devices::SettingsWriteProgress, 7, 0, 35, 9},
      {devices::ParametersWriteProgress, 25, 0, 50, 9},
      {devices::EventReadProgress, 2048, 0, 50, 5},
      {devices::ReadProgressAllEvents, 2048, 0, 50, 5},
      {devices::EventReadProgress, 1, 8, 12, 5},    // 12.5 goes to 12
      {devices::EventReadProgress, 3, 8, 38, 5},    // 37.5 goes to 38
      {devices::ReadProgressPoints, 1, 0, 12, 3},   // global capacity 8
      {devices::ReadProgressPoints, 5, 0, 62, 3},   // 62.5 goes to 62
  };
  for (const Case& c : cases) {
    devices::Device().FEventCapacity = c.ownCapacity;
    c.callback(c.n);
    EXPECT_EQ(window->pbPOSTEP->value(), c.bar) << c.n;
    EXPECT_EQ(window->PanelText(c.panel), QString::number(c.n));
  }
  devices::ShowNewEventsCount(17);
  EXPECT_EQ(window->PanelText(7), QStringLiteral("17"));
  EXPECT_EQ(window->pbPOSTEP->value(), 62);
  // A capacity of 0 keeps the bar at 0.
  devices::Device().FPointCapacity = 0;
  devices::Device().PointCapacity = 0;
  devices::ReadProgressPoints(9);
  EXPECT_EQ(window->pbPOSTEP->value(), 0);
  devices::ResetProgress();
  for (int panel : {3, 5, 7, 9}) EXPECT_EQ(window->PanelText(panel), QStringLiteral("0"));
}

TEST_F(BusyStateTest, ThePortCommandReopensThePortChosen) {
  TformMAIN* window = windows.CreateAndShow();
  window->FSession.user.rights = QStringLiteral("A");
  testsupport::DevsimProcess first, second;
  ASSERT_TRUE(first.Start(QStringLiteral("protocol byte\n"))) << first.ErrorText().toStdString();
  ASSERT_TRUE(second.Start(QStringLiteral("protocol byte\n"))) << second.ErrorText().toStdString();
  window->ComPort->SetPort(first.SlavePath());

  // Cancel keeps the port; OK takes the one chosen. Either way the port is
  // open again afterwards.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    QString remembered;
    windows.Answers().QueueDialog([&](QDialog* d) {
      auto* dialog = qobject_cast<TformCOM*>(d);
      remembered = dialog->edCOM->currentText();
      dialog->edCOM->addItem(second.SlavePath());
      dialog->edCOM->setCurrentIndex(dialog->edCOM->count() - 1);
      (ok ? dialog->btOK : dialog->btANULUJ)->click();
      return dialog->result();
    });
    window->Ustawieniaportu1Click();
    const QString port = ok ? second.SlavePath() : first.SlavePath();
    EXPECT_EQ(window->ComPort->Port(), port);
    EXPECT_TRUE(window->ComPort->Connected());
    EXPECT_TRUE(devices::Device().portOpen);
    EXPECT_EQ(window->PanelText(0), port + window->Text(QStringLiteral("IDS_63")));
  }
  EXPECT_EQ(window->FSession.settings.port.port, second.SlavePath());
}

}  // namespace
