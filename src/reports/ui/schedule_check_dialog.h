#pragma once
// The criteria dialog of the schedule check (TfrmWybierzHarmon): period,
// which patrol and hourly schedules (or, in loan mode, which loan point),
// and whose readings: all devices, one device, a group, or one person's
// rounds on a device or in a group. Created for one use.
//
// ShowScheduleCheckDialog runs it and turns the confirmed choice into the
// check's SELECT and the texts the report prints; it also records the
// person and the schedule kinds in the report state and the period in the
// data module's tbZakres.
//
// Errors: a database error while the lists are filled passes to the caller.

#include <QDateTime>
#include <QDialog>
#include <QString>

#include "reports/schedule_check.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class QWidget;

class TfrmWybierzHarmon : public QDialog {
  Q_OBJECT
 public:
  TfrmWybierzHarmon(QWidget* parent, bool loanMode);

  // The choice the controls show now.
  reports::ScheduleCheckChoice Choice() const;
  // What the report was made for, and the person text (empty unless the
  // person page is active).
  QString TargetText() const;
  QString PersonText() const;

  QDateEdit* edDATAOD;
  QDateEdit* edDATADO;
  QTimeEdit* edCzasOD;
  QTimeEdit* edCzasDO;
  QGroupBox* gbHarmonogram;
  QRadioButton* rbHarmonWszystkie;
  QRadioButton* rbHarmonWybrany;
  QSpinBox* edHarmon;
  QRadioButton* rbHarmonZaden;
  QGroupBox* gbGodzinowy;
  QRadioButton* rbGodzWszystkie;
  QRadioButton* rbGodzWybrany;
  QSpinBox* edHarmonGodz;
  QRadioButton* rbGodzZaden;
  QGroupBox* gbWypozyczenie;
  QComboBox* cmbWypozyczenia;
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
  QPushButton* btnOK;
  QPushButton* btnCancel;

 public slots:
  void Retranslate();
  void btnOKClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 public:
  // Fills the period, the lists and the choices as the dialog opens.
  void FormShow();

 private:
  void FillGroups(QComboBox* list);
  void SelectGroupOfDevice(QComboBox* list, int device);
  void FillPersons();
  void FillLoanPoints();
  void UpdateEnabled();
  QComboBox* ActiveGroupList() const;

  bool loanMode_;
  bool filling_ = false;
};

// The dialog's results after a confirmation.
struct ScheduleCheckDialogResult {
  reports::ScheduleCheck check;  // scope, SELECT, period
  QString personText;            // "Osoba: " + name on the person page, else ""
  QString targetText;
};

// Runs the dialog owned by owner; false when cancelled (result unchanged).
bool ShowScheduleCheckDialog(QWidget* owner, bool loanMode, ScheduleCheckDialogResult& result);
