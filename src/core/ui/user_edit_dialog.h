#pragma once
// The user dialog of the user administration window: login (capitals),
// name, password with its confirmation (masked), rights (capitals) and the
// active choice ("NIE", "TAK": the second item means active). Created at
// start and reused; the administration window fills it before each use.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TformUSEREDIT : public QDialog {
  Q_OBJECT
 public:
  explicit TformUSEREDIT(QWidget* parent = nullptr);

  QLabel* Label1;  // "Login:"
  QLabel* Label2;  // "Imię i nazwisko:"
  QLabel* Label3;  // "Hasło:"
  QLabel* Label4;  // "Potwierdź hasło:"
  QLabel* Label5;  // "Prawa:"
  QLabel* Label6;  // "Aktywny:"
  QLineEdit* edLOGIN;
  QLineEdit* edIMIE;
  QLineEdit* edHASLO;
  QLineEdit* edHASLO2;
  QLineEdit* edPRAWA;
  QComboBox* edAKTYWNY;
  QPushButton* btZATWIERDZ;
  QPushButton* btANULUJ;

  // USER_ID of the user being edited.
  int UserId = 0;

  // Item indexes of edAKTYWNY.
  static constexpr int kInactiveItem = 0;
  static constexpr int kActiveItem = 1;
  bool ActiveChosen() const;

 public slots:
  void Retranslate();
};

extern TformUSEREDIT* formUSEREDIT;
