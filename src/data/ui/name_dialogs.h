#pragma once
// The shared point-name dialog (TformEDYTUJ) and number dialog
// (TformNrObchodu), and the calls that ask with them. Each call creates the
// dialog owned by the calling window, shows it modally, reads it and frees
// it; Cancel, Esc or closing leave the caller's variables as they were.

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

// Time spans are minutes: hours times 60 or days times 1440, at most
// 2 147 483 647.
int SpanMinutes(int value, bool days);
// The span shown for minutes: whole hours, or whole days when the hours are
// a non-zero multiple of 24.
void SpanOfMinutes(int minutes, int* value, bool* days);

class TformEDYTUJ : public QDialog {
  Q_OBJECT
 public:
  explicit TformEDYTUJ(QWidget* owner = nullptr);

  // Shows or hides the loan-time row (lblWyp, edWyp, cmbWyp).
  void ShowLoanTime(bool show);

  QLabel* Label2;     // "Nazwa punktu :"
  QLineEdit* edNAZWA;  // at most 20 characters
  QLabel* lblWyp;     // "Max czas wypoż.:"
  QSpinBox* edWyp;    // 0 to 7000007
  QComboBox* cmbWyp;  // "godzin", "dni"
  QPushButton* btOK;
  QPushButton* btANULUJ;

 public slots:
  void Retranslate();

 protected:
  void showEvent(QShowEvent* event) override;
};

class TformNrObchodu : public QDialog {
  Q_OBJECT
 public:
  explicit TformNrObchodu(QWidget* owner = nullptr);

  // The number form: limits of edNrObchodu and its starting value, brought
  // within them.
  void SetNumber(int value, int lower, int upper);
  // The time-span form: edVal and cmbJedn shown instead of edNrObchodu.
  void SetTimeSpan(int minutes);
  // The number of the number form, at least the lower limit.
  int Number() const;
  int Minutes() const;

  QLabel* labOpis;
  QLineEdit* edNrObchodu;
  QWidget* panel;
  QLineEdit* edVal;    // 0 to 255 in the chosen unit
  QComboBox* cmbJedn;  // "godzin", "dni"
  QPushButton* btOK;
  QPushButton* btANULUJ;

 public slots:
  void Retranslate();
  // On OK a number below the lower limit becomes that limit.
  void accept() override;

 private:
  // While typing, a number above the upper limit becomes that limit (the
  // lower limit waits for OK, so that its first digits can be typed).
  void ClampAbove(QLineEdit* edit, int upper);

  int lower_ = 0;
  int upper_ = 255;
};

// The point's name; true on OK, the name then the edited text.
bool AskPointName(QWidget* owner, QString& name);
// Name and maximum loan time in minutes.
bool AskPointNameAndLoanTime(QWidget* owner, QString& name, int& minutes);
// A number from lower to upper, starting from value; prompt (when not
// empty) replaces the dialog's text.
bool AskNumber(QWidget* owner, int& value, const QString& prompt, int lower, int upper);
// A time span in hours or days, returned in minutes.
bool AskTimeSpan(QWidget* owner, int& minutes, const QString& prompt, int initialMinutes);
