#pragma once
// The confirmation dialog of the firmware programming: the versions in the
// device, a question, the program loaded, and the buttons Open (or Change),
// Program, Erase and Cancel. One page, with its tab hidden.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

class TformConfirmations : public QDialog {
  Q_OBJECT
 public:
  // The dialog's results.
  static constexpr int kCancel = 0;
  static constexpr int kOpen = 4;
  static constexpr int kProgram = 5;
  static constexpr int kErase = 6;
  // The page of the firmware programming.
  static constexpr int kProgrammingStart = 1;

  explicit TformConfirmations(QWidget* owner = nullptr);

  // Fills the page of `kind` with the values: the Bootware and Mainware
  // versions, the question, the loaded program's label and version. With
  // three values or fewer only Change and Cancel are offered.
  void Fill(int kind, const QStringList& values);

  QTabWidget* PageControl1;
  QWidget* tsProgrammingStart;
  QLabel* lPSBootwareVersion;
  QLabel* lPSBootwareVersionValue;
  QLabel* lPSMainwareVersion;
  QLabel* lPSMainwareVersionValue;
  QLabel* lPSQuestion;
  QLabel* lPSLoadedVersion;
  QLabel* lPSLoadedVersionValue;
  QPushButton* bbPSOpen;
  QPushButton* bbPSProgramm;
  QPushButton* bbPSErase;
  QPushButton* bbPSCancel;

 private:
  bool shortForm_ = false;
  void Retranslate();
};

// Creates the dialog, fills it and shows it modally: TformConfirmations's
// kOpen, kProgram, kErase, or kCancel however else it closes.
int ShowConfirmations(int kind, const QStringList& values, QWidget* owner = nullptr);
