#pragma once
// A prepared statement on a transaction.
//
// Parameters (sql_params.h): ":P0, :P1 ..." or any names, matched without
// regard to case; a name used twice binds every place. Parameters are
// numbered by first occurrence; Bind(index) and BindList bind by that
// number, Bind(name) by name. Every value is handed to the server as text
// and converted by the server to the parameter's type:
//   null QVariant        NULL (also every parameter never bound)
//   QByteArray           the bytes as they stand (cp1250 text)
//   QString              its cp1250 bytes (platform/text; a character
//                        cp1250 lacks becomes "?")
//   integers, bool       decimal ("1"/"0" for bool)
//   double               shortest decimal form that reads back exactly
//   QDate                "yyyy-MM-dd"
//   QTime                "hh:mm:ss.zzz"
//   QDateTime            "yyyy-MM-dd hh:mm:ss.zzz" of its own date and time
// A parameter of BLOB type gets the value's bytes written into a new blob.
//
// Prepare() and Execute() start the transaction when it is not active. A SELECT (or a
// selectable procedure) opens a cursor read with Fetch(); EXECUTE PROCEDURE
// with outputs gives one row through Fetch(); other statements give none.
// Rows: row.h. Errors: DbError (db_error.h), with the statement text.

#include <ibase.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/db/db_error.h"
#include "platform/db/row.h"
#include "platform/db/sql_params.h"

namespace platform::db {

class Connection;
class Transaction;

enum class ParamStyle {
  Named,  // ":NAME" and "?" are parameters (the default)
  None,   // the text goes to the server as it stands (PSQL bodies use ":var")
};

class Statement {
 public:
  explicit Statement(Transaction& transaction);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Prepares the text; all parameters become null. The QString form sends
  // the text's cp1250 bytes (the connection's character set is WIN1250).
  void Prepare(const QString& sql, ParamStyle style = ParamStyle::Named);
  void Prepare(const QByteArray& sql, ParamStyle style = ParamStyle::Named);
  // Frees the server's statement; Prepare() is needed again. Never throws.
  void Unprepare();
  bool IsPrepared() const { return handle_ != 0; }
  // The text as given to Prepare().
  const QByteArray& sql() const { return sql_; }

  // Runs later statements in another transaction (of the same connection,
  // or the statement is unprepared); an open cursor is closed.
  void SetTransaction(Transaction& transaction);
  Transaction& transaction() { return *transaction_; }

  int ParamCount() const { return static_cast<int>(params_.size()); }
  // Upper-case name of parameter index ("" for a bare "?").
  QString ParamName(int index) const { return parsed_.names.value(index); }
  // Index of the named parameter, case-insensitive; -1 when none.
  int ParamIndex(const QString& name) const;

  // Throws DbError for an index out of range or an unknown name.
  void Bind(int index, const QVariant& value);
  void Bind(const QString& name, const QVariant& value);
  // Binds values[i] to parameter i, stopping at ParamCount(): extra values
  // are ignored, parameters without a value keep theirs. Returns how many
  // were bound.
  int BindList(const QVariantList& values);
  // Every parameter back to null.
  void ClearParams();

  void Execute();
  // Next row into row(); false at the end (the cursor is then closed).
  bool Fetch();
  const Row& row() const { return row_; }
  // Every remaining row.
  QList<Row> FetchAll();
  // Closes an open cursor; never throws.
  void Close();
  // True while a cursor is open or a procedure's row waits.
  bool IsOpen() const { return cursorOpen_ || singletonPending_; }

  const Columns& columns() const { return *columns_; }
  int ColumnCount() const { return columns_->size(); }
  // isc_info_sql_stmt_* of the prepared statement.
  int type() const { return type_; }
  bool IsDdl() const { return type_ == isc_info_sql_stmt_ddl; }
  // Rows inserted, updated and deleted by the last Execute().
  qint64 RowsAffected();

 private:
  friend class Connection;
  struct Param {
    bool null = true;
    QByteArray text;
  };
  void Require() const;
  void DescribeInput();
  void DescribeOutput();
  void ReadType();
  void BindInputs();
  Row DecodeRow();
  QByteArray ReadBlob(ISC_QUAD id);
  ISC_QUAD WriteBlob(const QByteArray& bytes);
  [[noreturn]] void Fail(DbError error) const;
  void Check(const ISC_STATUS* status) const;

  Transaction* transaction_;
  Connection* connection_;
  isc_stmt_handle handle_ = 0;
  QByteArray sql_;
  ParsedSql parsed_;
  std::vector<Param> params_;
  int type_ = 0;
  bool cursorOpen_ = false;
  bool singletonPending_ = false;

  struct SqldaDeleter {
    void operator()(XSQLDA* p) const { std::free(p); }
  };
  std::unique_ptr<XSQLDA, SqldaDeleter> in_;
  std::unique_ptr<XSQLDA, SqldaDeleter> out_;
  std::vector<short> inTypes_;      // described types of the inputs (no null bit)
  std::vector<short> inSubTypes_;
  std::vector<short> inIndicators_;
  std::vector<ISC_QUAD> inBlobs_;
  std::vector<char> outBuffer_;
  std::vector<short> outIndicators_;
  std::shared_ptr<const Columns> columns_;
  Row row_;
};

}  // namespace platform::db
