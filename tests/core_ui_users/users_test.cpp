// User administration: adding, editing and deleting users, with the
// configurator rules, on a real database and real windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/cipher.h"
#include "data/dm.h"
#include "core/ui/main_window.h"
#include "core/ui/user_edit_dialog.h"
#include "core/ui/users_window.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/dataset_model.h"
#include "platform/lang/lang.h"
#include "platform/text/cp1250.h"
#include "platform/ui/message_box.h"
#include "support/program_windows.h"

using platform::ui::Answer;
using platform::ui::Responder;

namespace {

QString Text(const char* key) { return platform::lang::Table::Get("users_window").Text(key); }

struct Typed {
  QString login;
  QString name;
  QString password;
  QString confirmation;
  QString rights;
  bool active = true;
};

// Fills the user dialog (the login only when it can be edited) and confirms.
std::function<int(QDialog*)> Confirm(Typed typed) {
  return [typed](QDialog* dialog) {
    auto* form = qobject_cast<TformUSEREDIT*>(dialog);
    EXPECT_EQ(form, formUSEREDIT);
    if (!form) return int(QDialog::Rejected);
    if (form->edLOGIN->isEnabled()) form->edLOGIN->setText(typed.login);
    form->edIMIE->setText(typed.name);
    form->edHASLO->setText(typed.password);
    form->edHASLO2->setText(typed.confirmation);
    form->edPRAWA->setText(typed.rights);
    form->edAKTYWNY->setCurrentIndex(typed.active ? TformUSEREDIT::kActiveItem : TformUSEREDIT::kInactiveItem);
    form->btZATWIERDZ->click();
    return form->result();
  };
}

// What the dialog showed when it was opened.
struct Shown {
  QString caption, login, name, password, confirmation, rights;
  bool loginEnabled = false;
  int activeItem = -1;
};

std::function<int(QDialog*)> Look(Shown* shown, std::function<int(QDialog*)> then) {
  return [shown, then](QDialog* dialog) {
    auto* form = static_cast<TformUSEREDIT*>(dialog);
    *shown = {form->windowTitle(),        form->edLOGIN->text(),  form->edIMIE->text(),
              form->edHASLO->text(),      form->edHASLO2->text(), form->edPRAWA->text(),
              form->edLOGIN->isEnabled(), form->edAKTYWNY->currentIndex()};
    return then(dialog);
  };
}

class UsersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<TformUSERS>(formMAIN);
    window->show();  // reopens the users query
  }
  void TearDown() override { window.reset(); }

  void LogIn(const QString& rights) { program.SetLoggedIn(admin, rights); }
  void Select(const QString& login) {
    ASSERT_TRUE(dm->tbUSERS.Locate("U_LOGIN", login)) << login.toStdString();
  }
  QList<platform::db::Row> Rows(const char* login) {
    return program.db().Select("select u_nazwisko, u_rights, u_aktywny, u_pass from users where u_login = :P0",
                               {QString::fromLatin1(login)});
  }
  QString StoredPassword(const platform::db::Row& row) {
    return core::DecryptText(platform::text::FromCp1250(row.value(3).toByteArray()), program.key());
  }
  int UserCount() { return program.db().Value("select count(*) from users").toInt(); }

  testsupport::ProgramWindows program;
  int admin = program.AddUser("ADMIN", "Administrator", "AKS", "admin1");
  int konfig = program.AddUser("KONF", "Konfigurator", "K", "konf1");
  int staff = program.AddUser("PRAC", "Pracownik", "S", "prac1", /*active=*/false);
  std::unique_ptr<TformUSERS> window;
  Responder responder;
};

TEST_F(UsersTest, TheGridShowsEveryUserWithItsActiveText) {
  EXPECT_EQ(window->dsUSERS->rowCount(), 3);
  EXPECT_EQ(window->dsUSERS->columnCount(), 4);
  EXPECT_EQ(window->dsUSERS->headerData(1, Qt::Horizontal).toString(), "Imię i nazwisko");
  const int pracownik = 2;
  EXPECT_EQ(window->dsUSERS->data(window->dsUSERS->index(pracownik, 0)).toString(), "PRAC");
  EXPECT_EQ(window->dsUSERS->data(window->dsUSERS->index(pracownik, 3)).toString(), "NIE");
}

