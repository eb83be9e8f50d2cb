// The login loop of the main window and the login dialog, on a real
// database and real windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "core/application.h"
#include "core/cipher.h"
#include "core/login.h"
#include "data/users.h"
#include "core/ui/login_dialog.h"
#include "core/ui/main_window.h"
#include "platform/lang/lang.h"
#include "platform/text/cp1250.h"
#include "platform/ui/message_box.h"
#include "support/program_windows.h"

using platform::ui::Responder;
using testsupport::CancelLogin;
using testsupport::LoginWith;

namespace {

QString MainText(const char* key) { return platform::lang::Table::Get("main_window").Text(key); }

class LoginTest : public ::testing::Test {
 protected:
  testsupport::ProgramWindows program;
  Responder responder;
  int adam = program.AddUser("ADAM", "Adam Nowak", "AS", "Tajne1");
};

TEST_F(LoginTest, LoginMatchesWithoutRegardToCaseAndKeepsTheUser) {
  responder.QueueDialog(LoginWith("adam", "Tajne1"));
  ASSERT_TRUE(formMAIN->Login());
  EXPECT_TRUE(responder.Messages().empty());
  EXPECT_EQ(formMAIN->FSession.user.id, adam);
  EXPECT_EQ(formMAIN->FSession.user.login, "ADAM");
  EXPECT_EQ(formMAIN->FSession.user.name, "Adam Nowak");
  EXPECT_EQ(formMAIN->FSession.user.rights, "AS");
  EXPECT_EQ(formMAIN->FSession.user.password, "Tajne1");
  EXPECT_EQ(formMAIN->PanelText(TformMAIN::kUserPanel), " Adam Nowak");
}

// Each case fails all three attempts with the same texts.
struct Refused {
  const char* name;
  const char* login;
  const char* password;
};

class LoginRefusedTest : public LoginTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(LoginRefusedTest, ThreeFailedAttemptsEndTheLogin) {
  program.AddUser("EWA", "Ewa Kowalska", "S", "haslo", /*active=*/false);
  program.AddUser("PUSTY", "Bez hasła", "S", "");
  for (int i = 0; i < 4; ++i) responder.QueueDialog(LoginWith(GetParam().login, GetParam().password));
  EXPECT_FALSE(formMAIN->Login());
  EXPECT_EQ(responder.DialogCount(), 3);
  EXPECT_EQ(responder.Texts(), QStringList(3, MainText("IDS_800")));
  EXPECT_EQ(formMAIN->FSession.user.id, 0);
  EXPECT_TRUE(formMAIN->PanelText(TformMAIN::kUserPanel).trimmed().isEmpty());
  EXPECT_EQ(program.db().Value("select count(*) from historia").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginRefusedTest,
                         ::testing::Values(Refused{"PasswordInOtherCase", "ADAM", "tajne1"},
                                           Refused{"WrongPassword", "ADAM", "Tajne2"},
                                           Refused{"InactiveUser", "EWA", "haslo"},
                                           Refused{"UnknownLogin", "NIKT", "Tajne1"},
                                           Refused{"EmptyStoredPassword", "PUSTY", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginTest, AFailedAttemptIsAnsweredAndTheNextMaySucceed) {
  responder.QueueDialog(LoginWith("ADAM", "zle"));
  responder.QueueDialog(LoginWith("ADAM", "Tajne1"));
  EXPECT_TRUE(formMAIN->Login());
  EXPECT_EQ(responder.Texts(), QStringList{MainText("IDS_800")});
  EXPECT_EQ(formMAIN->FSession.user.name, "Adam Nowak");
}

TEST_F(LoginTest, CancelEndsTheLoginAtOnce) {
  responder.QueueDialog(CancelLogin());
  responder.QueueDialog(LoginWith("ADAM", "Tajne1"));
  EXPECT_FALSE(formMAIN->Login());
  EXPECT_EQ(responder.DialogCount(), 1);
  EXPECT_TRUE(responder.Messages().empty());
}

TEST_F(LoginTest, TheFirstActiveRowOfALoginIsTheUser) {
  program.AddUser("OLA", "Ola nieaktywna", "S", "raz", false);
  const int active = program.AddUser("OLA", "Ola aktywna", "S", "dwa");
  program.AddUser("OLA", "Ola druga", "S", "trzy");
  responder.QueueDialog(LoginWith("ola", "dwa"));
  ASSERT_TRUE(formMAIN->Login());
  EXPECT_EQ(formMAIN->FSession.user.id, active);
  EXPECT_EQ(data::StoredUserPassword("Ola").password, "dwa");
}

// A stored cipher text may begin or end with a blank (or a control byte);
// it is deciphered as stored, so such a user can still log in.
TEST_F(LoginTest, ACipherTextWithBlanksAtItsEndsStillLogsIn) {
  // Passwords of printable cp1250 letters whose cipher text begins, and
  // ends, with a blank.
  QString blankFirst, blankLast;
  for (int a = 0x21; a < 0xFF && (blankFirst.isEmpty() || blankLast.isEmpty()); ++a) {
    for (int b = 0x21; b < 0xFF; ++b) {
      const QString candidate = platform::text::FromCp1250(QByteArray(1, char(a)) + char(b) + 'x');
      const QByteArray cipher = platform::text::ToCp1250(core::EncryptText(candidate, program.key()));
      if (blankFirst.isEmpty() && cipher.front() == ' ') blankFirst = candidate;
      if (blankLast.isEmpty() && cipher.back() == ' ') blankLast = candidate;
    }
  }
  const QStringList passwords{blankFirst, blankLast};
  ASSERT_FALSE(blankFirst.isEmpty());
  ASSERT_FALSE(blankLast.isEmpty());
  program.AddUser("PIERWSZY", "Pierwszy", "S", passwords[0]);
  program.AddUser("OSTATNI", "Ostatni", "S", passwords[1]);
  for (const auto& [login, password] : {std::pair{"PIERWSZY", passwords[0]}, {"OSTATNI", passwords[1]}}) {
    responder.QueueDialog(LoginWith(login, password));
    EXPECT_TRUE(formMAIN->Login()) << login;
    EXPECT_EQ(formMAIN->FSession.user.login, login);
  }
  EXPECT_TRUE(responder.Messages().empty());
}

TEST_F(LoginTest, ALoginIsRecordedInTheActivityLog) {
  const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
  responder.QueueDialog(LoginWith("ADAM", "Tajne1"));
  ASSERT_TRUE(formMAIN->Login());
  const auto rows = program.db().Select("select hs_userid, hs_operacjaid, hs_data from historia");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].value(0).toInt(), adam);
  EXPECT_EQ(rows[0].value(1).toInt(), 1);
  const QDateTime at = rows[0].value(2).toDateTime();
  const QDateTime stored(at.date(), at.time());  // the wall-clock value as written
  EXPECT_GE(stored, before);
  EXPECT_LE(stored, QDateTime::currentDateTime().addSecs(2));
}

TEST_F(LoginTest, LoggingInAgainRecordsALogoutThenTheNewLogin) {
  const int ewa = program.AddUser("EWA", "Ewa Kowalska", "S", "haslo");
  responder.QueueDialog(LoginWith("ADAM", "Tajne1"));
  ASSERT_TRUE(formMAIN->Login());
  responder.QueueDialog(LoginWith("EWA", "haslo"));
  formMAIN->Zalogujponownie1Click();
  EXPECT_FALSE(core::ProgramEnding());
  EXPECT_EQ(formMAIN->FSession.user.name, "Ewa Kowalska");
  EXPECT_EQ(formMAIN->PanelText(TformMAIN::kUserPanel), " Ewa Kowalska");
  const auto rows = program.db().Select("select hs_userid, hs_operacjaid from historia order by historia_id");
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[1].value(0).toInt(), adam);
  EXPECT_EQ(rows[1].value(1).toInt(), 2);
  EXPECT_EQ(rows[2].value(0).toInt(), ewa);
  EXPECT_EQ(rows[2].value(1).toInt(), 1);
}

TEST_F(LoginTest, TheMenuItemsOfSomeRightsFollowTheUserLoggedIn) {
  program.AddUser("KONF", "Konfigurator", "K", "k");
  responder.QueueDialog(LoginWith("ADAM", "Tajne1"));
  ASSERT_TRUE(formMAIN->Login());
  EXPECT_TRUE(formMAIN->Wszystkichrekordw1->isVisible());
  EXPECT_FALSE(formMAIN->Parametryrejestratora1->menuAction()->isVisible());
  responder.QueueDialog(LoginWith("KONF", "k"));
  formMAIN->Zalogujponownie1Click();
  EXPECT_FALSE(formMAIN->Wszystkichrekordw1->isVisible());
  EXPECT_TRUE(formMAIN->Parametryrejestratora1->menuAction()->isVisible());
}

TEST_F(LoginTest, AFailedLoginAgainEndsTheProgram) {
  responder.QueueDialog(CancelLogin());
  formMAIN->Zalogujponownie1Click();
  EXPECT_TRUE(core::ProgramEnding());
}

TEST_F(LoginTest, AFailedLoginAtFirstDisplayEndsTheProgramWithNoUsableWindow) {
  formMAIN->show();
  responder.QueueDialog(CancelLogin());
  formMAIN->FormShow();
  EXPECT_EQ(responder.DialogCount(), 1);
  EXPECT_TRUE(core::ProgramEnding());
  EXPECT_FALSE(formMAIN->isVisible());
  EXPECT_FALSE(formMAIN->isEnabled());
  EXPECT_EQ(program.db().Value("select count(*) from historia").toInt(), 0);
}

TEST_F(LoginTest, ClosingTheMainWindowRecordsTheLogout) {
  responder.QueueDialog(LoginWith("ADAM", "Tajne1"));
  ASSERT_TRUE(formMAIN->Login());
  formMAIN->FormClose();
  const auto rows = program.db().Select("select hs_userid, hs_operacjaid from historia order by historia_id");
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].value(0).toInt(), adam);
  EXPECT_EQ(rows[1].value(1).toInt(), 2);
}

