#pragma once
// The stored password of a user, looked up on the data module's users query.

#include <QString>

namespace platform::dataset {
class Dataset;
}

namespace data {

// The deciphered password of the active user with that login, on the data
// module's users query (opened when closed). Not found when there is no such
// user or the stored password is empty.
struct StoredPassword {
  bool found = false;
  QString password;
};
StoredPassword StoredUserPassword(const QString& login);

// The data module's users query, opened when it is closed. Throws DbError
// when there is no data module or the query does not open.
platform::dataset::Dataset& OpenUsersQuery();

}  // namespace data
