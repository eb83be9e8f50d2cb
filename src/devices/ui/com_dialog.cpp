#include "devices/ui/com_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/lang/lang.h"
#include "platform/serial/port_name.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"

namespace {
constexpr const char* kTable = "com_dialog";
}

TformCOM::TformCOM(QWidget* owner) : QDialog(owner) {
  setObjectName("formCOM");
  edCOM = new QComboBox(this);
  edCOM->setObjectName("edCOM");
  edCOM->setEditable(false);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setBuddy(edCOM);
  btOK = new QPushButton(this);
  btOK->setObjectName("btOK");
  btOK->setDefault(true);
  btANULUJ = new QPushButton(this);
  btANULUJ->setObjectName("btANULUJ");
  auto* form = new QFormLayout;
  form->addRow(Label1, edCOM);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btOK);
  buttons->addWidget(btANULUJ);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);
  Retranslate();
}

void TformCOM::Retranslate() { platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable)); }

void TformCOM::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  edCOM->clear();
  edCOM->addItems(ports_);
  const int index = edCOM->findText(remembered_);
  edCOM->setCurrentIndex(index >= 0 ? index : 0);
}

bool SelectComPort(QWidget* owner, QString& portName, const QStringList& presentPorts) {
  TformCOM dialog(owner);
  dialog.SetPort(portName);
  dialog.SetPresentPorts(presentPorts);
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return false;
  portName = dialog.edCOM->currentText();
  return true;
}

bool SelectComPort(QWidget* owner, QString& portName) {
  return SelectComPort(owner, portName, platform::serial::PresentPortNames());
}
