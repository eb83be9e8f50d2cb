#pragma once
// A table model over a dataset for grids (the "data source" of a dataset).
//
// Columns are the dataset's visible fields, calculated ones included, in
// order; or a chosen list of fields with titles. Cells show the fields' text
// (DisplayRole) and give their values (EditRole); the model never computes
// anything itself, so showing a row again does not run the dataset's
// calculated-field handler again.
//
// The current row: BindSelection ties a view's selection model to the
// dataset, both ways: choosing a row in the view makes it the dataset's
// current row (with its after-scroll effects), and moving the dataset
// selects the row in the view.

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QList>
#include <QPointer>
#include <QString>

namespace platform::dataset {

class Dataset;

class DatasetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  struct Column {
    QString field;
    QString title;  // empty: the field's name
  };

  explicit DatasetModel(Dataset* dataset, const QString& name = QString(),
                        QObject* parent = nullptr);

  Dataset* GetDataset() const { return dataset_; }

  // Shows these fields in this order; an empty list shows every visible field.
  void SetColumns(const QList<Column>& columns);
  // The field shown in a column ("" when out of range).
  QString ColumnField(int column) const;
  // The column that shows a field, -1 when none.
  int ColumnOfField(const QString& field) const;

  // Keeps the selection's current row and the dataset's current row together.
  void BindSelection(QItemSelectionModel* selection);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  int FieldOfColumn(int column) const;
  void SelectCurrentRow();
  void ViewRowChanged(const QModelIndex& current);

  Dataset* dataset_;
  QList<Column> columns_;
  QList<QPointer<QItemSelectionModel>> selections_;
  bool syncing_ = false;
  bool resetting_ = false;
};

}  // namespace platform::dataset
