/*
 * Builds DbError values from client status vectors: CheckStatus turns a failed vector into an
 * exception with the server text, first error code and SQLCODE.
 */
#include "platform/db/db_error.h"

#include "platform/fbclient/fbclient.h"
#include "platform/text/cp1250.h"

namespace platform::db {

DbError::DbError(const QString& message, ISC_STATUS gdsCode, long sqlCode)
    : std::runtime_error(message.toStdString()),
      message_(message),
      gdsCode_(gdsCode),
      sqlCode_(sqlCode) {}

bool DbError::IsConflict() const {
  return gdsCode_ == isc_lock_conflict || gdsCode_ == isc_update_conflict ||
         gdsCode_ == isc_deadlock;
}

QString StatusText(const ISC_STATUS* status) {
  if (!fbclient::IsLoaded()) return {};
  QByteArray all;
  const ISC_STATUS* vector = status;
  char buffer[1024];
  // interpret advances vector past each entry it formats and returns 0 at the end, so each turn
  // adds one line.
  while (fbclient::Client().interpret(buffer, sizeof buffer, &vector) > 0) {
    if (!all.isEmpty()) all += '\n';
    all += buffer;
  }
  // Object names and exception messages come in the connection's character
  // set, WIN1250.
  return platform::text::FromCp1250(all);
}

void CheckStatus(const ISC_STATUS* status) {
  if (!Failed(status)) return;
  const long sqlCode = fbclient::Client().sqlcode(status);
  QString text = StatusText(status);
  // Falls back to the numeric code when no text came back.
  if (text.isEmpty()) text = QStringLiteral("Database error %1").arg(status[1]);
  throw DbError(text, status[1], sqlCode);
}

}  // namespace platform::db
