// The schema version check at start: a version-1 database is upgraded after
// two confirmations and a new login, a refused backup question ends the
// program, any other version is only reported, and a database that others
// use is left as it is.

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/application.h"
#include "core/settings.h"
#include "core/ui/main_window.h"
#include "core/ui/settings_dialog.h"
#include "data/dm.h"
#include "data/schema_upgrade.h"
#include "data_upgrade/version1_database.h"
#include "support/data_module_fixture.h"
#include "support/main_window_fixture.h"
#include "support/program_windows.h"

using platform::ui::Answer;

namespace {

class VersionCheckTest : public ::testing::Test {
 protected:
  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};

  QString DatabasePath() const { return core::DefaultLocalDatabase(core::ProgramFolder()); }

  // The database the program connects to at start is the version-1 fixture.
  void PlaceVersion1Database() {
    auto db = upgrade_test::Version1Database();
    db->Close();
    ASSERT_TRUE(QFile::copy(db->path(), DatabasePath()));
  }

  // The version as the data module reads it now.
  int VersionCode() {
    int number = 0;
    return data::ReadDatabaseVersion(number);
  }

  QStringList Texts() { return windows.Answers().Texts(); }
};

}  // namespace

TEST_F(VersionCheckTest, ACurrentDatabasePassesWithoutAMessage) {
  windows.CreateAndShow();
  EXPECT_FALSE(core::ProgramEnding());
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('\n').toStdString();
}

TEST_F(VersionCheckTest, AVersion1DatabaseIsUpgradedAfterTwoConfirmationsAndANewLogin) {
  PlaceVersion1Database();
  windows.Answers().QueueAnswer(Answer::Yes);  // update now
  windows.Answers().QueueAnswer(Answer::Yes);  // there is a backup
  windows.Answers().QueueAnswer(Answer::Ok);   // update ended
  windows.Answers().QueueDialog(testsupport::StartupLogin());
  TformMAIN* window = windows.CreateAndShow();
  EXPECT_FALSE(core::ProgramEnding());
  ASSERT_EQ(Texts().size(), 3) << Texts().join('\n').toStdString();
  EXPECT_EQ(Texts()[0],
            "Wersja bazy danych z którą próbujesz się połączyć jest niezgodna z wersją programu!\r"
            "Aktualna wersja bazy: 2.01\rOczekiwana wersja bazy: 2.1\r"
            "Czy chcesz teraz dokonać jej aktualizacji?");
  EXPECT_EQ(Texts()[1], "Czy dokonałeś archiwizacji pliku bazy " + DatabasePath() +
                            "?\rTAK - kontynuuj aktualizację \r"
                            "NIE - wyłącz program, najpierw muszę zarchiwizować plik bazy.");
  EXPECT_EQ(Texts()[2], "Pomyślnie dokonano aktualizacji bazy danych.");
  // Two logins: at start and after the upgrade.
  EXPECT_EQ(windows.Answers().DialogCount(), 2);
  EXPECT_EQ(VersionCode(), data::kVersionCurrent);
  EXPECT_TRUE(window->isEnabled());
  EXPECT_TRUE(window->windowTitle().contains("Obiekt"));
}

TEST_F(VersionCheckTest, NoBackupEndsTheProgramAndChangesNothing) {
  PlaceVersion1Database();
  windows.Answers().QueueAnswer(Answer::Yes);
  windows.Answers().QueueAnswer(Answer::No);
  windows.CreateAndShow();
  EXPECT_TRUE(core::ProgramEnding());
  EXPECT_EQ(Texts().size(), 2);
  EXPECT_EQ(VersionCode(), data::kVersionUpgradable);
}

TEST_F(VersionCheckTest, RefusingTheUpdateOffersAnotherDatabaseOrTheEnd) {
  PlaceVersion1Database();
  windows.Answers().QueueAnswer(Answer::No);  // no update
  windows.Answers().QueueAnswer(Answer::No);  // no other database: the end
  windows.CreateAndShow();
  EXPECT_TRUE(core::ProgramEnding());
  ASSERT_EQ(Texts().size(), 2);
  EXPECT_EQ(Texts()[1], "Naciśnij TAK aby wybrać odpowiednią wersję bazy danych, NIE aby opuścić program.");
  EXPECT_EQ(VersionCode(), data::kVersionUpgradable);
}

