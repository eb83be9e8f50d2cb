// The activity log: rows written for every operation, and the history
// window's filters, on a real database.
#include <gtest/gtest.h>

#include <QFile>

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableView>

#include "core/interface_language.h"
#include "core/ui/activity_log.h"
#include "data/activity_log.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "core/ui/main_window.h"
#include "platform/dataset/database.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/dataset_model.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "support/program_windows.h"

using platform::ui::Responder;

namespace {

// Members initialise in declaration order, so program exists before AddUser is called on it;
// responder collects any message boxes so tests can check that none appeared.
class ActivityLogTest : public ::testing::Test {
 protected:
  testsupport::ProgramWindows program;
  // AddUser returns the new user's id, which history rows store in hs_userid.
  int adam = program.AddUser("ADAM", "Adam Nowak", "AS", "a");
  int ewa = program.AddUser("EWA", "Ewa Kowalska", "S", "e");
  Responder responder;
};

// Logs each operation code from login to import, expected as eight codes numbered from 1. Each row
// must carry the logged-in user and a time within two seconds of the calls.
TEST_F(ActivityLogTest, EveryOperationWritesOneRowForTheLoggedInUserAtTheCurrentTime) {
  program.SetLoggedIn(ewa, "S");
  const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
  for (int op = data::kOperationLogin; op <= data::kOperationImport; ++op) LogActivity(op);
  const QDateTime after = QDateTime::currentDateTime().addSecs(2);
  const auto rows = program.db().Select("select hs_userid, hs_operacjaid, hs_data from historia order by historia_id");
  ASSERT_EQ(rows.size(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(rows[i].value(0).toInt(), ewa);
    EXPECT_EQ(rows[i].value(1).toInt(), i + 1);
    const QDateTime at = rows[i].value(2).toDateTime();
    // The stored time is rebuilt from its date and time alone, so the comparison with local times
    // ignores any time spec the database value carries.
    const QDateTime local(at.date(), at.time());
    EXPECT_GE(local, before);
    EXPECT_LE(local, after);
  }
  EXPECT_TRUE(responder.Messages().empty());
}

TEST_F(ActivityLogTest, TheTimeIsWrittenInTheFixedFormWhateverTheLocale) {
  // Under a German default locale the SQL text still uses zero-padded year-month-day with a
  // 24-hour time.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(data::SqlDateTimeText(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), "2024-03-05 07:08:09");
  program.SetLoggedIn(adam, "A");
  LogActivity(data::kOperationReadout);
  // Reset before the query so later tests do not inherit the German locale.
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(program.db().Value("select count(*) from historia where hs_operacjaid = 3").toInt(), 1);
}

TEST_F(ActivityLogTest, AFailedInsertWritesNothingAndSaysNothing) {
  program.SetLoggedIn(adam, "A");
  // With the connection closed the insert cannot run; LogActivity must neither throw nor show a
  // message.
  dm->dbDORNIK.Disconnect();
  EXPECT_NO_THROW(LogActivity(data::kOperationLogout));
  EXPECT_TRUE(responder.Messages().empty());
  EXPECT_EQ(program.db().Value("select count(*) from historia").toInt(), 0);
}

// Codes 0 and 9 and the out-of-range -1 give "-", while 1 to 8 have Polish names. The language is
// set back to Polish afterwards so other tests see the default.
TEST(OperationName, TextsOfTheCodes) {
  const QStringList polish{"-",         "logowanie",        "wylogowanie",           "odczyt zdarzeń",
                           "wysłanie zdarzeń", "zapis opisów do rej.", "kasowanie bazy",
                           "ustawianie zegara", "import zdarzeń", "-"};
  for (int code = 0; code <= 9; ++code) EXPECT_EQ(OperationName(code), polish[code]) << code;
  EXPECT_EQ(OperationName(-1), "-");
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::English);
  EXPECT_EQ(OperationName(2), "Log out");
  EXPECT_EQ(OperationName(6), "Clear database records");
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
}

// --- the history window ---------------------------------------------------------

class HistoryWindowTest : public ActivityLogTest {
 protected:
  // The history rows of gone are inserted before that user is deleted, so one row has no matching
  // user and shows with an empty name through the LEFT JOIN.
  void SetUp() override {
    // Rows around a period of 10 to 12 March, and one of a user deleted later.
    Row(adam, 1, "2024-03-09 23:59:59");
    Row(adam, 1, "2024-03-10 00:00:00");
    Row(ewa, 3, "2024-03-11 12:00:00");
    Row(adam, 2, "2024-03-12 23:59:59");
    Row(ewa, 2, "2024-03-13 00:00:00");
    Row(gone, 8, "2024-03-11 08:00:00");
    program.db().Exec("delete from users where user_id = :P0", {gone});
    window = std::make_unique<TformHistCzynnosci>(formMAIN);
    window->show();
  }
  void Row(int user, int op, const char* at) {
    program.db().Exec("insert into historia (hs_userid, hs_operacjaid, hs_data) values (:P0, :P1, :P2)",
                      {user, op, QString::fromLatin1(at)});
  }
  // Tests read Shown right after this, relying on the date edits refreshing the grid.
  void Period(QDate from, QDate to) {
    window->edDATAOD->setDate(from);
    window->edDATADO->setDate(to);
  }
  // The shown rows as "user|operation|time".
  QStringList Shown() {
    QStringList out;
    platform::dataset::Dataset& rows = *window->tbHistCzynnosci;
    // Walks the dataset from its first row, moving its cursor; HS_OPERACJA_CALC supplies the
    // operation name.
    for (rows.First(); !rows.Eof(); rows.Next())
      out << rows.FieldByName("U_NAZWISKO").AsString() + "|" + rows.FieldByName("HS_OPERACJA_CALC").AsString() + "|" +
                 rows.FieldByName("HS_DATA").AsDateTime().toString("dd HH:mm:ss");
    return out;
  }

