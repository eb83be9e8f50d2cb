// The Program menu's record deletion and installation data, and the Groups
// menu's read-only view of the installation data, driven from the menus of
// the main window as the start creates it.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/application.h"
#include "core/settings.h"
#include "core/ui/installation_data_dialog.h"
#include "core/ui/main_window.h"
#include "core/ui/record_deletion_dialog.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/lang/lang.h"
#include "support/db_fixture.h"
#include "support/main_window_fixture.h"

using platform::ui::Answer;

namespace {

const QDate kDay(2024, 3, 10);
const char kPassword[] = "Start-1";  // the start-up administrator's

// What the deletion dialog is given before its OK is pressed.
struct Deletion {
  QDate day = kDay;
  QString password = QString::fromLatin1(kPassword);
  bool events = true;
  bool history = true;
};

class DatabaseAdminTest : public ::testing::Test {
 protected:
  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
  TformMAIN* window = nullptr;
  std::unique_ptr<platform::db::Connection> connection;

  void SetUp() override {
    window = windows.CreateAndShow();
    connection = std::make_unique<platform::db::Connection>();
    connection->Open({core::DefaultLocalDatabase(core::ProgramFolder()), "SYSDBA", testsupport::TestPassword()});
  }
  void TearDown() override { connection.reset(); }

  QList<platform::db::Row> Select(const char* sql) {
    platform::db::Transaction tr(*connection);
    platform::db::Statement s(tr);
    s.Prepare(QByteArray(sql));
    s.Execute();
    return s.FetchAll();
  }
  void Exec(const char* sql, const QVariantList& values = {}) {
    platform::db::Transaction tr(*connection);
    platform::db::Statement s(tr);
    s.Prepare(QByteArray(sql));
    s.BindList(values);
    s.Execute();
    tr.Commit();
  }
  int Count(const char* sql) { return Select(sql).value(0).value(0).toInt(); }

  void AddRecords() {
    for (const QDate& date : {kDay.addDays(-2), kDay, kDay.addDays(3)})
      Exec("insert into karta (k_kodkarty, k_datazdarzenia, k_czaszdarzenia, k_czytnik) values (21, :P0, '10:00', 1)",
           {date});
    Exec("insert into historia (hs_userid, hs_operacjaid, hs_data) values (1, 3, :P0)",
         {QDateTime(kDay.addDays(-1), QTime(23, 59), Qt::UTC)});
    Exec("insert into historia (hs_userid, hs_operacjaid, hs_data) values (1, 3, :P0)",
         {QDateTime(kDay, QTime(0, 0), Qt::UTC)});
  }

  // The dialog's action: fills the dialog, presses OK, and closes it with
  // Cancel when it stayed open.
  static std::function<int(QDialog*)> Delete(const Deletion& d) {
    return [d](QDialog* dialog) {
      auto* form = qobject_cast<TformKASUJBAZE*>(dialog);
      if (!form) {
        ADD_FAILURE() << "not the deletion dialog";
        return int(QDialog::Rejected);
      }
      form->edDATAK->setDate(d.day);
      QTest::keyClicks(form->edPASS, d.password);
      form->chkZdarzenia->setChecked(d.events);
      form->chkHistoria->setChecked(d.history);
      form->btOK->click();
      if (form->isVisible()) form->btANULUJ->click();
      return form->result();
    };
  }
  QStringList Texts() { return windows.Answers().Texts(); }
  int Deletions() { return Count("select count(*) from historia where hs_operacjaid = 6"); }
};

class DeletionInEveryLanguage : public DatabaseAdminTest,
                                public ::testing::WithParamInterface<platform::lang::Language> {};

}  // namespace

