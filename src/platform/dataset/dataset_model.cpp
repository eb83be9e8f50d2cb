/*
 * Presents a dataset's records as a flat Qt table and keeps the current row of each bound view in
 * step with the dataset's current row. The constructor relays the dataset's reset, insert, remove
 * and change signals to the matching begin/end model notifications, so views see rows come and go
 * in order. Every column lookup goes through FieldOfColumn, which uses the chosen Column list or
 * counts visible fields. Two flags guard the row sync: syncing_ stops SelectCurrentRow and
 * ViewRowChanged from feeding back into each other, and resetting_ holds selection updates off
 * while a reset is open.
 */
#include "platform/dataset/dataset_model.h"

#include "platform/dataset/dataset.h"
#include "platform/db/db_error.h"

namespace platform::dataset {

namespace {

// Fields of these types are right-aligned in data().
bool IsNumeric(FieldType type) {
  return type == FieldType::Integer || type == FieldType::LargeInt || type == FieldType::Float;
}

}  // namespace

DatasetModel::DatasetModel(Dataset* dataset, const QString& name, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset) {
  setObjectName(name);
  // resetting_ makes a repeated about-to-reset signal open only one reset, so each beginResetModel
  // meets exactly one endResetModel.
  connect(dataset_, &Dataset::RowsAboutToBeReset, this, [this] {
    if (resetting_) return;
    resetting_ = true;
    beginResetModel();
  });
  connect(dataset_, &Dataset::RowsReset, this, [this] {
    // A RowsReset that arrives without a preceding RowsAboutToBeReset still opens the reset here,
    // which keeps the begin/end pair balanced; the flag is cleared before SelectCurrentRow,
    // because that method returns early while the flag is set.
    if (!resetting_) beginResetModel();
    resetting_ = false;
    endResetModel();
    SelectCurrentRow();
  });
  connect(dataset_, &Dataset::RowAboutToBeInserted, this,
          [this](int row) { beginInsertRows(QModelIndex(), row, row); });
  connect(dataset_, &Dataset::RowInserted, this, [this](int) { endInsertRows(); });
  connect(dataset_, &Dataset::RowAboutToBeRemoved, this,
          [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
  connect(dataset_, &Dataset::RowRemoved, this, [this](int) { endRemoveRows(); });
  connect(dataset_, &Dataset::RowChanged, this, [this](int row) {
    // The whole row is reported as changed; with no columns, qMax keeps the end column at 0 rather
    // than -1.
    emit dataChanged(index(row, 0), index(row, qMax(0, columnCount() - 1)));
  });
  connect(dataset_, &Dataset::CurrentRowChanged, this, &DatasetModel::SelectCurrentRow);
}

void DatasetModel::SetColumns(const QList<Column>& columns) {
  beginResetModel();
  columns_ = columns;
  endResetModel();
}

// Without a chosen list, column n is the n-th visible field: with fields A (visible), B (hidden)
// and C (visible), column 1 skips B and gives field index 2.
int DatasetModel::FieldOfColumn(int column) const {
  if (column < 0) return -1;
  if (!columns_.isEmpty())
    return column < columns_.size() ? dataset_->FieldIndex(columns_.at(column).field) : -1;
  int shown = -1;
  for (int f = 0; f < dataset_->FieldCount(); ++f) {
    if (!dataset_->FieldDefAt(f).visible) continue;
    if (++shown == column) return f;
  }
  return -1;
}

QString DatasetModel::ColumnField(int column) const {
  // With a chosen list, the name comes from the list itself, whether or not the dataset has such a
  // field.
  if (!columns_.isEmpty()) return column >= 0 && column < columns_.size() ? columns_.at(column).field : QString();
  const int f = FieldOfColumn(column);
  return f < 0 ? QString() : dataset_->FieldDefAt(f).name;
}

// Case-insensitive linear scan; when a field is shown twice, the first column that shows it wins.
int DatasetModel::ColumnOfField(const QString& field) const {
  for (int c = 0; c < columnCount(); ++c)
    if (ColumnField(c).compare(field, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows.
  return parent.isValid() ? 0 : dataset_->RecordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  if (!columns_.isEmpty()) return static_cast<int>(columns_.size());
  int count = 0;
  for (int f = 0; f < dataset_->FieldCount(); ++f)
    if (dataset_->FieldDefAt(f).visible) ++count;
  return count;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  const int f = FieldOfColumn(index.column());
  if (f < 0) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
      // The model row is used directly as the record row; DisplayRole takes the dataset's text and
      // EditRole its raw value.
      return dataset_->DisplayText(index.row(), f);
    case Qt::EditRole:
      return dataset_->Value(index.row(), f);
    case Qt::TextAlignmentRole:
      if (IsNumeric(dataset_->FieldDefAt(f).type))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      return QVariant();
    default:
      return QVariant();
  }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  // Row headers number from 1.
  if (orientation == Qt::Vertical) return section + 1;
  if (!columns_.isEmpty() && section >= 0 && section < columns_.size() &&
      !columns_.at(section).title.isEmpty())
    return columns_.at(section).title;
  // With no title set, or with no chosen list, the header is the field name.
  return ColumnField(section);
}

// Null selections are ignored; the QPointer entries turn null when a selection model is destroyed,
// and SelectCurrentRow skips those. The new view moves to the dataset's current row at once.
void DatasetModel::BindSelection(QItemSelectionModel* selection) {
  if (!selection) return;
  selections_.append(selection);
  connect(selection, &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) { ViewRowChanged(current); });
  SelectCurrentRow();
}

void DatasetModel::SelectCurrentRow() {
  // Returns while a view-driven move or a model reset is in progress, so setting a view's index
  // here neither re-enters ViewRowChanged nor points at rows that are being replaced.
  if (syncing_ || resetting_) return;
  syncing_ = true;
  const int row = dataset_->CurrentRow();
  for (const auto& selection : selections_) {
    if (!selection) continue;
    if (row < 0) {
      selection->clearCurrentIndex();
      continue;
    }
    // The view's current column is kept, or column 0 when the view has none (-1).
    const int column = qMax(0, selection->currentIndex().column());
    // Views already on the row are left alone, so their column and selection stay as they are.
    if (selection->currentIndex().row() == row) continue;
    selection->setCurrentIndex(index(row, column),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  syncing_ = false;
}

void DatasetModel::ViewRowChanged(const QModelIndex& current) {
  // Ignored while the model itself is moving selections, for invalid indexes, and while the
  // dataset is inactive.
  if (syncing_ || !current.isValid() || !dataset_->Active()) return;
  if (current.row() == dataset_->CurrentRow()) return;
  syncing_ = true;
  // A view's signal cannot carry an exception back to a command handler;
  // a failing move (a detail that cannot reopen) leaves the row unchanged.
  try {
    dataset_->SetCurrentRow(current.row());
  } catch (const db::DbError& e) {
    qWarning("%s: %s", qPrintable(dataset_->Name()), qPrintable(e.message()));
  }
  // The flag is cleared first so that the follow-up can run; after a failed move, the follow-up
  // puts the view back on the unchanged row.
  syncing_ = false;
  // Other views follow the dataset.
  SelectCurrentRow();
}

}  // namespace platform::dataset
