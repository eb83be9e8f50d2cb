#pragma once
// Row colours of point grids by the point's role (description editor,
// patrol and hourly schedule grids): the background chosen in the settings
// for the first role flag that is "T", in the order personal, patrol,
// initiating, loan, incident; rows without a role keep the grid's colours,
// and the selected row keeps the system's highlight.

#include <QColor>
#include <QIdentityProxyModel>
#include <QString>

namespace platform::dataset {
class Dataset;
}

// The background of a row with these flags (trimmed "T" sets a role); an
// invalid colour when no flag is set.
QColor PointRowColor(const QString& personal, const QString& patrol, const QString& initiating,
                     const QString& loan, const QString& incident);
// The same for a row of a dataset holding the INFO flag columns.
QColor PointRowColor(const platform::dataset::Dataset& dataset, int row);

// Gives a grid's rows their PointRowColor: set a DatasetModel (or a model
// whose rows are those of the dataset) as source and the proxy as the
// grid's model.
class PointRowColours : public QIdentityProxyModel {
  Q_OBJECT
 public:
  PointRowColours(const platform::dataset::Dataset* dataset, QObject* parent = nullptr);
  // A new dataset, when the grid's source changes.
  void SetDataset(const platform::dataset::Dataset* dataset) { dataset_ = dataset; }
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const platform::dataset::Dataset* dataset_;
};
