#include "data/activity_log.h"

#include <QDateTime>

#include "core/session.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "platform/db/db_error.h"

namespace data {

QString ActivityLogSql(const QDate& from, const QDate& to, int userId, int operation) {
  // The dates are the program's own fixed texts and the numbers integers, so
  // the text carries no outside input.
  QString sql = QStringLiteral(
                    "SELECT * FROM HISTORIA H LEFT JOIN USERS U ON H.HS_USERID = U.USER_ID WHERE CAST(HS_DATA AS "
                    "DATE) >= '%1' AND CAST(HS_DATA AS DATE) <= '%2'")
                    .arg(SqlDateText(from), SqlDateText(to));
  if (userId >= 0) sql += QStringLiteral(" AND HS_USERID = %1").arg(userId);
  if (operation > 0) sql += QStringLiteral(" AND HS_OPERACJAID = %1").arg(operation);
  sql += QStringLiteral(" ORDER BY H.HS_DATA");
  return sql;
}

}  // namespace data

void LogActivity(int operation) {
  const core::Session* session = core::ProgramSession();
  if (!session || !dm) return;
  try {
    data::ExecSql(QString::fromLatin1(data::kLogActivitySql),
                  {QString::number(session->user.id), QString::number(operation),
                   data::SqlDateTimeText(QDateTime::currentDateTime())});
  } catch (const platform::db::DbError&) {
    // The log never stops the operation it records.
  }
}
