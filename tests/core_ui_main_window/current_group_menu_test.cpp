// The current group end to end: the working copy of the descriptions built
// at start, and "Wybór aktualnej grupy" run from the main window's menu
// against a real database, the group choice answered by the test.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "core/application.h"
#include "core/settings.h"
#include "core/ui/main_window.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "data/ui/group_choices.h"
#include "devices/device_state.h"
#include "platform/dataset/dataset.h"
#include "support/db_fixture.h"
#include "support/main_window_fixture.h"

namespace {

constexpr int kRecorders = 7;
constexpr int kCollectors = 8;
constexpr int kSeals = 9;
constexpr int kNewGroup = 10;

// The group choice: the entry of that group, confirmed or cancelled.
std::function<int(QDialog*)> Choose(int group, bool confirm = true) {
  return [group, confirm](QDialog* d) {
    auto* dialog = static_cast<TformKTGRUPA*>(d);
    for (int row = 0; row < dialog->edGRUPA->count(); ++row)
      if (dialog->edGRUPA->item(row)->data(Qt::UserRole).toInt() == group) dialog->edGRUPA->setCurrentRow(row);
    (confirm ? dialog->btOK : dialog->btANULUJ)->click();
    return dialog->result();
  };
}

class CurrentGroupMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    devices::Device() = devices::DeviceState{};
    folder.WriteFile("harvex2.ini", "[CZYTNIK]\r\nGRUPA=7\r\n");
    testsupport::TestDatabase fresh;
    for (const auto& [id, name, mode] : {std::tuple{kRecorders, "Obiekt", 0}, std::tuple{kCollectors, "Kolektory", 3},
                                         std::tuple{kSeals, "Plomby", 5}, std::tuple{kNewGroup, "Nowa", 0}})
      fresh.Exec("insert into grupa (grupa_id, g_nazwa, g_tryb) values (:P0, :P1, :P2)", {id, name, mode});
    auto point = [&](int group, int version, int code, const char* name, const char* patrol = "N", int schedule = 0) {
      fresh.Exec("insert into info (i_kodkarty, i_nazwakarty, i_llas, i_wersja, i_grupa, i_kasowanie, i_personal, "
                 "i_obchodowy, i_inicjujacy, i_incydent, i_wypozyczeniowy, i_harmonogram) values "
                 "(:P0, :P1, '0102030405AA21', :P2, :P3, 'N', 'N', :P4, 'N', 'N', 'N', :P5)",
                 {code, name, version, group, patrol, schedule});
    };
    point(kRecorders, 1, 21, "Brama", "T", 3);
    point(kRecorders, 1, 22, "Wyjscie");
    // An old working copy, and descriptions left staged by a read that was cut off.
    point(kRecorders, 999, 21, "Stara nazwa");
    point(kRecorders, 999, 30, "Usunięty");
    point(-999, 999, 21, "Ze stagingu");
    point(-999, 1, 21, "Ze stagingu");
    point(kCollectors, 1, 40, "Magazyn");
    point(kCollectors, 1, 41, "Zepsuty");
    point(kCollectors, 999, 40, "Stara nazwa");
    fresh.Close();
    ASSERT_TRUE(QFile::copy(fresh.path(), core::DefaultLocalDatabase(folder.AppDir())));
  }

  // code;name;patrol;schedule of a group's rows of one version, by code.
  QStringList Rows(int group, int version) {
    QStringList out;
    auto q = data::OpenQuery(QStringLiteral("select i_kodkarty, i_nazwakarty, i_obchodowy, i_harmonogram from info "
                                            "where i_grupa = :P0 and i_wersja = :P1 order by i_kodkarty"),
                             {group, version});
    for (q->First(); !q->Eof(); q->Next())
      out << QStringLiteral("%1;%2;%3;%4")
                 .arg(q->FieldAt(0).AsInteger())
                 .arg(q->FieldAt(1).AsString().trimmed())
                 .arg(q->FieldAt(2).AsString().trimmed())
                 .arg(q->FieldAt(3).AsInteger());
    return out;
  }
  int Count(const QString& sql) { return data::SelectValue(sql).trimmed().toInt(); }
  // The codes dm.tbINFO shows.
  QList<int> ShownCodes() {
    QList<int> codes;
    auto& info = dm->tbINFO;
    for (info.First(); !info.Eof(); info.Next()) codes << info.FieldByName(QStringLiteral("I_KODKARTY")).AsInteger();
    return codes;
  }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
};

TEST_F(CurrentGroupMenuTest, TheStartBuildsTheWorkingCopyOfTheStoredGroupAndClearsTheStaging) {
  windows.CreateAndShow();
  EXPECT_EQ(data::GetCurrentGroup(), kRecorders);
  EXPECT_EQ(Rows(kRecorders, 999), QStringList({"21;Brama;T;3", "22;Wyjscie;N;0"}));
  EXPECT_EQ(Rows(kRecorders, 999), Rows(kRecorders, 1));
  EXPECT_EQ(Count("select count(*) from info where i_grupa = -999"), 0);
  EXPECT_EQ(ShownCodes(), QList<int>({21, 22}));
  EXPECT_FALSE(core::ProgramEnding());
}

