#pragma once
// The criteria dialog of every event report (formKTCZYTNIK): period, the
// devices or a person, and a point of the report's kind. Created once at
// start and reused; its controls keep their choices between uses, and the
// confirmed choice is kept in the program's report state for the report
// variables.
//
// Errors: a database error while the lists are filled passes to the caller.

#include <QDialog>

#include "reports/event_criteria.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class QWidget;

class TformKTCZYTNIK : public QDialog {
  Q_OBJECT
 public:
  explicit TformKTCZYTNIK(QWidget* parent = nullptr);

  // Resets the period, the device number and the lists, shows the dialog
  // modally; QDialog::Accepted when confirmed.
  int ShowForReport(reports::ReportKind kind);
  // The choice the controls show now.
  reports::EventCriteria Criteria() const;

  QGroupBox* gbIncydent;
  QRadioButton* rbIncydentWszystkie;
  QRadioButton* rbIncydentWybrany;
  QComboBox* edIncydent;
  QTabWidget* page;
  QWidget* tsWszyscy;
  QWidget* tsWybrany;
  QRadioButton* rbWSZYSTKIE;
  QRadioButton* rbWYBRANY;
  QSpinBox* edCZYTNIKNR;
  QRadioButton* rbGRUPA;
  QComboBox* edGRUPA;
  QRadioButton* rbWartWybrany;
  QSpinBox* edCZYTNIKNRWybrany;
  QRadioButton* rbWartGrupa;
  QComboBox* edGrupaWybrany;
  QComboBox* cmbWartownicy;
  QDateEdit* edDATAOD;
  QDateEdit* edDATADO;
  QTimeEdit* edCzasOD;
  QTimeEdit* edCzasDO;
  QPushButton* btOK;
  QPushButton* btANULUJ;

 public slots:
  void Retranslate();
  void btOKClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormShow();
  void FillGroups(QComboBox* list);
  void SelectGroupOfDevice(QComboBox* list, int device);
  void FillPersons();
  void FillPointList(reports::ReportKind kind, int group);
  void UpdateEnabled();
  int ActiveGroupId() const;

  reports::ReportKind FReportKind = reports::ReportKind::Points;
  bool filling_ = false;
};

extern TformKTCZYTNIK* formKTCZYTNIK;
