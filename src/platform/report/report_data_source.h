#pragma once
// How the report engine reads the program's data: a small cursor interface
// that the program's datasets implement. The engine moves the real current
// row of the dataset (First, Next, Prior), so whatever the program does when
// its dataset scrolls (detail queries, calculated fields, counters read by
// report variables) happens exactly as the rows are printed.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace platform::report {

class ReportDataSource {
 public:
  virtual ~ReportDataSource() = default;

  // Field names in their natural order (for the designer's list).
  virtual QStringList FieldNames() const = 0;
  virtual void First() = 0;
  // Next on the last row sets Eof and leaves that row current, as datasets
  // of the program do; the engine relies on it for footers and the summary.
  virtual void Next() = 0;
  // Moves back one row; the engine uses it to print a group's footer with
  // the last row of the group after it has seen the first row of the next.
  virtual void Prior() = 0;
  virtual bool Eof() const = 0;
  // Value of a field of the current row, the name compared case-insensitively.
  // Text as QString, numbers as integers or doubles, dates as QDate, times as
  // QTime, date-times as QDateTime, SQL NULL as a null QVariant. An unknown
  // field gives an invalid QVariant and HasField false.
  virtual QVariant FieldValue(const QString& field) const = 0;
  virtual bool HasField(const QString& field) const;
};

// A table held in memory: fields, rows and a current row. The program keeps
// report-only tables in it (configuration listing, period of a check); tests
// fill reports from it.
class MemoryTable : public ReportDataSource {
 public:
  MemoryTable() = default;
  explicit MemoryTable(const QStringList& fields) : fields_(fields) {}

  void SetFields(const QStringList& fields);
  // Appends a row; missing trailing values are null, extra ones dropped.
  void AppendRow(const QVariantList& values);
  void Clear();
  int RowCount() const { return static_cast<int>(rows_.size()); }
  // Index of the current row, -1 when empty.
  int CurrentRow() const { return current_; }
  void SetCurrentRow(int row);
  QVariant Value(int row, const QString& field) const;
  void SetValue(int row, const QString& field, const QVariant& value);
  int FieldIndex(const QString& field) const;  // -1 when unknown

  // Restricts the rows First/Next/Prior visit, e.g. to the rows of the
  // current master row when the table is a detail; nullptr shows every row.
  void SetRowFilter(std::function<bool(int row)> filter) { filter_ = std::move(filter); }
  // Called after every move of the current row (like a dataset's after-scroll).
  void SetAfterScroll(std::function<void()> hook) { after_scroll_ = std::move(hook); }

  QStringList FieldNames() const override { return fields_; }
  void First() override;
  void Next() override;
  void Prior() override;
  bool Eof() const override { return eof_; }
  QVariant FieldValue(const QString& field) const override;
  bool HasField(const QString& field) const override { return FieldIndex(field) >= 0; }

 private:
  bool Accepts(int row) const { return !filter_ || filter_(row); }
  void Moved();

  QStringList fields_;
  std::vector<QVariantList> rows_;
  int current_ = -1;
  bool eof_ = true;
  std::function<bool(int)> filter_;
  std::function<void()> after_scroll_;
};

}  // namespace platform::report
