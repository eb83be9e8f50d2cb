#pragma once
// The users' login: the lookup of an active user by login.
//
// A login is matched without regard to letter case, the password exactly.
// Only an active user (U_AKTYWNY 1) with a stored password can log in. The
// stored password is deciphered as it is stored: a cipher text may begin or
// end with any byte, a blank or a control byte too, so it is never trimmed.
// No password in clear is logged or shown anywhere.

#include <QString>
#include <optional>

#include "core/cipher.h"

namespace platform::dataset {
class Dataset;
}

namespace core {

// A row of USERS as the login keeps it; password deciphered.
struct UserRecord {
  int id = 0;
  QString login;
  QString name;
  QString rights;
  QString password;
};

// The first row of users (an open query of USERS, from its first row in its
// order) whose U_LOGIN equals login without regard to case and whose
// U_AKTYWNY is 1; that row becomes the query's current row. The password is
// U_PASS deciphered with key.
std::optional<UserRecord> FindActiveUser(platform::dataset::Dataset& users, const QString& login,
                                         const PasswordKey& key);

// Whether a login attempt with these texts succeeds against the found user:
// there is one, its password is not empty, and the typed one equals it.
bool PasswordMatches(const std::optional<UserRecord>& user, const QString& typedPassword);

// The key of the users' passwords: the installation's password key.
PasswordKey UserPasswordKey();

}  // namespace core