TEST_P(DeletionInEveryLanguage, RowsBeforeTheDayGoAndRowsOfTheDayStay) {
  platform::lang::Dispatcher::Instance().SetActiveLanguage(GetParam());
  AddRecords();
  const int messages = Texts().size();
  windows.Answers().QueueDialog(Delete({}));
  windows.Answers().QueueAnswer(Answer::Yes);
  window->Kasujzdarzenia1->trigger();
  EXPECT_EQ(Count("select count(*) from karta where k_datazdarzenia < '2024-03-10'"), 0);
  EXPECT_EQ(Count("select count(*) from karta"), 2);
  EXPECT_EQ(Count("select count(*) from historia where hs_operacjaid = 3"), 1);
  EXPECT_EQ(Deletions(), 1);
  ASSERT_EQ(Texts().size(), messages + 2);
  EXPECT_EQ(Texts()[messages], platform::lang::Table::Get("record_deletion_dialog").Text("IDS_2"));
  EXPECT_EQ(Texts()[messages + 1], platform::lang::Table::Get("main_window").Text("IDS_397"));
}

INSTANTIATE_TEST_SUITE_P(Languages, DeletionInEveryLanguage,
                         ::testing::Values(platform::lang::Language::Polish, platform::lang::Language::German,
                                           platform::lang::Language::English, platform::lang::Language::Russian,
                                           platform::lang::Language::Italian));

