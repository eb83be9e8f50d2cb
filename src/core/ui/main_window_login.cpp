// The login loop of the main window.

#include "core/application.h"
#include "core/login.h"
#include "core/ui/login_dialog.h"
#include "core/ui/main_window.h"
#include "data/activity_log.h"
#include "data/users.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db_error.h"

bool TformMAIN::Login() {
  platform::dataset::Dataset* query = nullptr;
  try {
    query = &data::OpenUsersQuery();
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
  FSession.user.id = user->id;
  LogActivity(data::kOperationLogin);
  FSession.user.login = user->login;
  FSession.user.name = user->name;
  FSession.user.rights = user->rights;
  FSession.user.password = user->password;
  SetPanelText(kUserPanel, QStringLiteral(" ") + FSession.user.name);
  // The items only some rights see follow the user now logged in.
  ApplyRightsToMenus();
  return true;
}
