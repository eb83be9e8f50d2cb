// The current group in the real main window: the start-up connection and
// group, the title, and the menus that follow the group's mode.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QToolButton>

#include "core/ui/device_panel.h"
#include "core/ui/main_window.h"
#include "core/settings.h"
#include "data/current_group.h"
#include "devices/device_state.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "support/db_fixture.h"
#include "support/main_window_fixture.h"

namespace {

class MainWindowGroupTest : public ::testing::Test {
 protected:
  // The program folder's default database, with these groups.
  void PlaceDatabase(const QList<std::tuple<int, const char*, int>>& groups,
                     const QString& installation = QString()) {
    testsupport::TestDatabase fresh;
    for (const auto& [id, name, mode] : groups)
      fresh.Exec("insert into grupa (grupa_id, g_nazwa, g_tryb) values (:P0, :P1, :P2)",
                 {id, QString::fromUtf8(name), mode});
    fresh.Exec("update konfig set c_nazwa = :P0", {installation});
    fresh.Close();
    ASSERT_TRUE(QFile::copy(fresh.path(), core::DefaultLocalDatabase(folder.AppDir())));
  }
  QAction* Item(TformMAIN* window, const char* name) {
    return window->findChild<QAction*>(QString::fromLatin1(name));
  }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
};

TEST_F(MainWindowGroupTest, TheStoredGroupIsCurrentAtStartWithItsMenusAndTitle) {
  PlaceDatabase({{7, "Zachód", 0}, {8, "Plomby", 5}}, QString::fromUtf8("Zakład"));
  folder.WriteFile("harvex2.ini", "[CZYTNIK]\r\nGRUPA=8\r\n");
  TformMAIN* window = windows.CreateAndShow();
  EXPECT_EQ(data::GetCurrentGroup(), 8);
  EXPECT_EQ(window->windowTitle().toStdString(),
            "VELMARA      Grupa rejestratorów:  Plomby,   Baza danych:  Zakład");
  EXPECT_TRUE(window->mPLOMBA->menuAction()->isVisible());
  EXPECT_FALSE(window->Funkcje1->menuAction()->isVisible());
  EXPECT_FALSE(window->Harmonogramyobchodowe1->isEnabled());
  EXPECT_FALSE(window->Raportwypoycze1->isVisible());  // loan reports hidden in a seal group
  window->close();
  windows.Destroy();
  // Written back at close.
  EXPECT_TRUE(folder.ReadFile("harvex2.ini").contains("GRUPA=8"));
}

TEST_F(MainWindowGroupTest, AStoredGroupThatVanishedGivesTheFirstByName) {
  PlaceDatabase({{7, "Zachód", 3}, {8, "Północ", 0}});
  folder.WriteFile("harvex2.ini", "[CZYTNIK]\r\nGRUPA=5\r\n");
  TformMAIN* window = windows.CreateAndShow();
  EXPECT_EQ(data::GetCurrentGroup(), 8);
  EXPECT_TRUE(window->windowTitle().contains(QString::fromUtf8("Północ")));
  EXPECT_FALSE(window->Kolektor1->menuAction()->isVisible());
}

TEST_F(MainWindowGroupTest, EveryModeSetsTheMenusAsItsTableSays) {
  PlaceDatabase({{1, "a", 0}, {2, "b", 1}, {3, "c", 2}, {4, "d", 3}, {5, "e", 5}, {6, "f", 4}});
  TformMAIN* window = windows.CreateAndShow();
  for (int group : {2, 3, 4, 5, 6, 1}) {
    data::SetCurrentGroup(group);
    const int mode = data::GetCurrentGroupMode();
    for (const data::MenuItemState& state : data::MenuStatesOfMode(mode)) {
      QAction* item = Item(window, state.item);
      ASSERT_NE(item, nullptr) << state.item;
      const bool actual = state.property == data::MenuProperty::Enabled ? item->isEnabled() : item->isVisible();
      EXPECT_EQ(actual, state.value) << "mode " << mode << " " << state.item;
    }
    EXPECT_EQ(window->btCZPUNKTY->isEnabled(), mode != 1) << mode;
  }
  devices::Device().FMemoryGroup = 4;
  data::SetCurrentGroup(3);
  EXPECT_EQ(devices::Device().FMemoryGroup, 0);
}

TEST_F(MainWindowGroupTest, TheDevicePanelsNumberSettlesTheGroup) {
  PlaceDatabase({{7, "Zachód", 0}, {8, "Kolektory", 3}});
  folder.WriteFile("harvex2.ini", "[CZYTNIK]\r\nNUMER=12\r\n");
  TformMAIN* window = windows.CreateAndShow();
  data::ExecSql("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa) values (12, 'K12', 8)");
  data::ProgramCurrentGroup() = data::CurrentGroup();  // none current
  EXPECT_EQ(data::ProgramCurrentGroup().EnsureCurrentGroup(), 8);
  EXPECT_TRUE(window->windowTitle().contains("Kolektory"));
  EXPECT_TRUE(window->Kolektor1->menuAction()->isVisible());
}

TEST_F(MainWindowGroupTest, AFailedConnectionIsReportedAndKept) {
  folder.WriteFile("harvex2.ini", "[BAZY]\r\nLokalna=Tak\r\nBaza=/nonexistent/folder/none.gdb\r\n");
  TformMAIN* window = windows.Create();
  EXPECT_TRUE(window->FSession.connection.failed);
  ASSERT_EQ(windows.Answers().Texts().size(), 1);
  // The fixed text, and the cause on the line below it.
  const QString shown = windows.Answers().Texts()[0];
  EXPECT_TRUE(shown.startsWith(QString::fromUtf8("Podałeś błędne dane. Nie można połączyć się z bazą. (031)\n")))
      << shown.toStdString();
  EXPECT_FALSE(data::LastConnectError().isEmpty());
  EXPECT_EQ(shown.section(QLatin1Char('\n'), 1), data::LastConnectError());
  EXPECT_TRUE(shown.contains("/nonexistent/folder/none.gdb")) << shown.toStdString();
  EXPECT_FALSE(dm->dbDORNIK.Connected());
}

TEST_F(MainWindowGroupTest, AFileThatIsNoDatabaseIsToldApartFromAMissingOne) {
  folder.WriteFile("zwykly.gdb", QByteArray("to nie jest baza danych\n").repeated(1000));
  folder.WriteFile("harvex2.ini", ("[BAZY]\r\nLokalna=Tak\r\nBaza=" + folder.Path("zwykly.gdb") + "\r\n").toUtf8());
  TformMAIN* window = windows.Create();
  EXPECT_TRUE(window->FSession.connection.failed);
  ASSERT_EQ(windows.Answers().Texts().size(), 1);
  const QString shown = windows.Answers().Texts()[0];
  EXPECT_TRUE(shown.startsWith(QString::fromUtf8("Podałeś błędne dane. Nie można połączyć się z bazą. (031)\n")));
  EXPECT_EQ(shown.section(QLatin1Char('\n'), 1), data::LastConnectError());
  EXPECT_TRUE(shown.contains("not a valid database")) << shown.toStdString();
}

}  // namespace
