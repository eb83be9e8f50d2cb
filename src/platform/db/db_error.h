#pragma once
// Errors of the db layer.
//
// Error style of the whole layer: every failing operation throws DbError.
// Nothing returns an error code; a caller that wants to go on catches
// DbError and shows message(), which holds the server's own text
// (fb_interpret of the status vector, one line per entry), or the layer's
// text for a misuse (a statement not prepared, an unknown parameter name,
// a transaction not active). Destructors never throw.

#include <ibase.h>

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace platform::db {

class DbError : public std::runtime_error {
 public:
  explicit DbError(const QString& message, ISC_STATUS gdsCode = 0, long sqlCode = 0);

  // The text for the user: the server's error lines joined by "\n".
  const QString& message() const { return message_; }
  // The first error code of the status vector (isc_lock_conflict, ...), 0
  // for the layer's own errors.
  ISC_STATUS gdsCode() const { return gdsCode_; }
  // The SQLCODE the client derives from the status vector (0 when none).
  long sqlCode() const { return sqlCode_; }
  // The failing statement, when the error came from one (the script runner
  // and Statement fill it in).
  const QByteArray& statement() const { return statement_; }
  // Where in a script the failing statement starts ("create.sql, line 12");
  // empty outside the script runner.
  const QString& location() const { return location_; }

  // True for the errors a "nowait" transaction gets when another
  // transaction holds the row (lock conflict, update conflict, deadlock).
  bool IsConflict() const;

  void SetStatement(const QByteArray& statement) { statement_ = statement; }
  void SetLocation(const QString& location) { location_ = location; }

 private:
  QString message_;
  ISC_STATUS gdsCode_;
  long sqlCode_;
  QByteArray statement_;
  QString location_;
};

// Throws DbError built from the status vector when it holds an error.
void CheckStatus(const ISC_STATUS* status);

// True when the status vector holds an error.
inline bool Failed(const ISC_STATUS* status) { return status[0] == 1 && status[1] != 0; }

// The server's text of a status vector, one line per entry.
QString StatusText(const ISC_STATUS* status);

}  // namespace platform::db
