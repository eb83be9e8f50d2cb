// "Odczyt ustawień" from the recorder menu, end to end: the program's
// windows, a device on devsim in no group, the device-group choice answered
// by the test, the panel and the title afterwards.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include "core/ui/device_panel.h"
#include "core/ui/main_window.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/sql_helpers.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "platform/serial/com_port.h"
#include "support/devsim_process.h"
#include "support/main_window_fixture.h"

namespace {

class ReadSettingsCommandTest : public ::testing::Test {
 protected:
  void TearDown() override { devices::CloseDeviceSession(); }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
};

TEST_F(ReadSettingsCommandTest, TheMenuItemPutsANewDeviceIntoTheChosenGroupAndFillsThePanel) {
  TformMAIN* window = windows.CreateAndShow();
  data::ExecSql(QStringLiteral("insert into grupa (grupa_id, g_nazwa, g_tryb) values (41, 'Alfa', 0)"));
  data::ExecSql(QStringLiteral("insert into grupa (grupa_id, g_nazwa, g_tryb) values (42, 'Patrol', 0)"));
  data::ExecSql(QStringLiteral("insert into grupa (grupa_id, g_nazwa, g_tryb) values (43, 'Bramy', 2)"));
  testsupport::DevsimProcess sim;
  ASSERT_TRUE(sim.Start(QStringLiteral("device recorder\nentry 80 #12#\\x0D\nentry 63 <i>Brama</i>\nstatus 36 21\n")))
      << sim.ErrorText().toStdString();
  devices::CloseDeviceSession();
  window->ComPort->SetPort(sim.SlavePath());

  QStringList listed;
  windows.Answers().QueueDialog([&](QDialog* d) {
    auto* list = d->findChild<QListWidget*>("edGRUPA");
    for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    list->setCurrentRow(1);
    return QDialog::Accepted;
  });
  const int before = static_cast<int>(windows.Answers().Messages().size());
  window->mnOdczytUstawien->trigger();

  EXPECT_EQ(listed, (QStringList{"Alfa", "Patrol"}));
  EXPECT_EQ(data::GetCurrentGroup(), 42);
  EXPECT_TRUE(window->windowTitle().contains("Patrol"));
  EXPECT_EQ(data::GetConfigValue(80, 42), "#12#\\x0D");
  ASSERT_EQ(static_cast<int>(windows.Answers().Messages().size()), before + 1);
  EXPECT_EQ(windows.Answers().Messages().back().text, "Zakończono odczyt");
  TformCZYTNIKDANE* panel = formCZYTNIKDANE;
  EXPECT_EQ(panel->lbNUMER->text(), "12");
  EXPECT_EQ(panel->lbNAZWA->text(), "<i>Brama</i>");
  EXPECT_EQ(panel->lbNRSER->text(), "10R0000001");
  EXPECT_EQ(panel->Napiecie->text(), "Akumulator: 10-20%  3.6 [V]");
  EXPECT_EQ(panel->Temperatura->text(), "Temperatura: 21 [*C]");
  EXPECT_EQ(panel->gbCZYTNIK->palette().color(QPalette::Window), QColor(0, 255, 0));
  EXPECT_EQ(devices::Device().FConfigState, 2);
}

}  // namespace
