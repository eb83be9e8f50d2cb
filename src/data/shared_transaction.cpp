#include "data/shared_transaction.h"

#include "data/dm.h"
#include "platform/db/db_error.h"

namespace data {

void RunInSharedTransaction(const std::function<void()>& steps) {
  platform::db::Transaction& tr = dm->trDORNIK;
  tr.EnsureActive();
  tr.CommitRetaining();
  try {
    steps();
    tr.CommitRetaining();
  } catch (...) {
    // Rolled back whatever the failure; the error itself passes on.
    try {
      if (tr.IsActive()) tr.RollbackRetaining();
    } catch (const platform::db::DbError&) {
      // The step's error is the one to report; a connection that is gone
      // rolls back by itself.
    }
    throw;
  }
}

}  // namespace data
