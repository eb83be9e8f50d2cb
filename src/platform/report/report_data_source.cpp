/*
 * Keeps a cursor over rows held in memory. SetFields and AppendRow shape the table, and First,
 * Next and Prior visit only the rows the filter accepts. Each move that changes the current row
 * calls the after-scroll hook through Moved. An empty table has current_ -1 and Eof true; Next
 * past the last accepted row sets Eof without moving the cursor.
 */
#include "platform/report/report_data_source.h"

namespace platform::report {

bool ReportDataSource::HasField(const QString& field) const {
  for (const QString& name : FieldNames())
    if (name.compare(field, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void MemoryTable::SetFields(const QStringList& fields) {
  fields_ = fields;
  // New fields invalidate every row, so the rows go and the cursor returns to its empty state.
  Clear();
}

void MemoryTable::AppendRow(const QVariantList& values) {
  // Pads or cuts the values to the field count: with fields A, B, C, {1} becomes {1, null, null}
  // and {1, 2, 3, 4} becomes {1, 2, 3}.
  QVariantList row = values.mid(0, fields_.size());
  while (row.size() < fields_.size()) row.append(QVariant());
  rows_.push_back(row);
  // The first row appended to an empty table becomes current without calling the after-scroll
  // hook; later rows leave the cursor where it is.
  if (current_ < 0) {
    current_ = 0;
    eof_ = false;
  }
}

void MemoryTable::Clear() {
  rows_.clear();
  current_ = -1;
  eof_ = true;
}

void MemoryTable::SetCurrentRow(int row) {
  // A row out of range is ignored; the row filter is not consulted here.
  if (row < 0 || row >= RowCount()) return;
  current_ = row;
  eof_ = false;
  Moved();
}

int MemoryTable::FieldIndex(const QString& field) const {
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].compare(field, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant MemoryTable::Value(int row, const QString& field) const {
  const int column = FieldIndex(field);
  if (row < 0 || row >= RowCount() || column < 0) return QVariant();
  return rows_[row][column];
}

void MemoryTable::SetValue(int row, const QString& field, const QVariant& value) {
  const int column = FieldIndex(field);
  if (row < 0 || row >= RowCount() || column < 0) return;
  rows_[row][column] = value;
}

void MemoryTable::First() {
  int row = 0;
  while (row < RowCount() && !Accepts(row)) ++row;
  eof_ = row >= RowCount();
  current_ = eof_ ? -1 : row;  // no row of the filter: nothing is current
  Moved();
}

void MemoryTable::Next() {
  // Once Eof is set nothing moves, so walking again needs First.
  if (eof_) return;
  int row = current_ + 1;
  while (row < RowCount() && !Accepts(row)) ++row;
  if (row >= RowCount()) {
    eof_ = true;  // the last row stays current
    return;
  }
  current_ = row;
  Moved();
}

void MemoryTable::Prior() {
  int row = current_ - 1;
  while (row >= 0 && !Accepts(row)) --row;
  // With no accepted row before the current one the cursor, Eof and the hook are all left
  // untouched.
  if (row < 0) return;
  current_ = row;
  eof_ = false;
  Moved();
}

QVariant MemoryTable::FieldValue(const QString& field) const {
  const int column = FieldIndex(field);
  if (column < 0) return QVariant();
  if (current_ < 0 || current_ >= RowCount()) return QVariant();
  return rows_[current_][column];
}

void MemoryTable::Moved() {
  if (after_scroll_) after_scroll_();
}

}  // namespace platform::report
