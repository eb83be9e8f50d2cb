#pragma once
// The device panel: the last device read, docked at the right of the main
// window. The device Parts fill its labels after a read-out; the number in
// lbNUMER is the device number that the read-out and the transfers use.
//
// Before any read-out the serial number and version read " brak odczytu"
// and the name "#Brak nazwy#" (the main window's IDS_295 and IDS_57). The
// settings file keeps the labels as shown, so it may hold them in any
// language: every language's text counts as the placeholder, which the
// panel shows in the active language.

#include <QFrame>

class QGroupBox;
class QLabel;

namespace devices {
struct DevicePanelTexts;
}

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

  // The last device read: its texts (plain text, never markup), the group
  // box lime after a read and yellow when the device was unavailable, the
  // battery label red when low, and a seal's labels.
  void ShowTexts(const devices::DevicePanelTexts& texts);

  // Puts the active language's placeholder on every label that shows one in
  // any language.
  void ShowPlaceholders();

 public slots:
  void Retranslate();
};

extern TformCZYTNIKDANE* formCZYTNIKDANE;
