#pragma once
// The entry dialog of hourly and loan schedules. In hourly mode it edits an
// entry's point, active flag, day, time, tolerance and person; in loan mode
// only the day and the time of a loan point's listed time (the point is
// shown, fixed, or "(wszystkie)" for all loan points). Created for one use;
// it writes nothing itself.

#include <QDialog>
#include <QTime>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class QWidget;

class TformHarmGodzinowyPkt : public QDialog {
  Q_OBJECT
 public:
  explicit TformHarmGodzinowyPkt(QWidget* owner = nullptr);

  QGroupBox* GroupBox1;
  QLabel* lblNrPunktu;  // "Numer punktu:"
  QSpinBox* edNrPunktu;
  QLabel* Label5;  // "(wszystkie)", in the point field's place
  QLabel* lblNazwaPunktu;  // "Nazwa punktu:"
  QLabel* edNazwaPunktu;
  QCheckBox* chkAktywny;
  QLabel* lblDzienTygodnia;
  QComboBox* edDzienTygodnia;
  QLabel* lblDzienMiesiaca;
  QComboBox* edDzienMiesiaca;
  QLabel* lblCzas;
  QTimeEdit* edCzas;
  QLabel* lblTolerancja;
  QSpinBox* edTolerancja;
  QLabel* lblMin;
  QLabel* lblOsoba;
  QComboBox* cmbWartownicy;  // item data: personal card code
  QPushButton* btOK;
  QPushButton* btANULUJ;

  // The day code the lists show, and the lists for a code.
  int GetDayCode() const;
  void SetDayCode(int dayCode);
  // The persons of the current group after "DOWOLNA" (code 0); the first is selected.
  void FillPersons();
  // Loan mode for a point, or for all loan points (-1).
  void SetLoanMode(int point);
  bool AllPoints() const { return FAllPoints < 0; }

 public slots:
  void Retranslate();
  void edNumerPunktuChange();
  void btOKClick();
  void btANULUJClick();

 private:
  int FAllPoints = 0;  // negative while the dialog stands for all loan points
  bool loanMode_ = false;
};

namespace schedules::ui {

struct HourlyEntryValues {
  bool active = true;
  int point = 0;  // 0: the point field starts at its minimum
  int person = 0;
  int tolerance = 1;
  QTime time{0, 0};
  int day = 0;
};

// Opens the dialog in hourly mode with the values; on OK they are the
// dialog's and the result is true.
bool EditHourlyEntry(QWidget* owner, HourlyEntryValues& values);
// Opens it in loan mode for a point code or -1 (all loan points); on OK
// day and time are the dialog's.
bool EditLoanEntry(QWidget* owner, int point, int& day, QTime& time);

}  // namespace schedules::ui
