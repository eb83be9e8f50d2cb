#include "core/ui/installation_data_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/dm.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"

namespace {

const char* kEditTable = "installation_data_dialog";
const char* kViewTable = "installation_data_view";

// The installation name is shown in the window title.
constexpr int kNameLength = 15;

template <typename T>
T* Make(QWidget* parent, const char* name) {
  auto* widget = new T(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QString DatabaseName() { return dm ? dm->dbDORNIK.DatabaseName() : QString(); }

void Fill(const data::InstallationData& installation, QLineEdit* name, QLineEdit* location, QLineEdit* company) {
  name->setText(installation.name);
  location->setText(installation.location);
  company->setText(installation.company);
}

}  // namespace

TformDANEBAZY::TformDANEBAZY(QWidget* owner) : QDialog(owner) {
  setObjectName("formDANEBAZY");
  setModal(true);
  setProperty(platform::ui::kOwnTextTableProperty, true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  Label1 = Make<QLabel>(this, "Label1");
  Label2 = Make<QLabel>(this, "Label2");
  Label3 = Make<QLabel>(this, "Label3");
  Label4 = Make<QLabel>(this, "Label4");
  edNAZWA = Make<QLineEdit>(this, "edNAZWA");
  edNAZWA->setMaxLength(kNameLength);
  edLOKAL = Make<QLineEdit>(this, "edLOKAL");
  edLOKAL->setMaxLength(50);
  edFIRMA = Make<QLineEdit>(this, "edFIRMA");
  edFIRMA->setMaxLength(50);
  lbPLIK = Make<QLabel>(this, "lbPLIK");
  btOK = Make<QPushButton>(this, "btOK");
  btANULUJ = Make<QPushButton>(this, "btANULUJ");
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);

  auto* fields = new QFormLayout;
  fields->addRow(Label1, edNAZWA);
  fields->addRow(Label2, edLOKAL);
  fields->addRow(Label3, edFIRMA);
  fields->addRow(Label4, lbPLIK);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btOK);
  buttons->addWidget(btANULUJ);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  setMinimumWidth(380);

  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformDANEBAZY::Retranslate);
}

void TformDANEBAZY::Retranslate() { platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kEditTable)); }

void TformDANEBAZY::LoadData() {
  Fill(data::ReadInstallationData(), edNAZWA, edLOKAL, edFIRMA);
  lbPLIK->setText(data::DatabaseFileName(DatabaseName()));
}

data::InstallationData TformDANEBAZY::Texts() const { return {edNAZWA->text(), edLOKAL->text(), edFIRMA->text()}; }

TformDANEBAZY_RO::TformDANEBAZY_RO(QWidget* owner) : QDialog(owner) {
  setObjectName("formDANEBAZY_RO");
  setModal(true);
  setProperty(platform::ui::kOwnTextTableProperty, true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  Panel1 = Make<QWidget>(this, "Panel1");
  Label1 = Make<QLabel>(Panel1, "Label1");
  Label2 = Make<QLabel>(Panel1, "Label2");
  Label3 = Make<QLabel>(Panel1, "Label3");
  Label4 = Make<QLabel>(Panel1, "Label4");
  edNAZWA = Make<QLineEdit>(Panel1, "edNAZWA");
  edLOKAL = Make<QLineEdit>(Panel1, "edLOKAL");
  edFIRMA = Make<QLineEdit>(Panel1, "edFIRMA");
  for (QLineEdit* edit : {edNAZWA, edLOKAL, edFIRMA}) edit->setReadOnly(true);
  lbPLIK = Make<QLabel>(Panel1, "lbPLIK");
  Panel1->setEnabled(false);
  btOK = Make<QPushButton>(this, "btOK");
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);

  auto* fields = new QFormLayout(Panel1);
  fields->addRow(Label1, edNAZWA);
  fields->addRow(Label2, edLOKAL);
  fields->addRow(Label3, edFIRMA);
  fields->addRow(Label4, lbPLIK);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btOK);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel1);
  layout->addLayout(buttons);
  setMinimumWidth(380);

  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformDANEBAZY_RO::Retranslate);
}

void TformDANEBAZY_RO::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kViewTable));
}

void TformDANEBAZY_RO::LoadData() {
  Fill(data::ReadInstallationData(), edNAZWA, edLOKAL, edFIRMA);
  lbPLIK->setText(DatabaseName());
}

bool AskInstallationData(QWidget* owner, QString& name, QString& location, QString& company) {
  TformDANEBAZY dialog(owner);
  dialog.LoadData();
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return false;
  const data::InstallationData texts = dialog.Texts();
  name = texts.name;
  location = texts.location;
  company = texts.company;
  return true;
}

void ShowInstallationData(QWidget* owner) {
  TformDANEBAZY_RO dialog(owner);
  dialog.LoadData();
  platform::ui::ExecDialog(&dialog);
}
