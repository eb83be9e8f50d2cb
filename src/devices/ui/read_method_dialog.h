#pragma once
// The choice of the event read method: fast (the default, also taken by
// itself at the eighth tick of a one-second timer) or thorough. The window
// refuses to close before a choice was made.

#include <QDialog>

class QPushButton;
class QRadioButton;
class QGroupBox;
class QTimer;

class TformSposobOdczytu : public QDialog {
  Q_OBJECT
 public:
  explicit TformSposobOdczytu(QWidget* owner = nullptr);

  QGroupBox* rgrOdczyt;
  QRadioButton* rbFast;      // item 0
  QRadioButton* rbThorough;  // item 1
  QPushButton* btnOdczyt;
  QTimer* tm;

  // Item 0 or 1 of rgrOdczyt.
  int ItemIndex() const;
  void SetItemIndex(int index);

 public slots:
  void btnOdczytClick();
  void tmTimer();
  void Retranslate();
  // Escape and the window's close button: refused until a choice was made.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool chosen_ = false;
  int ticks_ = 0;
};

// True when the thorough read was chosen. The main window is repainted
// afterwards. Runs through platform::ui::ExecDialog, so a test's responder
// gets the dialog and may tick its timer (tmTimer) or press the button
// instead of waiting.
bool ShowReadMethodDialog(QWidget* owner);
