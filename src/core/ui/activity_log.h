#pragma once
// The activity history window: the HISTORIA rows filtered by period, user
// and operation.

#include <QDate>
#include <QDialog>
#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace platform::dataset {
class Dataset;
class DatasetModel;
}  // namespace platform::dataset

// The viewer's text of an operation code; "-" for codes it does not know.
QString OperationName(int operation);

// The activity history window.
class TformHistCzynnosci : public QDialog {
  Q_OBJECT
 public:
  explicit TformHistCzynnosci(QWidget* owner);
  ~TformHistCzynnosci() override;

  platform::dataset::Dataset* tbHistCzynnosci;
  platform::dataset::DatasetModel* dsHistCzynnosci;
  QTableView* grid;
  QLabel* Label1;  // "Użytkownik:"
  QLabel* Label2;  // "Operacja:"
  QLabel* Label3;  // "Od:"
  QLabel* Label4;  // "Do:"
  QComboBox* cmbUsers;
  QComboBox* cmbOperacja;
  QDateEdit* edDATAOD;
  QDateEdit* edDATADO;
  QPushButton* btRAPORT2;
  QPushButton* RxSpeedButton1;

  // The user id of the chosen cmbUsers item; -1 for "[wszyscy]".
  int ChosenUserId() const;

 public slots:
  void Retranslate();
  // Rebuilds the query from the filters; the same text again does nothing.
  void RefreshRows();
  void btRAPORT2Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillUsers();
  bool shown_ = false;
  bool filling_ = false;
};

// Creates the window owned by owner, shows it modally and frees it.
void ShowActivityLog(QWidget* owner);
