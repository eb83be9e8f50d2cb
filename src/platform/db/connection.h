#pragma once
// A connection (attachment) to one Firebird database.
//
//   platform::fbclient::SetUpFirebird(programDir);   // once per process
//   platform::db::Connection db;
//   db.Open({"/path/dornik.gdb", "SYSDBA", password});  // throws DbError
//   platform::db::Transaction tr(db);
//   platform::db::Statement st(tr);
//   st.Prepare("select k_nazwa from karta where k_czytnik = :P0");
//   st.Bind(0, 12);
//   st.Execute();
//   while (st.Fetch()) QByteArray name = st.row().value(0).toByteArray();
//   tr.Commit();
//
// Database names: a local name is a plain path and opens through the
// embedded engine; a remote one is "host:path" or "host/port:path"
// (IsLocalDatabaseName). Text travels in the connection's character set
// (lc_ctype, WIN1250 by default) as bytes, never converted by this layer.
//
// A connection owns nothing of its transactions and statements, but closing
// it rolls back the transactions still active on it and unprepares its
// statements, so that objects outliving a Close() fail cleanly (DbError)
// instead of using stale handles. A connection must outlive the
// Transaction and Statement objects made on it. Not thread-safe: one thread
// per connection.

#include <ibase.h>

#include <QByteArray>
#include <QString>
#include <set>

namespace platform::db {

class Transaction;
class Statement;

struct ConnectParams {
  QString database;
  QString user = QStringLiteral("SYSDBA");
  QString password;
  QByteArray charset = "WIN1250";
};

// True when the name opens through the embedded engine: no ":" at all, or
// the first ":" is the second character (a drive letter).
bool IsLocalDatabaseName(const QString& name);

class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Attaches with user, password and lc_ctype from params. Throws DbError
  // with the server's text (wrong password, file not found, ...).
  void Open(const ConnectParams& params);
  // Creates a new database (SQL dialect 3, default character set WIN1250)
  // and leaves this connection attached to it.
  void Create(const ConnectParams& params, int pageSize = 8192);
  // Rolls back the active transactions, unprepares the statements and
  // detaches. Safe on a closed connection; never throws.
  void Close();
  // Detaches and deletes the database file. Throws DbError.
  void Drop();

  bool IsOpen() const { return handle_ != 0; }
  const ConnectParams& params() const { return params_; }
  isc_db_handle* handle() { return &handle_; }

 private:
  friend class Transaction;
  friend class Statement;
  QByteArray BuildDpb(const ConnectParams& params, int pageSize) const;
  void ReleaseDependents();

  isc_db_handle handle_ = 0;
  ConnectParams params_;
  std::set<Transaction*> transactions_;
  std::set<Statement*> statements_;
};

}  // namespace platform::db
