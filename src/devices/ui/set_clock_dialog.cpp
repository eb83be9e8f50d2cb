#include "devices/ui/set_clock_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/lang/lang.h"
#include "platform/ui/window_texts.h"

TformUSTAWCZAS* formUSTAWCZAS = nullptr;

namespace {
constexpr const char* kTable = "set_clock_dialog";
}

TformUSTAWCZAS::TformUSTAWCZAS(QWidget* owner) : QDialog(owner) {
  setObjectName("formUSTAWCZAS");
  lbDATA = new QLabel(this);
  lbDATA->setObjectName("lbDATA");
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  edGODZ = new QSpinBox(this);
  edGODZ->setObjectName("edGODZ");
  edGODZ->setRange(0, 23);
  edMIN = new QSpinBox(this);
  edMIN->setObjectName("edMIN");
  edMIN->setRange(0, 59);
  btOK = new QPushButton(this);
  btOK->setObjectName("btOK");
  btOK->setDefault(true);
  btANULUJ = new QPushButton(this);
  btANULUJ->setObjectName("btANULUJ");
  auto* grid = new QGridLayout;
  grid->addWidget(lbDATA, 0, 0, 1, 3);
  grid->addWidget(Label1, 1, 0);
  grid->addWidget(edGODZ, 1, 1);
  grid->addWidget(edMIN, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btOK);
  buttons->addWidget(btANULUJ);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);
  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformUSTAWCZAS::Retranslate);
}

TformUSTAWCZAS::~TformUSTAWCZAS() {
  if (formUSTAWCZAS == this) formUSTAWCZAS = nullptr;
}

void TformUSTAWCZAS::Retranslate() { platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable)); }
