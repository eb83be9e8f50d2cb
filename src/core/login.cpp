// The lookup of users.

#include "core/login.h"

#include "core/session.h"
#include "platform/dataset/dataset.h"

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

PasswordKey UserPasswordKey() {
  const Session* session = ProgramSession();
  return session ? session->install.passwordKey : PasswordKey{};
}

}  // namespace core

