#pragma once
// The connection window: shown, not modal, while a dial-up attempt goes on;
// its Cancel ends the attempt. Created at start, it lives for the run and
// installs itself as the mail sending's connection window.

#include <QDialog>

#include "reports/mail_sending.h"

class QLabel;
class QPushButton;

class TformPolaczenie : public QDialog, public reports::ConnectionWindow {
  Q_OBJECT
 public:
  explicit TformPolaczenie(QWidget* parent = nullptr);
  ~TformPolaczenie() override;

  QLabel* Label1;
  QPushButton* Button1;  // Cancel

  void ShowCentredOn(QWidget* owner) override;
  void HideWindow() override;

 public slots:
  void Button1Click();
  void Retranslate();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool cursorSet_ = false;
};

extern TformPolaczenie* formPolaczenie;
