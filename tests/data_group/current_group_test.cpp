// The current group: mode tables, making groups current, settling one when
// none is, and the group of the start-up.
#include "data/current_group.h"

#include <gtest/gtest.h>

#include "data/db_tormic.h"
#include "data/dm.h"
#include "platform/ui/message_box.h"
#include "recording_group_ui.h"
#include "support/data_module_fixture.h"

using testsupport::DataModuleTest;

namespace {

// Item states in the table's order: y = enabled or visible.
std::string Layout(const std::vector<data::MenuItemState>& states) {
  std::string s;
  for (const auto& st : states) s += st.value ? 'y' : 'n';
  return s;
}

TEST(GroupModes, MenuStatesOfMode) {
  const std::vector<std::string> items = {"Opisw1", "Zapisopisw1", "Funkcje1", "Przystawka1",
                                          "Kolektor1", "Rejestrator1", "mPLOMBA", "a11",
                                          "Harmonogramy2", "Harmonogramyobchodowe1",
                                          "Harmonogramywypoyczeniowe2"};
  const auto states = data::MenuStatesOfMode(0);
  ASSERT_EQ(states.size(), items.size());
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(states[i].item, items[i]);
  EXPECT_EQ(states[0].property, data::MenuProperty::Enabled);
  EXPECT_EQ(states[2].property, data::MenuProperty::Visible);
  EXPECT_EQ(states[9].property, data::MenuProperty::Enabled);
  const struct {
    int mode;
    const char* layout;
  } cases[] = {
      {0, "yyynnnnyyyy"}, {1, "nnynnnnyyyy"}, {2, "yynynnnynyy"}, {3, "yynnyynynyy"},
      {5, "yynnnnynynn"},
      // Not a mode: the rules of the table.
      {4, "yynnnnnynyy"}, {7, "yynnnnnynyy"}, {-1, "yynnnnnynyy"},
  };
  for (const auto& c : cases) EXPECT_EQ(Layout(data::MenuStatesOfMode(c.mode)), c.layout) << c.mode;
}

class CurrentGroupTest : public DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    data::SetGroupUi(&ui);
  }
  RecordingGroupUi ui;
};

TEST_F(CurrentGroupTest, GroupTypeOfMode) {
  const struct {
    int mode, type;
  } cases[] = {{0, 2}, {1, 4}, {2, 1}, {3, 3}, {4, 1}, {5, 5}, {6, 1}, {255, 1}};
  for (const auto& c : cases) EXPECT_EQ(data::GroupTypeOfMode(c.mode), c.type) << c.mode;
  AddGroup(7, "Kolektory", 3);
  data::SetCurrentGroup(7);
  EXPECT_EQ(data::GroupTypeOfMode(-1), 3);
}

TEST_F(CurrentGroupTest, NoGroupIsCurrentAtFirst) {
  EXPECT_EQ(data::GetCurrentGroup(), data::kNoGroup);
  EXPECT_EQ(data::CurrentGroupText(), "-999");
  data::SetCurrentGroup(data::kNoGroup);  // what the editor window does at its creation
  EXPECT_TRUE(ui.menus.empty());
}

TEST_F(CurrentGroupTest, MakingAGroupCurrentReadsItsModeOnce) {
  AddGroup(7, "Plomby", 5);
  data::SetCurrentGroup(7);
  EXPECT_EQ(data::GetCurrentGroup(), 7);
  EXPECT_EQ(data::ProgramCurrentGroup().GetMode(), 5);
  ASSERT_EQ(ui.menus.size(), 1u);
  EXPECT_EQ(Layout(ui.menus[0]), "yynnnnynynn");
  EXPECT_EQ(ui.memoryResets, 1);

  // The same group again: nothing, though its mode changed meanwhile.
  db().Exec("update grupa set g_tryb = 2 where grupa_id = 7");
  data::SetCurrentGroup(7);
  EXPECT_EQ(data::ProgramCurrentGroup().GetMode(), 5);
  EXPECT_EQ(ui.menus.size(), 1u);
  EXPECT_EQ(ui.memoryResets, 1);

  // A group that is not in GRUPA: mode 0 and its layout.
  data::SetCurrentGroup(42);
  EXPECT_EQ(data::GetCurrentGroup(), 42);
  EXPECT_EQ(data::ProgramCurrentGroup().GetMode(), 0);
  EXPECT_EQ(Layout(ui.menus.back()), "yyynnnnyyyy");
  EXPECT_EQ(data::CurrentGroupText(), "42");
}

TEST_F(CurrentGroupTest, ReadingTheModeSetsTheReadDescriptionsButton) {
  AddGroup(7, "Dowolne", 1);
  AddGroup(8, "Zwykle", 0);
  data::SetCurrentGroup(7);
  EXPECT_EQ(data::GetCurrentGroupMode(), 1);
  EXPECT_TRUE(data::IsAnyPointsGroup());
  data::SetCurrentGroup(8);
  EXPECT_EQ(data::GetCurrentGroupMode(), 0);
  EXPECT_FALSE(data::IsAnyPointsGroup());
  EXPECT_EQ(ui.readDescriptions, (std::vector<bool>{false, false, true, true}));
}

TEST_F(CurrentGroupTest, EnsureWithAGroupCurrentAsksNothing) {
  AddGroup(7, "A", 0);
  data::SetCurrentGroup(7);
  EXPECT_EQ(data::ProgramCurrentGroup().EnsureCurrentGroup(), 7);
  EXPECT_EQ(ui.deviceNumberReads, 0);
  EXPECT_EQ(ui.choices, 0);
}

