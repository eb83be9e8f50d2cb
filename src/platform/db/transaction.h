#pragma once
// A transaction on one connection. A connection may carry several at once.
//
// Parameters (TPB): write, read_committed, rec_version, nowait: a statement
// sees rows other transactions have committed, and a row another active
// transaction has changed fails at once with the server's conflict text
// (DbError::IsConflict) instead of waiting.
//
// Commit/Rollback end the transaction; the Retaining forms make its work
// permanent (or undo it) and keep the transaction usable, with its prepared
// statements and open state. Statement::Execute starts an inactive
// transaction itself, so Start() is needed only to begin one explicitly.
// A transaction still active when destroyed is rolled back.

#include <ibase.h>

namespace platform::db {

class Connection;

class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Throws DbError when already active or when the connection is closed.
  void Start();
  // Starts it unless it is active.
  void EnsureActive();
  bool IsActive() const { return handle_ != 0; }

  // Each throws DbError when the transaction is not active or the server fails.
  void Commit();
  void CommitRetaining();
  void Rollback();
  void RollbackRetaining();

  Connection& connection() { return *connection_; }
  isc_tr_handle* handle() { return &handle_; }

 private:
  friend class Connection;
  void RequireActive() const;
  // Called by Connection::Close(): rolls back and forgets the handle.
  void ForgetOnClose();

  Connection* connection_;
  isc_tr_handle handle_ = 0;
};

}  // namespace platform::db