// The right edge of the grid's last column, in the grid's viewport.
int LastColumnEnd(const QTableView* grid) {
  const QHeaderView* header = grid->horizontalHeader();
  const int last = header->logicalIndex(header->count() - 1);
  return header->sectionViewportPosition(last) + header->sectionSize(last);
}

TEST_F(UsersTest, TheGridsLastColumnStretchesToItsWidthAfterEveryFilling) {
  EXPECT_EQ(LastColumnEnd(window->gridUSERS), window->gridUSERS->viewport()->width());
  EXPECT_GT(window->gridUSERS->columnWidth(0), 0);
  LogIn("AKS");
  responder.QueueDialog(Confirm({"NOWY", "Jan Nowakowski-Wiśniewski", "x", "x", "S"}));
  window->btDODAJ->click();  // the grid is filled anew
  ASSERT_EQ(window->dsUSERS->rowCount(), 4);
  EXPECT_EQ(LastColumnEnd(window->gridUSERS), window->gridUSERS->viewport()->width());
}

TEST_F(UsersTest, AddStoresTheUserWithItsPasswordEnciphered) {
  LogIn("AS");
  Shown shown;
  responder.QueueDialog(Look(&shown, Confirm({"JAN", "Jan Kowalski", " a b ", " a b ", "S", true})));
  window->btDODAJ->click();
  EXPECT_TRUE(responder.Messages().empty());
  EXPECT_EQ(shown.caption, Text("IDS_12"));
  EXPECT_TRUE(shown.loginEnabled);
  EXPECT_EQ(shown.login + shown.name + shown.password + shown.confirmation, "");
  EXPECT_EQ(shown.rights, "S");
  EXPECT_EQ(shown.activeItem, TformUSEREDIT::kActiveItem);

  const auto rows = Rows("JAN");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].value(0).toByteArray(), "Jan Kowalski");
  EXPECT_EQ(rows[0].value(1).toByteArray(), "S");
  EXPECT_EQ(rows[0].value(2).toInt(), 1);
  EXPECT_NE(rows[0].value(3).toByteArray(), " a b ");
  EXPECT_EQ(StoredPassword(rows[0]), " a b ");  // as typed, not trimmed
  EXPECT_EQ(window->dsUSERS->rowCount(), 4);
}

TEST_F(UsersTest, AddRefusesAnEmptyOrUnconfirmedPassword) {
  LogIn("AKS");
  responder.QueueDialog(Confirm({"JAN", "Jan", "   ", "   ", "S"}));
  window->btDODAJClick();
  responder.QueueDialog(Confirm({"JAN", "Jan", "abc", "abd", "S"}));
  window->btDODAJClick();
  EXPECT_EQ(responder.Texts(), (QStringList{Text("IDS_13"), Text("IDS_14")}));
  EXPECT_EQ(UserCount(), 3);
}

TEST_F(UsersTest, AddCancelledStoresNothing) {
  responder.QueueDialog([](QDialog* d) { return static_cast<TformUSEREDIT*>(d)->btANULUJ->click(), d->result(); });
  window->btDODAJClick();
  EXPECT_EQ(UserCount(), 3);
  EXPECT_TRUE(responder.Messages().empty());
}

TEST_F(UsersTest, OnlyAConfiguratorGrantsTheConfiguratorRight) {
  LogIn("AS");
  responder.QueueDialog(Confirm({"NOWY", "Nowy", "x", "x", "KS"}));
  window->btDODAJClick();
  EXPECT_EQ(responder.Texts(), QStringList{Text("IDS_5")});
  EXPECT_EQ(Rows("NOWY").at(0).value(1).toByteArray(), "AS");

  LogIn("K");
  responder.QueueDialog(Confirm({"DRUGI", "Drugi", "x", "x", "KS"}));
  window->btDODAJClick();
  EXPECT_EQ(Rows("DRUGI").at(0).value(1).toByteArray(), "KS");
  EXPECT_EQ(responder.Texts().size(), 1);
}

