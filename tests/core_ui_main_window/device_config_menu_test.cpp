// The device configuration items of the main window's menus: the rights
// they check, and the editors they open through the command registry.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>

#include "core/ui/main_window.h"
#include "platform/lang/lang.h"
#include "support/main_window_fixture.h"

namespace {

class DeviceConfigMenuTest : public ::testing::Test {
 protected:
  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
};

TEST_F(DeviceConfigMenuTest, OnlyAdministratorsOpenTheEditorsFromTheMenus) {
  TformMAIN* window = windows.CreateAndShow();
  ASSERT_NE(window, nullptr);
  window->FSession.user.rights = QStringLiteral("S");
  const int dialogsBefore = windows.Answers().DialogCount();
  const size_t messagesBefore = windows.Answers().Messages().size();
  window->Edytuj1->trigger();
  window->Zapisz2->trigger();
  EXPECT_EQ(windows.Answers().DialogCount(), dialogsBefore);
  ASSERT_EQ(windows.Answers().Messages().size(), messagesBefore + 2);
  EXPECT_EQ(windows.Answers().Messages().back().text,
            platform::lang::Tr(QStringLiteral("main_window"), QStringLiteral("IDS_53")));
  EXPECT_FALSE(window->FConfigEdited);

  window->FSession.user.rights = QStringLiteral("A");
  QStringList opened;
  windows.Answers().QueueDialog([&](QDialog* d) {
    opened << d->objectName();
    return QDialog::Accepted;
  });
  windows.Answers().QueueDialog([&](QDialog* d) {
    opened << d->objectName();
    return QDialog::Accepted;
  });
  window->Edytuj1->trigger();
  window->Edytuj2->trigger();
  EXPECT_EQ(opened, (QStringList{"formKONFIG1", "formKONFIG2"}));
  EXPECT_TRUE(window->FConfigEdited);
}

}  // namespace
