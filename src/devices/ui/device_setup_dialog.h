#pragma once
// The device setup dialog: the number, the initialisation and the reading
// mode that the device setup sends. It only collects and checks them; the
// caller reads the number and the two item indices after OK.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TformKOFIGCZYT : public QDialog {
  Q_OBJECT
 public:
  // The kinds of ShowForKind; any other value is a recorder or seal.
  static constexpr int kAdapterKind = 2;
  static constexpr int kCollectorKind = 3;
  static constexpr int kMinNumber = 1;
  static constexpr int kMaxNumber = 64000;

  explicit TformKOFIGCZYT(QWidget* owner = nullptr);
  ~TformKOFIGCZYT() override;

  QLabel* lblName;
  QSpinBox* edNRCZYTNIKA;
  QLabel* Label2;
  QComboBox* edINICJALIZACJA;  // item 0 asks the device to initialise
  QLabel* Label3;
  QComboBox* edTryb;  // item 0 programmed points, item 1 any points
  QPushButton* btOK;
  QPushButton* btANULUJ;

  // The current group's mode, set by the caller before each use.
  int FGroupMode = 0;

  // Adapts the window to the kind and shows it modally; the modal result.
  int ShowForKind(int kind);

  // The number as typed (the field takes numbers outside the range, which
  // the confirmation refuses).
  int Number() const;
  bool InitialiseChosen() const;
  bool AnyPointsChosen() const;

 public slots:
  void Retranslate();
  void btOKClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
};

extern TformKOFIGCZYT* formKOFIGCZYT;
