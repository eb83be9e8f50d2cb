#pragma once
// The number dialog of an imported schedule (fNrHarmonogramu, "Wybierz
// numer"). Created for one use by AskImportedScheduleNumber.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfNrHarmonogramu : public QDialog {
  Q_OBJECT
 public:
  explicit TfNrHarmonogramu(QWidget* owner = nullptr);

  QLabel* lblCaption;
  QLineEdit* edNr;
  QPushButton* btOK;

 public slots:
  void Retranslate();
};

// The number in the field when the dialog closes, however it was closed (0
// when it is not a number). A caption text given replaces the label.
int AskImportedScheduleNumber(QWidget* owner, int proposed, const QString& caption = QString());
