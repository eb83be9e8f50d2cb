#include "schedules/ui/element_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "schedules/patrol_schedules.h"

TformHarmoElem* formHarmoElem = nullptr;

namespace {
constexpr const char* kTable = "element_dialog";
QString Text(const char* key) { return platform::lang::Table::Get(kTable).Text(QLatin1String(key)); }

// Whether the field holds a number of at least minimum.
bool AtLeast(const QLineEdit* field, int minimum) {
  bool ok = false;
  const int value = field->text().trimmed().toInt(&ok);
  return ok && value >= minimum;
}
}  // namespace

TformHarmoElem::TformHarmoElem(QWidget* owner) : QDialog(owner) {
  setObjectName("formHarmoElem");
  const auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    return l;
  };
  const auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    return e;
  };
  Label1 = label("Label1");
  Label2 = label("Label2");
  Label3 = label("Label3");
  edPunkt = edit("edPunkt");
  edCzas = edit("edCzas");
  edTolerancja = edit("edTolerancja");
  btOK = new QPushButton(this);
  btOK->setObjectName("btOK");
  btOK->setDefault(true);
  btAnuluj = new QPushButton(this);
  btAnuluj->setObjectName("btAnuluj");
  auto* form = new QFormLayout;
  form->addRow(Label1, edPunkt);
  form->addRow(Label2, edCzas);
  form->addRow(Label3, edTolerancja);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btOK);
  buttons->addWidget(btAnuluj);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  connect(btOK, &QPushButton::clicked, this, &TformHarmoElem::btOKClick);
  connect(btAnuluj, &QPushButton::clicked, this, &QDialog::reject);
  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformHarmoElem::Retranslate);
}

TformHarmoElem::~TformHarmoElem() {
  if (formHarmoElem == this) formHarmoElem = nullptr;
}

int TformHarmoElem::ShowForElement(int point, int minutes, bool toleranceEditable, int tolerance,
                                   bool pointEditable) {
  edPunkt->setText(point == -1 ? QString() : QString::number(point));
  edCzas->setText(minutes == -1 ? QString() : QString::number(minutes));
  const QString groupTolerance = schedules::ReadGroupTolerance();
  edTolerancja->setText(tolerance == -1 || !toleranceEditable ? groupTolerance : QString::number(tolerance));
  edPunkt->setEnabled(pointEditable);
  edTolerancja->setEnabled(toleranceEditable);
  (point == -1 && pointEditable ? edPunkt : edCzas)->setFocus();
  return platform::ui::ExecDialog(this);
}

void TformHarmoElem::btOKClick() {
  const auto refuse = [this](const char* key, QLineEdit* field) {
    platform::ui::ShowMessage(this, Text("IDS_1"), Text(key), platform::ui::Icon::Warning,
                              platform::ui::Buttons::Ok);
    field->setFocus();
  };
  if (!AtLeast(edPunkt, 1)) return refuse("IDS_0", edPunkt);
  if (edPunkt->isEnabled() && !AtLeast(edPunkt, 32)) return refuse("IDS_2", edPunkt);
  if (!AtLeast(edCzas, 0)) return refuse("IDS_4", edCzas);
  if (!AtLeast(edTolerancja, 0)) return refuse("IDS_6", edTolerancja);
  accept();
}

void TformHarmoElem::Retranslate() { platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable)); }
