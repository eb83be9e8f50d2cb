// The patrol schedule window as the program opens it: from the main menu,
// on the current group, with the rights check before it.
#include <gtest/gtest.h>

#include <QAction>

#include "core/ui/main_window.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "schedules/ui/patrol_schedules_window.h"
#include "support/main_window_fixture.h"

namespace {

TEST(PatrolSchedulesMenu, TheMenuItemOpensTheWindowOnTheCurrentGroup) {
  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
  TformMAIN* main = windows.CreateAndShow();
  ASSERT_TRUE(main);
  ASSERT_TRUE(formHarmonogramy);
  data::ExecSql("insert into grupa (grupa_id, g_nazwa, g_tryb) values (3, 'Magazyn', 0)");
  data::SetCurrentGroup(3);
  int rows = -1;
  windows.Answers().QueueDialog([&rows](QDialog* d) {
    EXPECT_EQ(d, formHarmonogramy);
    rows = dm->tbHarmonogram_N.RecordCount();
    return 0;
  });
  main->Harmonogramyobchodowe1->trigger();
  EXPECT_EQ(rows, 16);
  EXPECT_EQ(data::SelectValue("select count(*) from harmonogram_n where hn_grupa = 3"), QStringLiteral("16"));

  // A restricted user is stopped before the window.
  main->FSession.user.rights = "O";
  const int dialogs = windows.Answers().DialogCount();
  main->Harmonogramyobchodowe1->trigger();
  EXPECT_EQ(windows.Answers().DialogCount(), dialogs);
}

}  // namespace
