#pragma once
// A dataset as the report engine reads it: the engine moves the dataset's
// own current row, so after-scroll work (details) happens as rows print,
// and it reads the values calculated when the rows were fetched.

#include "platform/report/report_data_source.h"

namespace platform::dataset {
class Dataset;
}

namespace data {

class DatasetReportSource : public platform::report::ReportDataSource {
 public:
  explicit DatasetReportSource(platform::dataset::Dataset* dataset) : dataset_(dataset) {}

  platform::dataset::Dataset* GetDataset() const { return dataset_; }

  QStringList FieldNames() const override;
  // A closed dataset reads as an empty one.
  void First() override;
  void Next() override;
  void Prior() override;
  bool Eof() const override;
  QVariant FieldValue(const QString& field) const override;
  bool HasField(const QString& field) const override;

 private:
  platform::dataset::Dataset* dataset_;
};

}  // namespace data
