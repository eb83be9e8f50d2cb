#include "support/program_windows.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "core/application.h"
#include "core/install_settings.h"
#include "core/ui/login_dialog.h"
#include "core/ui/main_window.h"
#include "core/ui/settings_dialog.h"
#include "core/ui/user_edit_dialog.h"
#include "data/dm.h"
#include "platform/dataset/database.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/lang/lang.h"

namespace testsupport {

ProgramWindows::ProgramWindows()
    : folder_(std::make_unique<test_support::ProgramFolder>()), db_(std::make_unique<TestDatabase>()) {
  core::InstallSettings install;
  QString error;
  if (!core::LoadInstallSettings(folder_->AppDir(), &install, &error)) ADD_FAILURE() << error.toStdString();
  key_ = install.passwordKey;
  folder_->WriteFile(QStringLiteral("harvex2.ini"),
                     "[BAZY]\r\nLokalna=Tak\r\nSerwer=\r\nBaza=" + QFile::encodeName(db_->path()) +
                         "\r\nUser=SYSDBA\r\nPass=" + install.stockDatabasePassword.toLatin1() +
                         "\r\nCharSet=WIN1250\r\n");
  core::SetProgramFolder(folder_->AppDir());
  core::ResetProgramEnding();
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
  module_ = std::make_unique<Tdm>();
  formMAIN = new TformMAIN(session_);  // connects the data module from the settings file
  if (formMAIN->FSession.connection.failed) ADD_FAILURE() << "the start-up connection failed";
  formKONFIG = new TformKONFIG(session_, formMAIN);
  formUSEREDIT = new TformUSEREDIT(formMAIN);
}

ProgramWindows::~ProgramWindows() {
  delete formUSEREDIT;
  formUSEREDIT = nullptr;
  delete formKONFIG;
  formKONFIG = nullptr;
  delete formMAIN;
  formMAIN = nullptr;
  module_.reset();
  core::ResetProgramEnding();
}

void ProgramWindows::Connect(const QString& databaseName, const QString& user, const QString& password) {
  platform::dataset::Database& database = dm->dbDORNIK;
  database.Disconnect();
  database.SetDatabaseName(databaseName);
  database.Params() = QStringList{QStringLiteral("user_name=") + user, QStringLiteral("password=") + password,
                                  QStringLiteral("lc_ctype=WIN1250")};
  database.Connect();
}

int ProgramWindows::AddUser(const QString& login, const QString& name, const QString& rights,
                            const QString& password, bool active) {
  db_->Exec("INSERT INTO USERS (U_LOGIN, U_NAZWISKO, U_RIGHTS, U_PASS, U_AKTYWNY) VALUES (:P0, :P1, :P2, :P3, :P4)",
            {login, name, rights, core::EncryptText(password, key_), active ? 1 : 0});
  return db_->Value("SELECT MAX(USER_ID) FROM USERS").toInt();
}

void ProgramWindows::SetLoggedIn(int id, const QString& rights) {
  formMAIN->FSession.user.id = id;
  formMAIN->FSession.user.rights = rights;
}

namespace {
constexpr const char* kStartupLogin = "ADMIN";
constexpr const char* kStartupPassword = "Start-1";
}  // namespace

void AddStartupAdministrator(const QString& databasePath, const QString& appDir) {
  core::InstallSettings install;
  QString error;
  if (!core::LoadInstallSettings(appDir, &install, &error)) ADD_FAILURE() << error.toStdString();
  platform::db::Connection connection;
  connection.Open({databasePath, QStringLiteral("SYSDBA"), TestPassword()});
  platform::db::Transaction transaction(connection);
  platform::db::Statement exists(transaction);
  exists.Prepare(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE U_LOGIN = :P0"));
  exists.Bind(0, QString::fromLatin1(kStartupLogin));
  exists.Execute();
  if (exists.Fetch() && exists.row().value(0).toInt() == 0) {
    platform::db::Statement insert(transaction);
    insert.Prepare(QStringLiteral(
        "INSERT INTO USERS (U_LOGIN, U_NAZWISKO, U_RIGHTS, U_PASS, U_AKTYWNY) VALUES (:P0, :P1, 'AKS', :P2, 1)"));
    insert.BindList({QString::fromLatin1(kStartupLogin), QStringLiteral("Administrator"),
                     core::EncryptText(QString::fromLatin1(kStartupPassword), install.passwordKey)});
    insert.Execute();
  }
  transaction.Commit();
}

std::function<int(QDialog*)> StartupLogin() {
  return LoginWith(QString::fromLatin1(kStartupLogin), QString::fromLatin1(kStartupPassword));
}

std::function<int(QDialog*)> LoginWith(const QString& login, const QString& password) {
  return [login, password](QDialog* dialog) {
    auto* form = qobject_cast<TformLOGIN*>(dialog);
    if (!form) {
      ADD_FAILURE() << "not the login dialog: " << dialog->objectName().toStdString();
      return int(QDialog::Rejected);
    }
    form->edUSER->setText(login);
    form->edPASS->setText(password);
    form->btLOGUJ->click();
    return form->result();
  };
}

std::function<int(QDialog*)> CancelLogin() {
  return [](QDialog* dialog) {
    auto* form = qobject_cast<TformLOGIN*>(dialog);
    if (!form) {
      ADD_FAILURE() << "not the login dialog";
      return int(QDialog::Rejected);
    }
    form->btANULUJ->click();
    return form->result();
  };
}

}  // namespace testsupport
