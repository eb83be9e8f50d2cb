#include "devices/ui/device_setup_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "core/rights.h"
#include "data/kinds.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"

TformKOFIGCZYT* formKOFIGCZYT = nullptr;

namespace {
constexpr const char* kTable = "device_setup_dialog";
QString Text(const char* key) { return platform::lang::Table::Get(kTable).Text(QLatin1String(key)); }
}  // namespace

TformKOFIGCZYT::TformKOFIGCZYT(QWidget* owner) : QDialog(owner) {
  setObjectName("formKOFIGCZYT");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);
  lblName = new QLabel(this);
  lblName->setObjectName("lblName");
  edNRCZYTNIKA = new QSpinBox(this);
  edNRCZYTNIKA->setObjectName("edNRCZYTNIKA");
  // Wider than the valid range, so that the confirmation can refuse.
  edNRCZYTNIKA->setRange(0, 999999);
  edNRCZYTNIKA->setValue(kMinNumber);
  Label2 = new QLabel(this);
  Label2->setObjectName("Label2");
  edINICJALIZACJA = new QComboBox(this);
  edINICJALIZACJA->setObjectName("edINICJALIZACJA");
  Label3 = new QLabel(this);
  Label3->setObjectName("Label3");
  edTryb = new QComboBox(this);
  edTryb->setObjectName("edTryb");
  btOK = new QPushButton(this);
  btOK->setObjectName("btOK");
  btOK->setDefault(true);
  btANULUJ = new QPushButton(this);
  btANULUJ->setObjectName("btANULUJ");
  auto* grid = new QGridLayout;
  grid->addWidget(lblName, 0, 0);
  grid->addWidget(edNRCZYTNIKA, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(edINICJALIZACJA, 1, 1);
  grid->addWidget(Label3, 2, 0);
  grid->addWidget(edTryb, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btOK);
  buttons->addWidget(btANULUJ);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(btOK, &QPushButton::clicked, this, &TformKOFIGCZYT::btOKClick);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);
  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformKOFIGCZYT::Retranslate);
}

TformKOFIGCZYT::~TformKOFIGCZYT() {
  if (formKOFIGCZYT == this) formKOFIGCZYT = nullptr;
}

void TformKOFIGCZYT::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
  // The lists keep their item indices across languages.
  const int init = edINICJALIZACJA->currentIndex(), mode = edTryb->currentIndex();
  edINICJALIZACJA->clear();
  edINICJALIZACJA->addItems({Text("edINICJALIZACJA.Item0"), Text("edINICJALIZACJA.Item1")});
  edTryb->clear();
  edTryb->addItems({Text("edTryb.Item0"), Text("edTryb.Item1")});
  edINICJALIZACJA->setCurrentIndex(init < 0 ? 1 : init);
  edTryb->setCurrentIndex(mode < 0 ? 0 : mode);
}

int TformKOFIGCZYT::ShowForKind(int kind) {
  const bool adapterOrCollector = kind == kAdapterKind || kind == kCollectorKind;
  setWindowTitle(Text(kind == kAdapterKind ? "IDS_0" : kind == kCollectorKind ? "IDS_1" : "IDS_2"));
  lblName->setText(Text(adapterOrCollector ? "IDS_4" : "IDS_3"));
  const bool initialisation = !adapterOrCollector && IsAdminOrConfigurator();
  Label2->setVisible(initialisation);
  edINICJALIZACJA->setVisible(initialisation);
  Label3->setVisible(!adapterOrCollector);
  edTryb->setVisible(!adapterOrCollector);
  return platform::ui::ExecDialog(this);
}

void TformKOFIGCZYT::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  edINICJALIZACJA->setCurrentIndex(1);
  edTryb->setCurrentIndex(0);
  edTryb->setEnabled(FGroupMode != data::kModeSeal);
}

void TformKOFIGCZYT::btOKClick() {
  const int n = Number();
  if (n < kMinNumber || n > kMaxNumber) {
    core::ShowWarning(Text("IDS_5"), this);
    return;
  }
  accept();
}

void TformKOFIGCZYT::done(int result) {
  edINICJALIZACJA->setEnabled(true);
  QDialog::done(result);
}

int TformKOFIGCZYT::Number() const { return edNRCZYTNIKA->value(); }
bool TformKOFIGCZYT::InitialiseChosen() const { return edINICJALIZACJA->currentIndex() == 0; }
bool TformKOFIGCZYT::AnyPointsChosen() const { return edTryb->currentIndex() == 1; }