TEST_F(DatabaseAdminTest, TheDialogOffersHalfAYearAgoAndAnEmptyPassword) {
  windows.Answers().QueueDialog([](QDialog* dialog) {
    auto* form = qobject_cast<TformKASUJBAZE*>(dialog);
    EXPECT_EQ(form->edDATAK->date(), QDate::currentDate().addDays(-180));
    EXPECT_TRUE(form->edDATAK->displayFormat().contains("yyyy"));
    EXPECT_TRUE(form->edPASS->text().isEmpty());
    EXPECT_EQ(form->edPASS->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(form->chkZdarzenia->isChecked());
    EXPECT_TRUE(form->chkHistoria->isChecked());
    EXPECT_EQ(form->windowTitle(), "Kasuj zapisy w bazie danych");
    return int(QDialog::Rejected);
  });
  window->Kasujzdarzenia1->trigger();
  EXPECT_EQ(windows.Answers().DialogCount(), 2);  // the login and this one
}

TEST_F(DatabaseAdminTest, OnlyHistoryKeepsTheEvents) {
  AddRecords();
  Deletion d;
  d.events = false;
  windows.Answers().QueueDialog(Delete(d));
  windows.Answers().QueueAnswer(Answer::Yes);
  window->Kasujzdarzenia1->trigger();
  EXPECT_EQ(Count("select count(*) from karta"), 3);
  EXPECT_EQ(Count("select count(*) from historia where hs_operacjaid = 3"), 1);
}

struct Refusal {
  const char* name;
  const char* password;
  bool events, history;
  const char* warning;  // key of the dialog's table; "" for none
  Answer confirm;
};

class DeletionRefused : public DatabaseAdminTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DeletionRefused, NothingIsDeletedOrLogged) {
  const Refusal& r = GetParam();
  AddRecords();
  const int messages = Texts().size();
  Deletion d;
  d.password = QString::fromLatin1(r.password);
  d.events = r.events;
  d.history = r.history;
  windows.Answers().QueueDialog(Delete(d));
  windows.Answers().QueueAnswer(r.confirm);
  window->Kasujzdarzenia1->trigger();
  EXPECT_EQ(Count("select count(*) from karta"), 3);
  EXPECT_EQ(Count("select count(*) from historia where hs_operacjaid = 3"), 2);
  EXPECT_EQ(Deletions(), 0);
  ASSERT_EQ(Texts().size(), messages + 1);
  const QString expected = *r.warning ? platform::lang::Table::Get("record_deletion_dialog").Text(r.warning)
                                      : platform::lang::Table::Get("record_deletion_dialog").Text("IDS_2");
  EXPECT_EQ(Texts().last(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, DeletionRefused,
    ::testing::Values(Refusal{"wrong_password", "Start-2", true, true, "IDS_0", Answer::Yes},
                      Refusal{"letter_case_counts", "START-1", true, true, "IDS_0", Answer::Yes},
                      Refusal{"nothing_ticked", "Start-1", false, false, "IDS_1", Answer::Yes},
                      Refusal{"not_confirmed", "Start-1", true, true, "", Answer::No}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseAdminTest, ThePasswordIsComparedTrimmed) {
  AddRecords();
  Deletion d;
  d.password = QStringLiteral("  Start-1 ");
  windows.Answers().QueueDialog(Delete(d));
  windows.Answers().QueueAnswer(Answer::Yes);
  window->Kasujzdarzenia1->trigger();
  EXPECT_EQ(Count("select count(*) from karta"), 2);
}

TEST_F(DatabaseAdminTest, InstallationDataAreEditedAndStored) {
  Exec("update konfig set c_nazwa = 'Obiekt', c_lokalizacja = 'Miasto', c_firma = 'Firma'");
  windows.Answers().QueueDialog([](QDialog* dialog) {
    auto* form = qobject_cast<TformDANEBAZY*>(dialog);
    EXPECT_EQ(form->edNAZWA->text(), "Obiekt");
    EXPECT_EQ(form->edLOKAL->text(), "Miasto");
    EXPECT_EQ(form->edFIRMA->text(), "Firma");
    EXPECT_EQ(form->lbPLIK->text(), core::DefaultLocalDatabase(core::ProgramFolder()));
    form->edNAZWA->clear();
    QTest::keyClicks(form->edNAZWA, "Nazwa dluzsza niz pietnascie");
    EXPECT_EQ(form->edNAZWA->text(), "Nazwa dluzsza n");
    form->edNAZWA->setText("Zakład Łódź");
    form->edFIRMA->setText("Ochrona");
    form->btOK->click();
    return form->result();
  });
  window->Danebazy1->trigger();
  const auto rows = Select("select c_nazwa, c_lokalizacja, c_firma from konfig");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].value(0).toByteArray(), QByteArray("Zak\xb3" "ad \xa3\xf3" "d\x9f"));
  EXPECT_EQ(rows[0].value(1).toByteArray(), "Miasto");
  EXPECT_EQ(rows[0].value(2).toByteArray(), "Ochrona");

  windows.Answers().QueueDialog([](QDialog* dialog) {
    auto* form = qobject_cast<TformDANEBAZY*>(dialog);
    form->edFIRMA->setText("Inna");
    form->btANULUJ->click();
    return form->result();
  });
  window->Danebazy1->trigger();
  EXPECT_EQ(Select("select c_firma from konfig").value(0).value(0).toByteArray(), "Ochrona");
}

TEST_F(DatabaseAdminTest, TheReadOnlyViewShowsTheDataAndTheWholeDatabaseName) {
  Exec("update konfig set c_nazwa = 'Obiekt', c_lokalizacja = 'Miasto', c_firma = 'Firma'");
  bool shown = false;
  windows.Answers().QueueDialog([&shown](QDialog* dialog) {
    auto* form = qobject_cast<TformDANEBAZY_RO*>(dialog);
    shown = form != nullptr;
    if (!form) return int(QDialog::Rejected);
    EXPECT_EQ(form->edNAZWA->text(), "Obiekt");
    EXPECT_EQ(form->edLOKAL->text(), "Miasto");
    EXPECT_EQ(form->edFIRMA->text(), "Firma");
    EXPECT_FALSE(form->Panel1->isEnabled());
    EXPECT_EQ(form->lbPLIK->text(), core::DefaultLocalDatabase(core::ProgramFolder()));
    EXPECT_EQ(form->btOK->text(), "Zamknij");
    form->btOK->click();
    return form->result();
  });
  window->Danebazy2->trigger();
  EXPECT_TRUE(shown);
}

TEST_F(DatabaseAdminTest, ADatabaseErrorIsShownAndWhatRanBeforeItStays) {
  AddRecords();
  Exec("create exception exc_test_kept 'history is kept'");
  Exec("create trigger historia_test for historia active before delete position 0 "
       "as begin exception exc_test_kept; end");
  const int messages = Texts().size();
  windows.Answers().QueueDialog(Delete({}));
  windows.Answers().QueueAnswer(Answer::Yes);
  window->Kasujzdarzenia1->trigger();
  EXPECT_EQ(Count("select count(*) from karta"), 2);  // the events went before the error
  EXPECT_EQ(Count("select count(*) from historia where hs_operacjaid = 3"), 2);
  EXPECT_EQ(Deletions(), 0);
  ASSERT_EQ(Texts().size(), messages + 2);
  EXPECT_TRUE(Texts().last().contains("history is kept")) << Texts().last().toStdString();
}
