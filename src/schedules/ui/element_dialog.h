#pragma once
// The element dialog (formHarmoElem, "Wprowadź dane"): point code, minutes
// from the previous element and tolerance of one schedule element. Created
// at start and reused; the caller reads the three fields after OK.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TformHarmoElem : public QDialog {
  Q_OBJECT
 public:
  explicit TformHarmoElem(QWidget* owner = nullptr);
  ~TformHarmoElem() override;

  // point or minutes -1: empty field; tolerance -1: the group tolerance,
  // which a disabled tolerance field always shows.
  int ShowForElement(int point, int minutes, bool toleranceEditable, int tolerance, bool pointEditable);

  QLabel* Label1;  // "Punkt nr :"
  QLabel* Label2;  // "Czas do :"
  QLabel* Label3;  // "Tolerancja:"
  QLineEdit* edPunkt;
  QLineEdit* edCzas;
  QLineEdit* edTolerancja;
  QPushButton* btOK;
  QPushButton* btAnuluj;

 public slots:
  void btOKClick();
  void Retranslate();
};

extern TformHarmoElem* formHarmoElem;
