#pragma once
// The Yes/No warning before two risky transfers: writing point descriptions
// to a device (kind 1) and reading all of a device's events (kind 0).

#include <QDialog>

class QLabel;
class QPushButton;

class TformWarning : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kReadAllEvents = 0;
  static constexpr int kWriteDescriptions = 1;

  explicit TformWarning(QWidget* owner = nullptr);
  // The kind's lines joined by carriage returns.
  void SetKind(int kind);

  QLabel* lblWarning;
  QPushButton* btOK;
  QPushButton* btANULUJ;

 public slots:
  void Retranslate();
};

// True when Yes was pressed.
bool ShowWarningDialog(QWidget* owner, int kind);