TEST_F(UsersTest, AddingAnExistingLoginStoresASecondRow) {
  LogIn("AKS");
  responder.QueueDialog(Confirm({"PRAC", "Drugi pracownik", "p2", "p2", "S", false}));
  window->btDODAJClick();
  const auto rows = Rows("PRAC");
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].value(2).toInt(), 0);
}

TEST_F(UsersTest, EditOpensOnTheUserWithEmptyPasswordsAndStoresTheChange) {
  LogIn("AS");
  Select("PRAC");
  Shown shown;
  responder.QueueDialog(Look(&shown, Confirm({"", "Pracownik Nowak", "nowe", "nowe", "SO", false})));
  window->btEDYTUJ->click();
  EXPECT_TRUE(responder.Messages().empty());
  EXPECT_EQ(shown.caption, Text("IDS_1") + "PRAC");
  EXPECT_FALSE(shown.loginEnabled);
  EXPECT_EQ(shown.login, "PRAC");
  EXPECT_EQ(shown.name, "Pracownik");
  EXPECT_EQ(shown.rights, "S");
  EXPECT_EQ(shown.password + shown.confirmation, "");
  EXPECT_EQ(shown.activeItem, TformUSEREDIT::kInactiveItem);
  EXPECT_EQ(formUSEREDIT->UserId, staff);

  const auto rows = Rows("PRAC");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].value(0).toByteArray(), "Pracownik Nowak");
  EXPECT_EQ(rows[0].value(1).toByteArray(), "SO");
  EXPECT_EQ(StoredPassword(rows[0]), "nowe");
}

TEST_F(UsersTest, EditingAnActiveUserKeepsItActiveInEveryLanguage) {
  LogIn("AKS");
  for (auto language : {platform::lang::Language::English, platform::lang::Language::Russian}) {
    platform::lang::Dispatcher::Instance().SetActiveLanguage(language);
    Select("ADMIN");
    QString item;
    responder.QueueDialog([&item](QDialog* d) {
      auto* form = static_cast<TformUSEREDIT*>(d);
      item = form->edAKTYWNY->currentText();
      form->edHASLO->setText("admin2");
      form->edHASLO2->setText("admin2");
      form->btZATWIERDZ->click();
      return d->result();
    });
    window->gridUSERSDblClick();
    EXPECT_EQ(item, platform::lang::Table::Get("user_edit_dialog").Text("edAKTYWNY.Item1"));
    EXPECT_EQ(Rows("ADMIN").at(0).value(2).toInt(), 1);
  }
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
}

TEST_F(UsersTest, EditRefusesAnEmptyOrUnconfirmedPasswordAndStoresNothing) {
  LogIn("AKS");
  const QByteArray before = Rows("PRAC").at(0).value(3).toByteArray();
  Select("PRAC");
  responder.QueueDialog(Confirm({"", "Zmieniony", "", "", "A"}));
  window->gridUSERSDblClick();
  Select("PRAC");
  responder.QueueDialog(Confirm({"", "Zmieniony", "a", "b", "A"}));
  window->gridUSERSDblClick();
  EXPECT_EQ(responder.Texts(), (QStringList{Text("IDS_3"), Text("IDS_4")}));
  const auto row = Rows("PRAC").at(0);
  EXPECT_EQ(row.value(0).toByteArray(), "Pracownik");
  EXPECT_EQ(row.value(3).toByteArray(), before);
}

