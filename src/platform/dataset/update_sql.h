#pragma once
// The statements that write a dataset's rows back to its table (an "update
// object"): refresh one row by its key, modify a row where the key equals
// its old key, insert a row, delete a row by its old key.
//
// Parameters name fields of the row being written: ":COL" takes the field's
// new value, ":OLD_COL" the value it had when the row was fetched (or last
// posted). A name that matches no field is bound as null.

#include <QString>
#include <QStringList>

namespace platform::dataset {

struct UpdateSql {
  QString refreshSql;
  QString modifySql;
  QString insertSql;
  QString deleteSql;

  // The statements for one table with a key column:
  //   refresh  select * from T where KEY = :KEY
  //   modify   update T set C1 = :C1, ... where KEY = :OLD_KEY
  //   insert   insert into T (C1, ...) values (:C1, ...) returning KEY
  //   delete   delete from T where KEY = :OLD_KEY
  // The insert returns the key, so a key the server's trigger draws reaches
  // the row at once. Names are the program's own, never outside input.
  static UpdateSql ForTable(const QString& table, const QString& keyColumn,
                            const QStringList& columns);
};

}  // namespace platform::dataset