TEST_F(CurrentGroupMenuTest, AGroupChosenFromTheMenuBecomesCurrentWithItsWorkingCopyAndMenus) {
  TformMAIN* window = windows.CreateAndShow();
  struct Case {
    int group;
    const char* name;
    int mode;
  };
  for (const Case c : {Case{kCollectors, "Kolektory", 3}, Case{kSeals, "Plomby", 5}, Case{kNewGroup, "Nowa", 0},
                       Case{kRecorders, "Obiekt", 0}}) {
    SCOPED_TRACE(c.name);
    devices::Device().FMemoryGroup = 12;
    windows.Answers().QueueDialog(Choose(c.group));
    window->Aktualnagrupa1->trigger();

    EXPECT_EQ(data::GetCurrentGroup(), c.group);
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("  ") + c.name + ",")) << window->windowTitle().toStdString();
    EXPECT_EQ(Rows(c.group, 999), Rows(c.group, 1));
    EXPECT_EQ(dm->tbINFO.Param(QStringLiteral("i_grupa")).toInt(), c.group);
    EXPECT_EQ(devices::Device().FMemoryGroup, 0);
    EXPECT_EQ(devices::Device().CurrentGroupClass, c.mode);
    EXPECT_EQ(window->Kolektor1->menuAction()->isVisible(), c.mode == 3);
    EXPECT_EQ(window->mPLOMBA->menuAction()->isVisible(), c.mode == 5);
    EXPECT_EQ(window->Funkcje1->menuAction()->isVisible(), c.mode == 0);
    EXPECT_EQ(window->Raportwypoycze1->isVisible(), c.mode != 5);
    EXPECT_EQ(window->ToolbarButton975->text(), c.mode == 5 ? QStringLiteral("PLOMB") : QString::fromUtf8("Wypożyczeń"));
  }
  // The old working copy of the collectors was replaced; the new group got
  // the blank set of codes 21 to 511 in both versions.
  EXPECT_EQ(Rows(kCollectors, 999), QStringList({"40;Magazyn;N;0", "41;Zepsuty;N;0"}));
  EXPECT_EQ(Count("select count(*) from info where i_grupa = 10 and i_wersja = 999"), 491);
  EXPECT_EQ(Count("select count(*) from info where i_grupa = 10 and i_wersja = 1"), 491);
  EXPECT_EQ(ShownCodes(), QList<int>({21, 22}));
  EXPECT_TRUE(windows.Answers().Messages().empty());
}

TEST_F(CurrentGroupMenuTest, ACancelledChoiceOrARestrictedUserChangesNothing) {
  TformMAIN* window = windows.CreateAndShow();
  devices::Device().FMemoryGroup = 12;
  windows.Answers().QueueDialog(Choose(kCollectors, false));
  window->Aktualnagrupa1->trigger();
  EXPECT_EQ(windows.Answers().DialogCount(), 2);  // the login, the choice
  EXPECT_EQ(data::GetCurrentGroup(), kRecorders);
  EXPECT_EQ(Rows(kCollectors, 999), QStringList({"40;Stara nazwa;N;0"}));
  EXPECT_EQ(devices::Device().FMemoryGroup, 12);

  window->FSession.user.rights = "O";
  window->Aktualnagrupa1->trigger();
  EXPECT_EQ(windows.Answers().DialogCount(), 2);
  EXPECT_EQ(windows.Answers().Texts(), QStringList({QString::fromUtf8("Brak odpowiednich uprawnień.")}));
  EXPECT_EQ(data::GetCurrentGroup(), kRecorders);
}

// A working copy that cannot be built ends the program after its message;
// the copy it had stays as it was.
TEST_F(CurrentGroupMenuTest, AWorkingCopyThatCannotBeBuiltEndsTheProgram) {
  TformMAIN* window = windows.CreateAndShow();
  data::ExecSql(QStringLiteral("alter table info add constraint info_no_broken_copy check "
                               "(i_wersja <> 999 or i_nazwakarty is distinct from 'Zepsuty')"));
  windows.Answers().QueueDialog(Choose(kCollectors));
  window->Aktualnagrupa1->trigger();
  ASSERT_EQ(windows.Answers().Texts().size(), 1);
  EXPECT_TRUE(windows.Answers().Texts()[0].startsWith(QString::fromUtf8("Błąd zmiany wersji. 201\n")))
      << windows.Answers().Texts()[0].toStdString();
  EXPECT_TRUE(core::ProgramEnding());
  EXPECT_EQ(Rows(kCollectors, 999), QStringList({"40;Stara nazwa;N;0"}));
}

}  // namespace
