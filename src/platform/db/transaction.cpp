/*
 * Holds one server transaction handle for a Connection and registers in the connection's
 * transaction set, so Connection can roll it back through ForgetOnClose. A zero handle_ means
 * inactive. Start fills the handle from start_multiple with the fixed kTpb, Commit and Rollback
 * zero it only after the server succeeds, and the Retaining forms keep it. Each server call except
 * the one in ForgetOnClose goes through CheckStatus.
 */
#include "platform/db/transaction.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/fbclient/fbclient.h"

namespace platform::db {

namespace {

// Layout of the client's transaction existence block.
struct Teb {
  // Passed to start_multiple as a one-element array, so the fields must keep this order.
  isc_db_handle* database;
  int tpbLength;
  const char* tpb;
};

// The version byte comes first and the options follow it.
const char kTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                     isc_tpb_rec_version, isc_tpb_nowait};

}  // namespace

Transaction::Transaction(Connection& connection) : connection_(&connection) {
  connection_->transactions_.insert(this);
}

Transaction::~Transaction() {
  ForgetOnClose();
  connection_->transactions_.erase(this);
}

void Transaction::Start() {
  if (handle_) throw DbError(QStringLiteral("The transaction is already active."));
  if (!connection_->IsOpen()) throw DbError(QStringLiteral("The database is not connected."));
  Teb teb{connection_->handle(), static_cast<int>(sizeof kTpb), kTpb};
  ISC_STATUS_ARRAY status;
  fbclient::Client().start_multiple(status, &handle_, 1, &teb);
  // A failed start leaves handle_ zero, so IsActive() stays false when CheckStatus throws.
  if (Failed(status)) handle_ = 0;
  CheckStatus(status);
}

void Transaction::EnsureActive() {
  if (!handle_) Start();
}

void Transaction::RequireActive() const {
  if (!handle_) throw DbError(QStringLiteral("The transaction is not active."));
}

void Transaction::Commit() {
  RequireActive();
  ISC_STATUS_ARRAY status;
  fbclient::Client().commit_transaction(status, &handle_);
  CheckStatus(status);
  // handle_ is cleared only after success, so after a failed commit the transaction stays active
  // and Rollback() still accepts it.
  handle_ = 0;
}

void Transaction::CommitRetaining() {
  RequireActive();
  ISC_STATUS_ARRAY status;
  fbclient::Client().commit_retaining(status, &handle_);
  CheckStatus(status);
}

void Transaction::Rollback() {
  RequireActive();
  ISC_STATUS_ARRAY status;
  fbclient::Client().rollback_transaction(status, &handle_);
  CheckStatus(status);
  handle_ = 0;
}

void Transaction::RollbackRetaining() {
  RequireActive();
  ISC_STATUS_ARRAY status;
  fbclient::Client().rollback_retaining(status, &handle_);
  CheckStatus(status);
}

void Transaction::ForgetOnClose() {
  if (!handle_) return;
  ISC_STATUS_ARRAY status;
  // The rollback's status is ignored and the handle is forgotten either way, so this never throws.
  fbclient::Client().rollback_transaction(status, &handle_);
  handle_ = 0;
}

}  // namespace platform::db
