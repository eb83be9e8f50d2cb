#pragma once
// The person criteria dialog of the shift-change report (TformKTSTRAZNIK):
// a period of days and every person or one personal card of the current
// group. Created by its caller for each report. A confirmation records the
// period, the person and the every-person flag in the report state, where
// they outlive the dialog for the report's variables; a cancel leaves them.
//
// Errors: none of its own; a database error of the current group's lookup
// passes to the caller.

#include <QDialog>
#include <QString>

#include "reports/schedule_check.h"

class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

class TformKTSTRAZNIK : public QDialog {
  Q_OBJECT
 public:
  explicit TformKTSTRAZNIK(QWidget* parent = nullptr);

  // The caller opens dm->tbRAPORTPERSONAL on the current group's personal
  // cards first. List mode 1 lists them from its current row on; the
  // period opens on today minus the report range. Returns the modal result.
  int Execute(int listMode);
  // The select of the shift starts of the confirmed choice (parameters bound).
  reports::ShiftSelect BuildShiftSql() const;

  QDateEdit* edDATAOD;
  QDateEdit* edDATADO;
  QRadioButton* rbWSZYSTKIE;
  QRadioButton* rbGRUPA;
  QComboBox* edSTRAZNIK;
  QPushButton* btOK;
  QPushButton* btANULUJ;

 public slots:
  void Retranslate();
  void btOKClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The values confirmed last (empty until the first confirmation).
QString PersonReportDateFrom();
QString PersonReportDateTo();
bool PersonReportAllPersons();
QString PersonReportPerson();
