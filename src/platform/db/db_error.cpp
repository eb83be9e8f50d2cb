#include "platform/db/db_error.h"

#include <QStringDecoder>

#include "platform/fbclient/fbclient.h"

namespace platform::db {

namespace {

// Server texts carry object names and exception messages in the connection's
// character set (WIN1250); plain ASCII otherwise.
QString DecodeServerText(const QByteArray& bytes) {
  QStringDecoder decoder("windows-1250");
  if (decoder.isValid()) {
    QString text = decoder.decode(bytes);
    if (!decoder.hasError()) return text;
  }
  return QString::fromLatin1(bytes);
}

}  // namespace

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
  while (fbclient::Client().interpret(buffer, sizeof buffer, &vector) > 0) {
    if (!all.isEmpty()) all += '\n';
    all += buffer;
  }
  return DecodeServerText(all);
}

void CheckStatus(const ISC_STATUS* status) {
  if (!Failed(status)) return;
  const long sqlCode = fbclient::Client().sqlcode(status);
  QString text = StatusText(status);
  if (text.isEmpty()) text = QStringLiteral("Database error %1").arg(status[1]);
  throw DbError(text, status[1], sqlCode);
}

}  // namespace platform::db
