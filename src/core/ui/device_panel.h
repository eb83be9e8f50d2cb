#pragma once
// The device panel: the last device read, docked at the right of the main
// window. The device Parts fill its labels after a read-out; the number in
// lbNUMER is the device number that the read-out and the transfers use.

#include <QFrame>

class QGroupBox;
class QLabel;

class TformCZYTNIKDANE : public QFrame {
  Q_OBJECT
 public:
  explicit TformCZYTNIKDANE(QWidget* parent = nullptr);
  ~TformCZYTNIKDANE() override;

  QGroupBox* gbCZYTNIK;
  QLabel* Label1;  // "Nr seryjny :"
  QLabel* Label2;  // "Wersja :"
  QLabel* Label3;  // "Numer :"
  QLabel* Label4;  // "Nazwa :"
  QLabel* lbNRSER;
  QLabel* lbWERSJA;
  QLabel* lbNUMER;
  QLabel* lbNAZWA;
  QLabel* Napiecie;
  QLabel* Temperatura;
  QLabel* Label5;  // "Tryb pracy: "
  QLabel* labTryb;

 public slots:
  void Retranslate();
};

extern TformCZYTNIKDANE* formCZYTNIKDANE;
