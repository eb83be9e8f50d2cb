#pragma once
// The seal report: its criteria dialog (TfrmWybRap_TypPLOMBA, created for
// one use), RunSealReportDialog that shows it and hands back the confirmed
// period and flags, and RunSealReport, the menu command that then shows the
// event list window in seal mode.
//
// Errors: a refused choice or a database error while the query opens is
// shown and the dialog stays open; a database error while a list is filled
// is shown and the list stays empty.

#include <QDate>
#include <QDialog>
#include <QTime>

#include "reports/seal_report.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class QWidget;

class TfrmWybRap_TypPLOMBA : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmWybRap_TypPLOMBA(QWidget* parent = nullptr);

  // The period and times by the report defaults, the seal-group list empty.
  void FormShow();
  // The choice the controls show now.
  reports::SealReportChoice Choice() const;

  QRadioButton* rbIncydentWszystkie;
  QRadioButton* rbIncydentWybrany;
  QComboBox* edIncydent;
  QCheckBox* cbNZ;
  QCheckBox* cbOP;
  QTabWidget* page;
  QWidget* tsWszyscy;
  QWidget* TabSheet1;
  QRadioButton* rbWSZYSTKIE;
  QRadioButton* rbGRUPA;
  QComboBox* edGRUPA;
  QRadioButton* RadioButton1;
  QSpinBox* seCZYTNIKNR;
  QRadioButton* RadioButton3;
  QComboBox* ComboBox1;
  QRadioButton* RadioButton4;
  QSpinBox* SpinEdit1;
  QComboBox* ComboBox2;
  QDateEdit* edDATAOD;
  QDateEdit* edDATADO;
  QTimeEdit* edCzasOD;
  QTimeEdit* edCzasDO;
  QPushButton* bbWykonaj;
  QPushButton* bbZamknij;

 public slots:
  void Retranslate();
  void bbWykonajClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillEventKinds();
  void FillSealGroups(QComboBox* list);
  void FillPersons(bool selectFirst);
  void UpdateEnabled();
};

namespace reports {

struct SealReportResult {
  QDate dateFrom, dateTo;
  QTime timeFrom, timeTo;
  bool showAuthNames = false;
  bool allEvents = true;
};

// Shows the dialog modally; on OK the event query holds the seal events and
// result is filled. Returns the modal result.
int RunSealReportDialog(QWidget* owner, SealReportResult& result);

// "Raport plomb": rights, the dialog, the title, the event list in seal mode.
void RunSealReport();

}  // namespace reports
