#include "support/program_windows.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "core/application.h"
#include "core/data_access.h"
#include "core/install_settings.h"
#include "core/login_dialog.h"
#include "core/main_window.h"
#include "core/settings_dialog.h"
#include "core/user_edit_dialog.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "platform/dataset/database.h"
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
  core::InstallDataModuleAccess({&dm->dbDORNIK, &dm->trDORNIK, &dm->tbUSERS, &dm->tbCONFIG, &dm->quUPD_USER,
                                 [](const QString& sql, const QVariantList& values) { data::ExecSql(sql, values); }});
  Connect(db_->path(), QStringLiteral("SYSDBA"), TestPassword());
  formMAIN = new TformMAIN;
  formKONFIG = new TformKONFIG(formMAIN);
  formUSEREDIT = new TformUSEREDIT(formMAIN);
}

ProgramWindows::~ProgramWindows() {
  delete formUSEREDIT;
  formUSEREDIT = nullptr;
  delete formKONFIG;
  formKONFIG = nullptr;
  delete formMAIN;
  formMAIN = nullptr;
  core::RemoveDataModuleAccess();
  module_.reset();
  core::ResetProgramEnding();
}

void ProgramWindows::Connect(const QString& databaseName, const QString& user, const QString& password) {
  platform::dataset::Database& database = core::MainDatabase();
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
  formMAIN->FUserId = id;
  formMAIN->FUserRights = rights;
}

StartupDatabase::StartupDatabase(const QString& appDir) : db_(std::make_unique<TestDatabase>()) {
  core::InstallSettings install;
  QString error;
  if (!core::LoadInstallSettings(appDir, &install, &error)) ADD_FAILURE() << error.toStdString();
  db_->Exec("INSERT INTO USERS (U_LOGIN, U_NAZWISKO, U_RIGHTS, U_PASS, U_AKTYWNY) VALUES (:P0, :P1, 'AKS', :P2, 1)",
            {QString::fromLatin1(kLogin), QStringLiteral("Administrator"),
             core::EncryptText(QString::fromLatin1(kPassword), install.passwordKey)});
  module_ = std::make_unique<Tdm>();
  module_->dbDORNIK.SetDatabaseName(db_->path());
  module_->dbDORNIK.Params() = QStringList{QStringLiteral("user_name=SYSDBA"),
                                           QStringLiteral("password=") + TestPassword(),
                                           QStringLiteral("lc_ctype=WIN1250")};
  module_->dbDORNIK.Connect();
}

StartupDatabase::~StartupDatabase() {
  core::RemoveDataModuleAccess();
  module_.reset();
}

std::function<int(QDialog*)> StartupDatabase::LoginAction() const {
  return LoginWith(QString::fromLatin1(kLogin), QString::fromLatin1(kPassword));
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