// --- the dialog itself ---------------------------------------------------------

TEST(LoginDialog, EmptiesItsFieldsMasksThePasswordAndMovesOnWithEnter) {
  TformLOGIN dialog(nullptr);
  dialog.edUSER->setText("old");
  dialog.edPASS->setText("old");
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  EXPECT_TRUE(dialog.edUSER->text().isEmpty());
  EXPECT_TRUE(dialog.edPASS->text().isEmpty());
  EXPECT_EQ(dialog.edPASS->echoMode(), QLineEdit::Password);
  EXPECT_EQ(QApplication::focusWidget(), dialog.edUSER);

  QTest::keyClicks(dialog.edUSER, "adam");
  EXPECT_EQ(dialog.edUSER->text(), "ADAM");
  QTest::keyClick(dialog.edUSER, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), dialog.edPASS);
  QTest::keyClicks(dialog.edPASS, "Tajne1");
  EXPECT_EQ(dialog.edPASS->text(), "Tajne1");
  QTest::keyClick(dialog.edPASS, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
}

TEST(LoginDialog, AskLoginGivesBothTextsOnlyOnOk) {
  Responder responder;
  responder.QueueDialog(LoginWith("JAN", "x y"));
  responder.QueueDialog(CancelLogin());
  QString login = "?", password = "?";
  EXPECT_TRUE(AskLogin(nullptr, login, password));
  EXPECT_EQ(login, "JAN");
  EXPECT_EQ(password, "x y");
  EXPECT_FALSE(AskLogin(nullptr, login, password));
}

TEST(LoginDialog, CaptionsFollowTheLanguage) {
  TformLOGIN dialog(nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Logowanie");
  EXPECT_EQ(dialog.btLOGUJ->text(), " &Loguj");
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::English);
  EXPECT_EQ(dialog.windowTitle(), "Logging  in");
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
}

}  // namespace
