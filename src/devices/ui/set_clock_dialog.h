#pragma once
// The set-clock dialog: the date shown in lbDATA and the hour and minute to
// set. It has no code of its own; the clock command fills and reads it.

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class TformUSTAWCZAS : public QDialog {
  Q_OBJECT
 public:
  explicit TformUSTAWCZAS(QWidget* owner = nullptr);
  ~TformUSTAWCZAS() override;

  QLabel* lbDATA;  // "Data : "
  QLabel* Label1;  // "Godzina : "
  QSpinBox* edGODZ;
  QSpinBox* edMIN;
  QPushButton* btOK;
  QPushButton* btANULUJ;

 public slots:
  void Retranslate();
};

extern TformUSTAWCZAS* formUSTAWCZAS;
