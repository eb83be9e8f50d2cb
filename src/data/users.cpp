#include "data/users.h"

#include "core/login.h"
#include "data/dm.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db_error.h"

namespace data {

platform::dataset::Dataset& OpenUsersQuery() {
  if (!dm) throw platform::db::DbError(QStringLiteral("No data module."));
  platform::dataset::Dataset& users = dm->tbUSERS;
  if (!users.Active()) users.Open();
  return users;
}

StoredPassword StoredUserPassword(const QString& login) {
  const auto user = core::FindActiveUser(OpenUsersQuery(), login, core::UserPasswordKey());
  if (!user || user->password.isEmpty()) return {};
  return {true, user->password};
}

}  // namespace data
