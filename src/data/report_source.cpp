#include "data/report_source.h"

#include "platform/dataset/dataset.h"

namespace data {

QStringList DatasetReportSource::FieldNames() const { return dataset_->FieldNames(); }

void DatasetReportSource::First() {
  if (dataset_->Active()) dataset_->First();
}

void DatasetReportSource::Next() {
  if (dataset_->Active()) dataset_->Next();
}

void DatasetReportSource::Prior() {
  if (dataset_->Active()) dataset_->Prior();
}

bool DatasetReportSource::Eof() const { return !dataset_->Active() || dataset_->Eof(); }

QVariant DatasetReportSource::FieldValue(const QString& field) const {
  return dataset_->FieldValue(field);
}

bool DatasetReportSource::HasField(const QString& field) const { return dataset_->HasField(field); }

}  // namespace data
