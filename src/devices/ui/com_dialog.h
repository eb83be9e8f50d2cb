#pragma once
// The choice of the serial port: the ports present on the computer, with
// the remembered one preselected (or the first when it is not present).

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

class TformCOM : public QDialog {
  Q_OBJECT
 public:
  explicit TformCOM(QWidget* owner = nullptr);

  QLabel* Label1;  // "Port :"
  QComboBox* edCOM;
  QPushButton* btOK;
  QPushButton* btANULUJ;

  // The remembered name (trimmed) and the ports the list is filled with
  // when the dialog is shown.
  void SetPort(const QString& name) { remembered_ = name.trimmed(); }
  void SetPresentPorts(const QStringList& ports) { ports_ = ports; }

 public slots:
  void Retranslate();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString remembered_;
  QStringList ports_;
};

// True with the chosen name on OK; false and the name unchanged on Cancel.
bool SelectComPort(QWidget* owner, QString& portName);
// The same with a given list of present ports.
bool SelectComPort(QWidget* owner, QString& portName, const QStringList& presentPorts);