TEST_F(CurrentGroupTest, EnsureWithoutDeviceNumberAsksOnce) {
  AddGroup(7, "A", 0);
  ui.chosenGroups = {7};
  EXPECT_EQ(data::ProgramCurrentGroup().EnsureCurrentGroup(), 7);
  EXPECT_EQ(ui.choices, 1);  // device 0 is in no group, and a group is current by then
  EXPECT_GE(ui.titleUpdates, 1);
}

TEST_F(CurrentGroupTest, EnsureFollowsTheDevicePanelsNumber) {
  AddGroup(8, "B", 3, {12});
  ui.deviceNumber = " 12 ";
  EXPECT_EQ(data::ProgramCurrentGroup().EnsureCurrentGroup(), 8);
  EXPECT_EQ(ui.choices, 0);
  EXPECT_EQ(data::ProgramCurrentGroup().GetMode(), 3);
  EXPECT_EQ(ui.titleUpdates, 1);
}

TEST_F(CurrentGroupTest, ADeviceNumberThatIsNoNumberIsReported) {
  platform::ui::Responder answers;
  ui.deviceNumber = "12a";
  EXPECT_EQ(data::ProgramCurrentGroup().ReaderNumberOrAskGroup(), 0);
  ASSERT_EQ(answers.Texts(), (QStringList{QString::fromUtf8("Błąd numeru rejestratora. 100")}));
  EXPECT_EQ(ui.choices, 0);
  // Device 0 is in no group and none is current: the user is asked.
  AddGroup(7, "A", 0);
  ui.chosenGroups = {7};
  EXPECT_EQ(data::ProgramCurrentGroup().SelectGroupOfReader(0), 7);
  EXPECT_EQ(ui.choices, 1);
}

TEST_F(CurrentGroupTest, SelectGroupOfReader) {
  AddGroup(7, "A", 0, {11});
  AddGroup(8, "B", 2, {12});
  data::SetCurrentGroup(7);
  EXPECT_EQ(data::ProgramCurrentGroup().SelectGroupOfReader(12), 8);
  EXPECT_EQ(data::ProgramCurrentGroup().GetMode(), 2);
  EXPECT_EQ(ui.titleUpdates, 1);
  // A device in no group leaves the current group, without asking.
  EXPECT_EQ(data::ProgramCurrentGroup().SelectGroupOfReader(99), 8);
  EXPECT_EQ(ui.choices, 0);
  // The query keeps its text.
  EXPECT_TRUE(module().tbCZYTNIK_GRUPA.Sql().endsWith("GS_CZYTNIK = 99"));
}

TEST_F(CurrentGroupTest, TheStoredGroupComesBackAtStart) {
  AddGroup(7, "Zachod", 0);
  AddGroup(8, "Wschod", 5);
  data::RestoreCurrentGroupAtStart(7);
  EXPECT_EQ(data::GetCurrentGroup(), 7);
}

TEST_F(CurrentGroupTest, AStoredGroupThatVanishedFallsBackToTheFirstByName) {
  AddGroup(7, "Zachod", 0);
  AddGroup(8, "Wschod", 5);
  data::RestoreCurrentGroupAtStart(3);
  EXPECT_EQ(data::GetCurrentGroup(), 8);
  EXPECT_EQ(data::ProgramCurrentGroup().GetMode(), 5);
}

TEST_F(CurrentGroupTest, NoStoredGroupTakesTheFirstByName) {
  AddGroup(7, "Zachod", 0);
  AddGroup(8, "Wschod", 5);
  data::RestoreCurrentGroupAtStart(-1);
  EXPECT_EQ(data::GetCurrentGroup(), 8);
}

TEST_F(CurrentGroupTest, WithoutGroupsGroupZeroBecomesCurrent) {
  data::RestoreCurrentGroupAtStart(-1);
  EXPECT_EQ(data::GetCurrentGroup(), 0);
}

TEST_F(CurrentGroupTest, TitleTexts) {
  db().Exec("update konfig set c_nazwa = :P0", {QString::fromUtf8("Zakład Główny")});
  AddGroup(7, "Zachod", 0);
  data::SetCurrentGroup(7);
  EXPECT_EQ(data::InstallationName(), QString::fromUtf8("Zakład Główny"));
  EXPECT_EQ(data::CurrentGroupName(), "Zachod");
  db().Exec("delete from grupa where grupa_id = 7");
  EXPECT_EQ(data::CurrentGroupName(), "");  // a group whose row was deleted
  EXPECT_EQ(data::GetCurrentGroup(), 7);
}

class StartConnectionTest : public DataModuleTest {};

TEST_F(StartConnectionTest, AFailedConnectionIsKeptForTheSettingsDialog) {
  module().dbDORNIK.Disconnect();
  module().dbDORNIK.SetDatabaseName(db().folder() + "/missing.fdb");
  QString error;
  EXPECT_FALSE(data::ConnectDatabaseAtStart(testsupport::ProgramDir(), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(data::LastConnectError(), error);
  EXPECT_FALSE(module().tbCONFIG.Active());

  module().dbDORNIK.SetDatabaseName(db().path());
  EXPECT_TRUE(data::ConnectDatabaseAtStart(testsupport::ProgramDir()));
  EXPECT_TRUE(module().tbCONFIG.Active());
  EXPECT_EQ(data::LastConnectError(), "");
}

}  // namespace
