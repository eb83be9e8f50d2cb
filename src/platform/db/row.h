#pragma once
// Rows fetched by a Statement.
//
// Values are QVariants of these types:
//   null (QVariant::isNull)            for SQL NULL
//   QByteArray                         CHAR, VARCHAR and BLOB columns: the bytes
//                                      as stored (WIN1250 text stays cp1250
//                                      bytes; CHAR keeps its padding)
//   int                                SMALLINT, INTEGER
//   qlonglong                          BIGINT, NUMERIC(18,0)
//   double                             DOUBLE PRECISION, FLOAT and scaled
//                                      NUMERIC/DECIMAL values
//   QDate / QTime                      DATE / TIME
//   QDateTime (Qt::UTC)                TIMESTAMP: the stored wall-clock value
//                                      unchanged; UTC only so that no time-zone
//                                      rule (summer time) can move it
//   bool                               BOOLEAN

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace platform::db {

struct Column {
  QString name;      // alias as the statement names it, upper case unless quoted
  QString relation;  // table or view of the column, "" for an expression
  short sqlType = 0; // SQL_VARYING, SQL_LONG, ... without the null bit
  short subType = 0; // character set of text columns, blob sub type
  short scale = 0;
  short length = 0;
};

class Columns {
 public:
  Columns() = default;
  explicit Columns(QList<Column> columns) : columns_(std::move(columns)) {}
  int size() const { return static_cast<int>(columns_.size()); }
  const Column& at(int i) const { return columns_.at(i); }
  // Index of the column with that name, case-insensitive; -1 when none.
  int IndexOf(const QString& name) const;

 private:
  QList<Column> columns_;
};

class Row {
 public:
  Row() = default;
  Row(std::shared_ptr<const Columns> columns, QVariantList values)
      : columns_(std::move(columns)), values_(std::move(values)) {}

  int size() const { return static_cast<int>(values_.size()); }
  const QVariant& value(int index) const { return values_.at(index); }
  // By column name, case-insensitive. Throws DbError for an unknown name.
  const QVariant& value(const QString& name) const;
  bool IsNull(int index) const { return values_.at(index).isNull(); }
  // The columns of the statement the row came from.
  const Columns& columns() const;
  const QVariantList& values() const { return values_; }

 private:
  std::shared_ptr<const Columns> columns_;
  QVariantList values_;
};

}  // namespace platform::db
