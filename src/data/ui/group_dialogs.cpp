#include "data/ui/group_dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "data/groups.h"
#include "data/kinds.h"
#include "platform/lang/lang.h"
#include "platform/ui/window_texts.h"

TformDEGRUPA* formDEGRUPA = nullptr;
TformDECZYTNIKI* formDECZYTNIKI = nullptr;

namespace {

constexpr int kNameLength = 20;
// The mode of each item of cmbGrupa, in order.
constexpr int kModes[] = {data::kModeProgrammedPoints, data::kModeAnyPoints, data::kModeAdapter,
                          data::kModeCollector, data::kModeSeal};
const char* const kModeKeys[] = {"IDS_MODE0", "IDS_MODE1", "IDS_MODE2", "IDS_MODE3", "IDS_MODE5"};

QPushButton* Button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

QLabel* Label(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

void Finish(QDialog* dialog, QLayout* fields, QPushButton* ok, QPushButton* cancel) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(dialog);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

}  // namespace

// --- TformDEGRUPA --------------------------------------------------------------

TformDEGRUPA::TformDEGRUPA(QWidget* owner) : QDialog(owner) {
  setObjectName("formDEGRUPA");
  setProperty(platform::ui::kOwnTextTableProperty, true);
  Label1 = Label(this, "Label1");
  edNGRUPY = new QLineEdit(this);
  edNGRUPY->setObjectName("edNGRUPY");
  edNGRUPY->setMaxLength(kNameLength);
  Label2 = Label(this, "Label2");
  cmbGrupa = new QComboBox(this);
  cmbGrupa->setObjectName("cmbGrupa");
  btOK = Button(this, "btOK");
  btANULUJ = Button(this, "btANULUJ");
  auto* fields = new QFormLayout;
  fields->addRow(Label1, edNGRUPY);
  fields->addRow(Label2, cmbGrupa);
  Finish(this, fields, btOK, btANULUJ);
  connect(edNGRUPY, &QLineEdit::returnPressed, this, &QDialog::accept);
  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformDEGRUPA::Retranslate);
}

TformDEGRUPA::~TformDEGRUPA() {
  if (formDEGRUPA == this) formDEGRUPA = nullptr;
}

int TformDEGRUPA::Mode() const {
  const int i = cmbGrupa->currentIndex();
  return i >= 0 && i < static_cast<int>(std::size(kModes)) ? kModes[i] : kModes[0];
}

void TformDEGRUPA::SetMode(int mode) {
  for (int i = 0; i < static_cast<int>(std::size(kModes)); ++i)
    if (kModes[i] == mode) cmbGrupa->setCurrentIndex(i);
}

void TformDEGRUPA::Retranslate() {
  const platform::lang::Table& table = platform::lang::Table::Get("group_dialog");
  platform::ui::ApplyWindowTexts(this, table);
  const int index = cmbGrupa->currentIndex();
  cmbGrupa->clear();
  for (const char* key : kModeKeys) cmbGrupa->addItem(table.Text(QString::fromLatin1(key)));
  cmbGrupa->setCurrentIndex(index < 0 ? 0 : index);
}

void TformDEGRUPA::done(int result) {
  data::RestoreGroupQuery();
  QDialog::done(result);
}

// --- TformDECZYTNIKI -----------------------------------------------------------

TformDECZYTNIKI::TformDECZYTNIKI(QWidget* owner) : QDialog(owner) {
  setObjectName("formDECZYTNIKI");
  setProperty(platform::ui::kOwnTextTableProperty, true);
  Label1 = Label(this, "Label1");
  edNR = new QSpinBox(this);
  edNR->setObjectName("edNR");
  // The range of a line edit's number: above 64000 becomes 64000, 0 or
  // less becomes 1 (the spin box applies it as the number is confirmed).
  edNR->setRange(1, 64000);
  edNR->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  Label2 = Label(this, "Label2");
  edNCZYTNIKA = new QLineEdit(this);
  edNCZYTNIKA->setObjectName("edNCZYTNIKA");
  edNCZYTNIKA->setMaxLength(kNameLength);
  btOK = Button(this, "btOK");
  btANULUJ = Button(this, "btANULUJ");
  auto* fields = new QFormLayout;
  fields->addRow(Label1, edNR);
  fields->addRow(Label2, edNCZYTNIKA);
  Finish(this, fields, btOK, btANULUJ);
  connect(edNR, &QSpinBox::editingFinished, this, [this] {
    if (!edNR->hasFocus()) return;
    edNCZYTNIKA->setFocus();
    edNCZYTNIKA->selectAll();
  });
  connect(edNCZYTNIKA, &QLineEdit::returnPressed, this, &QDialog::accept);
  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformDECZYTNIKI::Retranslate);
}

TformDECZYTNIKI::~TformDECZYTNIKI() {
  if (formDECZYTNIKI == this) formDECZYTNIKI = nullptr;
}

int TformDECZYTNIKI::Number() const { return data::ClampDeviceNumber(edNR->value()); }

void TformDECZYTNIKI::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get("device_dialog"));
}

void TformDECZYTNIKI::done(int result) {
  edNR->interpretText();
  data::RestoreGroupQuery();
  QDialog::done(result);
}
