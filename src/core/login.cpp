// The lookup of users and the login loop of the main window.

#include "core/login.h"

#include "core/activity_log.h"
#include "core/application.h"
#include "data/dm.h"
#include "core/login_dialog.h"
#include "core/main_window.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db_error.h"

namespace core {

std::optional<UserRecord> FindActiveUser(platform::dataset::Dataset& users, const QString& login,
                                         const PasswordKey& key) {
  for (users.First(); !users.Eof(); users.Next()) {
    if (users.FieldByName(QStringLiteral("U_AKTYWNY")).AsInteger() != 1) continue;
    if (users.FieldByName(QStringLiteral("U_LOGIN")).AsString().compare(login, Qt::CaseInsensitive) != 0) continue;
    UserRecord user;
    user.id = users.FieldByName(QStringLiteral("USER_ID")).AsInteger();
    user.login = users.FieldByName(QStringLiteral("U_LOGIN")).AsString();
    user.name = users.FieldByName(QStringLiteral("U_NAZWISKO")).AsString();
    user.rights = users.FieldByName(QStringLiteral("U_RIGHTS")).AsString();
    user.password = DecryptText(users.FieldByName(QStringLiteral("U_PASS")).AsString(), key);
    return user;
  }
  return std::nullopt;
}

bool PasswordMatches(const std::optional<UserRecord>& user, const QString& typedPassword) {
  return user && !user->password.isEmpty() && user->password == typedPassword;
}

PasswordKey UserPasswordKey() { return formMAIN ? formMAIN->FInstall.passwordKey : PasswordKey{}; }

}  // namespace core

namespace {

// The data module's users query, opened when it is closed.
platform::dataset::Dataset& OpenUsersQuery() {
  if (!dm) throw platform::db::DbError(QStringLiteral("No data module."));
  platform::dataset::Dataset& users = dm->tbUSERS;
  if (!users.Active()) users.Open();
  return users;
}

}  // namespace

StoredPassword StoredUserPassword(const QString& login) {
  const auto user = core::FindActiveUser(OpenUsersQuery(), login, core::UserPasswordKey());
  if (!user || user->password.isEmpty()) return {};
  return {true, user->password};
}

bool TformMAIN::Login() {
  platform::dataset::Dataset* query = nullptr;
  try {
    query = &OpenUsersQuery();
  } catch (const platform::db::DbError& e) {
    // Without the users nobody can log in: say why, and the caller ends.
    core::ShowPlainMessage(this, e.message());
    return false;
  }
  platform::dataset::Dataset& users = *query;
  constexpr int kAttempts = 3;
  std::optional<core::UserRecord> user;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    QString login, password;
    if (!AskLogin(this, login, password)) return false;
    user = core::FindActiveUser(users, login, core::UserPasswordKey());
    if (core::PasswordMatches(user, password)) break;
    user.reset();
    core::ShowPlainMessage(this, Text("IDS_800"));
  }
  if (!user) return false;
  FUserId = user->id;
  ::LogActivity(core::kOperationLogin);
  FUserLogin = user->login;
  FUserName = user->name;
  FUserRights = user->rights;
  FUserPassword = user->password;
  SetPanelText(kUserPanel, QStringLiteral(" ") + FUserName);
  // The items only some rights see follow the user now logged in.
  ApplyRightsToMenus();
  return true;
}
