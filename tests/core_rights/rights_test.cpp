// The rights checks against a table of rights strings, and the commands of
// the main window that refuse with them.
#include <gtest/gtest.h>

#include "core/ui/main_window.h"
#include "core/rights.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "support/program_windows.h"

using platform::ui::Responder;

namespace {

QString MainText(const char* key) { return platform::lang::Table::Get("main_window").Text(key); }

struct RightsCase {
  const char* rights;
  bool notRestricted;   // CheckNotRestricted
  bool admin;           // RequireAdmin, IsAdmin
  bool adminOrConfig;   // RequireAdminOrConfigurator, IsAdminOrConfigurator
  bool restrictedOnly;  // IsRestrictedOnly
};

const RightsCase kCases[] = {
    {"", true, false, false, false},     {"A", true, true, true, false},     {"K", true, false, true, false},
    {"S", true, false, false, false},    {"O", false, false, false, true},   {"AO", false, true, true, false},
    {"OS", false, false, false, false},  {"KO", false, false, true, false},  {"AKS", true, true, true, false},
    {"SA", true, true, true, false},     {"OX", false, false, false, true},  {"a", true, false, false, false},
    {"o", true, false, false, false},    {"k", true, false, false, false},   {"XYZ", true, false, false, false},
};

class RightsTest : public ::testing::Test {
 protected:
  testsupport::ProgramWindows program;
};

TEST_F(RightsTest, EveryCheckOverATableOfRights) {
  for (const RightsCase& c : kCases) {
    SCOPED_TRACE(c.rights);
    formMAIN->FSession.user.rights = QString::fromLatin1(c.rights);
    Responder responder;
    QStringList warnings;

    EXPECT_EQ(CheckNotRestricted(), c.notRestricted);
    if (!c.notRestricted) warnings << MainText("IDS_0");
    EXPECT_EQ(RequireAdmin(), c.admin);
    if (!c.admin) warnings << MainText("IDS_53");
    EXPECT_EQ(RequireAdminOrConfigurator(), c.adminOrConfig);
    if (!c.adminOrConfig) warnings << MainText("IDS_53");
    EXPECT_EQ(IsAdmin(), c.admin);
    EXPECT_EQ(IsAdminOrConfigurator(), c.adminOrConfig);
    EXPECT_EQ(IsRestrictedOnly(), c.restrictedOnly);

    EXPECT_EQ(responder.Texts(), warnings);
    for (const auto& m : responder.Messages()) {
      EXPECT_EQ(m.caption, MainText("IDS_539"));
      EXPECT_EQ(m.icon, platform::ui::Icon::Warning);
    }
  }
}

TEST_F(RightsTest, TheWarningsAreTheMainWindowsTextsInTheActiveLanguage) {
  formMAIN->FSession.user.rights = "O";
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::English);
  Responder responder;
  CheckNotRestricted();
  RequireAdmin();
  EXPECT_EQ(responder.Texts(), (QStringList{"No access", "Admin only"}));
  EXPECT_EQ(responder.Messages()[0].caption, "Warning !");
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
}

// Commands of the main menu refuse before they open their window.
TEST_F(RightsTest, CommandsRefuseWithTheirCheck) {
  struct Command {
    const char* name;
    void (TformMAIN::*run)();
    const char* rights;
    const char* warning;
  };
  const Command commands[] = {
      {"settings", &TformMAIN::Ustawienia1Click, "KS", "IDS_53"},
      {"users", &TformMAIN::Uytkownicy1Click, "KS", "IDS_53"},
      {"activity log", &TformMAIN::mnHistCzynnosciClick, "AO", "IDS_0"},
      {"groups", &TformMAIN::Grupy1Click, "O", "IDS_0"},
      {"port settings", &TformMAIN::Ustawieniaportu1Click, "S", "IDS_53"},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    formMAIN->FSession.user.rights = QString::fromLatin1(c.rights);
    Responder responder;
    (formMAIN->*c.run)();
    EXPECT_EQ(responder.Texts(), QStringList{MainText(c.warning)});
    EXPECT_EQ(responder.DialogCount(), 0);
  }
}

TEST_F(RightsTest, WithoutALoginNoRightIsHeld) {
  Responder responder;
  EXPECT_FALSE(IsAdmin());
  EXPECT_FALSE(IsAdminOrConfigurator());
  EXPECT_FALSE(RequireAdmin());
  EXPECT_TRUE(CheckNotRestricted());
}

TEST(Rights, StringFunctions) {
  EXPECT_TRUE(core::HoldsRestrictedOnly("O"));
  EXPECT_FALSE(core::HoldsRestrictedOnly("OS"));
  EXPECT_TRUE(core::HoldsConfigurator("AK"));
  EXPECT_FALSE(core::HoldsConfigurator("A"));
}

}  // namespace
