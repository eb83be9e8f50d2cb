/*
 * Builds the four write-back statements of one table by text substitution; refresh finds the row
 * by the key's new value, modify and delete by its old value, and insert returns the key.
 */
#include "platform/dataset/update_sql.h"

namespace platform::dataset {

UpdateSql UpdateSql::ForTable(const QString& table, const QString& keyColumn,
                              const QStringList& columns) {
  QStringList assignments;
  QStringList values;
  for (const QString& column : columns) {
    // Both %1 take the same argument, so column QTY gives "QTY = :QTY".
    assignments.append(QStringLiteral("%1 = :%1").arg(column));
    values.append(QLatin1Char(':') + column);
  }
  UpdateSql u;
  u.refreshSql = QStringLiteral("select * from %1 where %2 = :%2").arg(table, keyColumn);
  u.modifySql = QStringLiteral("update %1 set %2 where %3 = :OLD_%3")
                    .arg(table, assignments.join(QStringLiteral(", ")), keyColumn);
  u.insertSql = QStringLiteral("insert into %1 (%2) values (%3) returning %4")
                    .arg(table, columns.join(QStringLiteral(", ")),
                         values.join(QStringLiteral(", ")), keyColumn);
  u.deleteSql = QStringLiteral("delete from %1 where %2 = :OLD_%2").arg(table, keyColumn);
  return u;
}

}  // namespace platform::dataset