TEST_F(VersionCheckTest, ADatabaseWithoutVersionTableIsReportedAndNotUpgraded) {
  testsupport::PlaceSchemaDatabase(DatabasePath());
  {
    platform::db::Connection connection;
    connection.Open({DatabasePath(), "SYSDBA", testsupport::TestPassword()});
    platform::db::Transaction tr(connection);
    platform::db::Statement drop(tr);
    drop.Prepare(QStringLiteral("DROP TABLE WERSJA"));
    drop.Execute();
    tr.Commit();
  }
  windows.Answers().QueueAnswer(Answer::Ok);  // the warning
  windows.Answers().QueueAnswer(Answer::No);  // no other database
  windows.CreateAndShow();
  EXPECT_TRUE(core::ProgramEnding());
  ASSERT_EQ(Texts().size(), 2) << Texts().join('\n').toStdString();
  EXPECT_EQ(Texts()[0],
            "Wersja bazy danych z którą próbujesz się połączyć jest niezgodna z wersją programu!\r"
            "Aktualna wersja bazy: (poniżej 2.01)\rOczekiwana wersja bazy: 2.1\r"
            "Nie można dokonać aktualizacji tej wersji bazy danych!");
  EXPECT_EQ(windows.Answers().Messages()[0].icon, platform::ui::Icon::Warning);
}

TEST_F(VersionCheckTest, ADatabaseOthersUseIsNotUpgraded) {
  PlaceVersion1Database();
  // Another program on the same database (the engine here allows this
  // process alone; a second attachment of it stands for the other program).
  testsupport::SetUpFirebirdForTest();
  platform::db::Connection other;
  other.Open({DatabasePath(), "SYSDBA", testsupport::TestPassword()});
  windows.Answers().QueueAnswer(Answer::Yes);
  windows.Answers().QueueAnswer(Answer::Yes);
  windows.CreateAndShow();
  ASSERT_EQ(Texts().size(), 3) << Texts().join('\n').toStdString();
  EXPECT_EQ(Texts()[2],
            "Aktualizaja bazy danych nie powiodła się!\r"
            "Z bazą danych są połączone inne stanowiska lub programy (1). Aktualizacja wymaga wyłącznego "
            "dostępu: zamknij je i spróbuj ponownie. Baza nie została zmieniona.");
  EXPECT_TRUE(core::ProgramEnding());
  other.Close();
  EXPECT_EQ(VersionCode(), data::kVersionUpgradable);
}

TEST_F(VersionCheckTest, AnotherDatabaseChosenInTheSettingsDialogIsCheckedAgain) {
  PlaceVersion1Database();
  testsupport::TestDatabase second;
  second.Close();
  windows.Answers().QueueAnswer(Answer::No);   // no update
  windows.Answers().QueueAnswer(Answer::Yes);  // choose another database
  windows.Answers().QueueDialog(testsupport::StartupLogin());
  int page = -1;
  windows.Answers().QueueDialog([&](QDialog* dialog) {
    auto* settings = qobject_cast<TformKONFIG*>(dialog);
    if (!settings) return int(QDialog::Rejected);
    page = settings->PageControl1->currentIndex();
    settings->edBAZA->setText(second.path());
    settings->btOK->click();
    return settings->result();
  });
  windows.CreateAndShow();
  EXPECT_FALSE(core::ProgramEnding());
  EXPECT_EQ(page, TformKONFIG::kDatabasePage);
  EXPECT_EQ(Texts().size(), 2) << Texts().join('\n').toStdString();
  EXPECT_EQ(dm->dbDORNIK.DatabaseName(), second.path());
  EXPECT_EQ(VersionCode(), data::kVersionCurrent);
}
