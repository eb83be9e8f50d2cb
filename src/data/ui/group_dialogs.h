#pragma once
// The group dialog (name and mode of a group) and the device dialog (number
// and name of a member) of the groups window. Created at start and reused;
// the groups window fills them and reads them.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QLabel;

class TformDEGRUPA : public QDialog {
  Q_OBJECT
 public:
  explicit TformDEGRUPA(QWidget* owner = nullptr);
  ~TformDEGRUPA() override;

  // The mode of the chosen item (0, 1, 2, 3 or 5) and the item of a mode.
  int Mode() const;
  void SetMode(int mode);

  QLabel* Label1;      // "Nazwa grupy:"
  QLineEdit* edNGRUPY;  // at most 20 characters
  QLabel* Label2;      // "Typ grupy:"
  QComboBox* cmbGrupa;
  QPushButton* btOK;
  QPushButton* btANULUJ;

 public slots:
  void Retranslate();
  void done(int result) override;
};

class TformDECZYTNIKI : public QDialog {
  Q_OBJECT
 public:
  explicit TformDECZYTNIKI(QWidget* owner = nullptr);
  ~TformDECZYTNIKI() override;

  // The number, brought within 1 to 64000.
  int Number() const;

  QLabel* Label1;  // "Numer:"
  QSpinBox* edNR;
  QLabel* Label2;  // "Nazwa:"
  QLineEdit* edNCZYTNIKA;  // at most 20 characters
  QPushButton* btOK;
  QPushButton* btANULUJ;

 public slots:
  void Retranslate();
  void done(int result) override;
};

extern TformDEGRUPA* formDEGRUPA;
extern TformDECZYTNIKI* formDECZYTNIKI;
