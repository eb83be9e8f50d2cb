#pragma once
// The program's long-lived windows on a database of the test's own, for the
// tests of the login, the rights, the users, the settings dialog and the
// activity log:
//
//   testsupport::ProgramWindows program;        // folder, database, windows
//   program.AddUser("ADAM", "Adam Nowak", "AS", "tajne");
//   platform::ui::Responder responder;
//   responder.QueueDialog(testsupport::LoginWith("adam", "tajne"));
//   EXPECT_TRUE(formMAIN->Login());
//
// It makes a program folder (settings file pointing at the database, the
// installation file), a fresh schema database, the data module connected to
// it and installed for the core windows, and formMAIN, formKONFIG and
// formUSEREDIT created as the start does. The main window is not shown, so its first display runs only
// when a test calls it. Everything is freed in reverse order.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "core/cipher.h"
#include "core/session.h"
#include "support/db_fixture.h"
#include "support/program_folder.h"

class Tdm;

namespace testsupport {

class ProgramWindows {
 public:
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  test_support::ProgramFolder& folder() { return *folder_; }
  core::Session& session() { return session_; }
  TestDatabase& db() { return *db_; }

  // The installation's password key (install.ini of the program folder).
  const core::PasswordKey& key() const { return key_; }
  // A USERS row with the password enciphered; returns its USER_ID.
  int AddUser(const QString& login, const QString& name, const QString& rights, const QString& password,
              bool active = true);
  // Logs a user in directly, as a successful login leaves the main window.
  void SetLoggedIn(int id, const QString& rights);

  // Points the program's connection at a database and connects it.
  void Connect(const QString& databaseName, const QString& user, const QString& password);

 private:
  std::unique_ptr<test_support::ProgramFolder> folder_;
  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<Tdm> module_;
  core::PasswordKey key_;
  core::Session session_;
  core::SessionScope installed_{session_};
};

// The administrator the tests that run the whole start-up log in as: added
// (once) to the database at path, with the password enciphered by the key
// of the program folder appDir; StartupLogin() answers the login with it.
void AddStartupAdministrator(const QString& databasePath, const QString& appDir);
std::function<int(QDialog*)> StartupLogin();

// A dialog action for the responder: types the texts into the login dialog
// and presses its button (OK), or presses Cancel.
std::function<int(QDialog*)> LoginWith(const QString& login, const QString& password);
std::function<int(QDialog*)> CancelLogin();

}  // namespace testsupport