  // Built after the base members, so program already exists; SetUp deletes this user to leave an
  // orphaned history row.
  int gone = program.AddUser("STARY", "Stary", "S", "s");
  std::unique_ptr<TformHistCzynnosci> window;
};

// The default period ends today, so none of the fixed rows fall in it. The user list holds the
// all-users entry plus Adam and Ewa but not the deleted user, with the user id as item data. The
// operation list has its all entry plus eight operations.
TEST_F(HistoryWindowTest, OpensOnTheLastFourteenDaysOfAllUsersAndOperations) {
  EXPECT_EQ(window->edDATAOD->date(), QDate::currentDate().addDays(-14));
  EXPECT_EQ(window->edDATADO->date(), QDate::currentDate());
  ASSERT_EQ(window->cmbUsers->count(), 3);
  EXPECT_EQ(window->cmbUsers->itemText(0), "[wszyscy]");
  EXPECT_EQ(window->cmbUsers->itemText(1), "Adam Nowak");
  EXPECT_EQ(window->cmbUsers->itemData(2).toInt(), ewa);
  EXPECT_EQ(window->cmbOperacja->count(), 9);
  EXPECT_EQ(window->cmbOperacja->currentText(), "[wszystkie]");
  EXPECT_EQ(window->cmbOperacja->itemText(3), "odczyt zdarzeń");
  EXPECT_TRUE(Shown().isEmpty());
}

// Both edge days count whole, while rows one second before the first day or after the last are
// left out; the orphaned row shows with an empty name.
TEST_F(HistoryWindowTest, BothDaysOfThePeriodAreIncludedWhole) {
  Period(QDate(2024, 3, 10), QDate(2024, 3, 12));
  EXPECT_EQ(Shown(), (QStringList{"Adam Nowak|logowanie|10 00:00:00", "|import zdarzeń|11 08:00:00",
                                  "Ewa Kowalska|odczyt zdarzeń|11 12:00:00", "Adam Nowak|wylogowanie|12 23:59:59"}));
  EXPECT_EQ(window->dsHistCzynnosci->rowCount(), 4);
  EXPECT_EQ(window->dsHistCzynnosci->headerData(2, Qt::Horizontal).toString(), "Data/czas");
}

TEST_F(HistoryWindowTest, TheGridsLastColumnStretchesToItsWidthAfterFilling) {
  Period(QDate(2024, 3, 10), QDate(2024, 3, 12));
  ASSERT_EQ(window->dsHistCzynnosci->rowCount(), 4);
  const QHeaderView* header = window->grid->horizontalHeader();
  const int last = header->logicalIndex(header->count() - 1);
  // The last section must end exactly at the viewport's right edge.
  EXPECT_EQ(header->sectionViewportPosition(last) + header->sectionSize(last), window->grid->viewport()->width());
  EXPECT_GE(window->grid->columnWidth(0), window->grid->fontMetrics().horizontalAdvance("Ewa Kowalska"));
}

// An end date before the start gives no rows rather than an error.
TEST_F(HistoryWindowTest, APeriodThatEndsBeforeItStartsShowsNothing) {
  Period(QDate(2024, 3, 12), QDate(2024, 3, 10));
  EXPECT_TRUE(Shown().isEmpty());
}

// Combo indexes follow list order: user 1 is Adam and operation 2 is logout. Setting the user back
// to 0 drops the user filter while the operation filter stays.
TEST_F(HistoryWindowTest, UserAndOperationFilters) {
  Period(QDate(2024, 3, 1), QDate(2024, 3, 31));
  EXPECT_EQ(Shown().size(), 6);
  window->cmbUsers->setCurrentIndex(1);  // Adam
  EXPECT_EQ(Shown(), (QStringList{"Adam Nowak|logowanie|09 23:59:59", "Adam Nowak|logowanie|10 00:00:00",
                                  "Adam Nowak|wylogowanie|12 23:59:59"}));
  window->cmbOperacja->setCurrentIndex(2);  // logout
  EXPECT_EQ(Shown(), QStringList{"Adam Nowak|wylogowanie|12 23:59:59"});
  window->cmbUsers->setCurrentIndex(0);
  EXPECT_EQ(Shown(), (QStringList{"Adam Nowak|wylogowanie|12 23:59:59", "Ewa Kowalska|wylogowanie|13 00:00:00"}));
}

TEST_F(HistoryWindowTest, AUserWithoutRowsShowsAnEmptyGrid) {
  const int nobody = program.AddUser("NOWY", "Nowy", "S", "n");
  // With tbUSERS closed, a newly built window must still list the user added after the first
  // window opened.
  dm->tbUSERS.Close();  // as the user administration leaves it after adding
  window = std::make_unique<TformHistCzynnosci>(formMAIN);
  window->show();
  Period(QDate(2024, 3, 1), QDate(2024, 3, 31));
  window->cmbUsers->setCurrentIndex(window->cmbUsers->findData(nobody));
  EXPECT_TRUE(Shown().isEmpty());
}

// A truncated report file makes the report button show the IDS_20 text once as a warning, and the
// window stays open.
TEST_F(HistoryWindowTest, TheReportButtonSaysSoWhenNoReportCanBeShown) {
  QFile file(program.folder().Path("historia.fr3"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<report version=\"1\"><band");  // cut short
  file.close();
  window->btRAPORT2->click();
  EXPECT_EQ(responder.Texts(), QStringList{platform::lang::Table::Get("activity_log").Text("IDS_20")});
  EXPECT_EQ(responder.Messages()[0].icon, platform::ui::Icon::Warning);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(HistoryWindowTest, TheMenuCommandOpensTheWindowForUsersNotRestricted) {
  program.SetLoggedIn(ewa, "S");
  QString opened;
  // The queued callback answers the dialog and records its object name, proving the menu command
  // opened the history window for Ewa's login.
  responder.QueueDialog([&opened](QDialog* d) {
    opened = d->objectName();
    return int(QDialog::Accepted);
  });
  formMAIN->mnHistCzynnosciClick();
  EXPECT_EQ(opened, "formHistCzynnosci");
}

// The tests run under the C locale (LC_ALL=C): the window's dates are then
// those of the interface language, not C's "11 Mar 2024".
class HistoryWindowLocaleTest : public HistoryWindowTest {
 protected:
  // FollowInterfaceLanguage runs before the window is built, so the window's formats come from the
  // interface language; TearDown restores Polish for other tests.
  void SetUp() override {
    core::FollowInterfaceLanguage();
    HistoryWindowTest::SetUp();
  }
  void TearDown() override { platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish); }
  // The grid's text of the time of the row of 11 March, 12:00.
  QString ShownTime() {
    for (int row = 0; row < window->dsHistCzynnosci->rowCount(); ++row) {
      const QString user = window->dsHistCzynnosci->index(row, 0).data().toString();
      // Column 0 holds the user and column 2 the time; Ewa has one row in the period.
      if (user == "Ewa Kowalska") return window->dsHistCzynnosci->index(row, 2).data().toString();
    }
    return QString();
  }
};

TEST_F(HistoryWindowLocaleTest, DatesFollowTheInterfaceLanguageUnderACLocale) {
  ASSERT_EQ(QLocale::system().language(), QLocale::C);
  Period(QDate(2024, 3, 10), QDate(2024, 3, 12));
  // Polish shows the date with dots; after the switch to English the grid uses slashes with the
  // day first, without rebuilding the window.
  EXPECT_EQ(ShownTime(), "11.03.2024 12:00:00");
  EXPECT_EQ(window->edDATAOD->text(), "10.03.2024");

  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::English);
  EXPECT_EQ(ShownTime(), "11/03/2024 12:00:00");
  // The query keeps its fixed date forms.
  EXPECT_TRUE(window->tbHistCzynnosci->Sql().contains("'2024-03-10'"));
}

// With -1 as user and 0 as operation no filter is added, while other values append HS_USERID and
// HS_OPERACJAID conditions before the ORDER BY. Casting HS_DATA to DATE makes both bounds cover
// their whole day.
TEST(ActivityLogSql, TheFiltersAsText) {
  EXPECT_EQ(data::ActivityLogSql(QDate(2024, 1, 2), QDate(2024, 2, 3), -1, 0),
            "SELECT * FROM HISTORIA H LEFT JOIN USERS U ON H.HS_USERID = U.USER_ID WHERE CAST(HS_DATA AS DATE) >= "
            "'2024-01-02' AND CAST(HS_DATA AS DATE) <= '2024-02-03' ORDER BY H.HS_DATA");
  EXPECT_TRUE(data::ActivityLogSql(QDate(2024, 1, 2), QDate(2024, 2, 3), 7, 3)
                  .endsWith("'2024-02-03' AND HS_USERID = 7 AND HS_OPERACJAID = 3 ORDER BY H.HS_DATA"));
}

}  // namespace
