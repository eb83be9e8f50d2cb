/*
 * Looks up values of fetched rows by name through a linear, case-insensitive scan of the column
 * list.
 */
#include "platform/db/row.h"

#include "platform/db/db_error.h"

namespace platform::db {

int Columns::IndexOf(const QString& name) const {
  for (int i = 0; i < size(); ++i)
    if (columns_.at(i).name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

const QVariant& Row::value(const QString& name) const {
  const int index = columns_ ? columns_->IndexOf(name) : -1;
  if (index < 0) throw DbError(QStringLiteral("The row has no column %1.").arg(name));
  return values_.at(index);
}

const Columns& Row::columns() const {
  // One shared empty list lets a row without columns still return a reference.
  static const Columns none;
  return columns_ ? *columns_ : none;
}

}  // namespace platform::db