TEST_F(UsersTest, EditByANonConfiguratorGrantingTheRightStoresAS) {
  LogIn("AS");
  Select("PRAC");
  responder.QueueDialog(Confirm({"", "Pracownik", "p", "p", "AK"}));
  window->gridUSERSDblClick();
  EXPECT_EQ(responder.Texts(), QStringList{Text("IDS_5")});
  EXPECT_EQ(Rows("PRAC").at(0).value(1).toByteArray(), "AS");
}

TEST_F(UsersTest, ANonConfiguratorMayNeitherEditNorDeleteAConfigurator) {
  LogIn("AS");
  Select("KONF");
  window->gridUSERSDblClick();
  Select("KONF");
  window->btKASUJClick();
  EXPECT_EQ(responder.Texts(), (QStringList{Text("IDS_0"), Text("IDS_0")}));
  EXPECT_EQ(responder.DialogCount(), 0);
  EXPECT_EQ(Rows("KONF").size(), 1);
}

TEST_F(UsersTest, DeleteAsksAndDeletesOnYes) {
  LogIn("AKS");
  Select("KONF");
  responder.QueueAnswer(Answer::No);
  window->btKASUJ->click();
  EXPECT_EQ(Rows("KONF").size(), 1);
  Select("ADMIN");  // the logged-in user too
  responder.QueueAnswer(Answer::Yes);
  window->btKASUJ->click();
  EXPECT_EQ(Rows("ADMIN").size(), 0);
  EXPECT_EQ(responder.Texts(), (QStringList{Text("IDS_19"), Text("IDS_19"), Text("IDS_22")}));
  EXPECT_EQ(responder.Messages()[0].caption, platform::lang::Table::Get("main_window").Text("IDS_564"));
  EXPECT_EQ(window->dsUSERS->rowCount(), 2);
}

TEST_F(UsersTest, EnterOnTheGridEditsTheSelectedUser) {
  LogIn("AKS");
  Select("PRAC");
  responder.QueueDialog(Confirm({"", "Przez Enter", "e", "e", "S"}));
  QTest::keyClick(window->gridUSERS, Qt::Key_Return);
  EXPECT_EQ(responder.DialogCount(), 1);
  EXPECT_EQ(Rows("PRAC").at(0).value(0).toByteArray(), "Przez Enter");
}

TEST_F(UsersTest, TheUsersCommandOpensTheWindowForAdministrators) {
  window.reset();
  LogIn("A");
  QString opened;
  responder.QueueDialog([&opened](QDialog* d) {
    opened = d->objectName();
    return int(QDialog::Accepted);
  });
  formMAIN->Uytkownicy1Click();
  EXPECT_EQ(opened, "formUSERS");
}

// Passwords are enciphered in the database's code page: a character it lacks
// cannot be typed, so that two passwords are never stored alike.
TEST_F(UsersTest, APasswordTakesOnlyCharactersOfTheDatabasesCodePage) {
  formUSEREDIT->show();
  QApplication::setActiveWindow(formUSEREDIT);
  for (QLineEdit* edit : {formUSEREDIT->edHASLO, formUSEREDIT->edHASLO2}) {
    edit->clear();
    edit->setFocus();
    for (const QString& letter : {QString("ą"), QString("п"), QString("ż"), QString("€"), QString("中")})
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, letter, Qt::NoModifier);
    EXPECT_EQ(edit->text(), "ąż€");
  }
  formUSEREDIT->hide();
}

TEST(UserRules, RightsToStoreAndWhoMayChangeWhom) {
  bool refused = true;
  EXPECT_EQ(core::RightsToStore("K", "AKS", &refused), "AKS");
  EXPECT_FALSE(refused);
  EXPECT_EQ(core::RightsToStore("AS", "AKS", &refused), "AS");
  EXPECT_TRUE(refused);
  EXPECT_EQ(core::RightsToStore("AS", "SO", &refused), "SO");
  EXPECT_FALSE(refused);
  EXPECT_TRUE(core::MayChangeUser("K", "K"));
  EXPECT_TRUE(core::MayChangeUser("A", "AS"));
  EXPECT_FALSE(core::MayChangeUser("A", "AK"));
}

}  // namespace
