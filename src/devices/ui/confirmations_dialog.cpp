#include "devices/ui/confirmations_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"

namespace {

constexpr const char* kTable = "confirmations_dialog";
// The values that make the long form: versions, question, loaded program.
constexpr int kShortFormValues = 3;

QLabel* NewLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

}  // namespace

TformConfirmations::TformConfirmations(QWidget* owner) : QDialog(owner) {
  setObjectName("formConfirmations");
  setModal(true);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->tabBar()->hide();
  PageControl1->setDocumentMode(true);
  tsProgrammingStart = new QWidget;
  tsProgrammingStart->setObjectName("tsProgrammingStart");
  PageControl1->addTab(tsProgrammingStart, QString());

  lPSBootwareVersion = NewLabel(tsProgrammingStart, "lPSBootwareVersion");
  lPSBootwareVersionValue = NewLabel(tsProgrammingStart, "lPSBootwareVersionValue");
  lPSMainwareVersion = NewLabel(tsProgrammingStart, "lPSMainwareVersion");
  lPSMainwareVersionValue = NewLabel(tsProgrammingStart, "lPSMainwareVersionValue");
  lPSQuestion = NewLabel(tsProgrammingStart, "lPSQuestion");
  lPSQuestion->setWordWrap(true);
  lPSLoadedVersion = NewLabel(tsProgrammingStart, "lPSLoadedVersion");
  lPSLoadedVersionValue = NewLabel(tsProgrammingStart, "lPSLoadedVersionValue");
  for (QLabel* value : {lPSBootwareVersionValue, lPSMainwareVersionValue, lPSLoadedVersionValue}) {
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
  }
  auto* grid = new QGridLayout(tsProgrammingStart);
  grid->addWidget(lPSBootwareVersion, 0, 0);
  grid->addWidget(lPSBootwareVersionValue, 0, 1);
  grid->addWidget(lPSMainwareVersion, 1, 0);
  grid->addWidget(lPSMainwareVersionValue, 1, 1);
  grid->addWidget(lPSQuestion, 2, 0, 1, 2);
  grid->addWidget(lPSLoadedVersion, 3, 0);
  grid->addWidget(lPSLoadedVersionValue, 3, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(4, 1);

  auto button = [this](QPushButton*& b, const char* name, int result) {
    b = new QPushButton(this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
  };
  button(bbPSOpen, "bbPSOpen", kOpen);
  button(bbPSProgramm, "bbPSProgramm", kProgram);
  button(bbPSErase, "bbPSErase", kErase);
  button(bbPSCancel, "bbPSCancel", kCancel);
  bbPSOpen->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {bbPSOpen, bbPSProgramm, bbPSErase, bbPSCancel}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  Retranslate();
}

void TformConfirmations::Retranslate() {
  const auto& table = platform::lang::Table::Get(QLatin1String(kTable));
  platform::ui::ApplyWindowTexts(this, table);
  if (shortForm_) bbPSOpen->setText(table.Text(QStringLiteral("IDS_2")));
}

void TformConfirmations::Fill(int kind, const QStringList& values) {
  if (kind != kProgrammingStart) return;
  PageControl1->setCurrentWidget(tsProgrammingStart);
  const auto value = [&values](int i) { return i < values.size() ? values[i] : QString(); };
  lPSBootwareVersionValue->setText(value(0));
  lPSMainwareVersionValue->setText(value(1));
  lPSQuestion->setText(value(2));
  lPSLoadedVersion->setText(value(3));
  lPSLoadedVersionValue->setText(value(4));
  shortForm_ = values.size() <= kShortFormValues;
  for (QWidget* w : std::initializer_list<QWidget*>{bbPSProgramm, bbPSErase, lPSLoadedVersion, lPSLoadedVersionValue})
    w->setVisible(!shortForm_);
  Retranslate();
  // The height follows the page: the layout's fixed size shrinks it when
  // the loaded program's row is hidden.
  adjustSize();
}

int ShowConfirmations(int kind, const QStringList& values, QWidget* owner) {
  TformConfirmations dialog(owner);
  dialog.Fill(kind, values);
  const int result = platform::ui::ExecDialog(&dialog);
  switch (result) {
    case TformConfirmations::kOpen:
    case TformConfirmations::kProgram:
    case TformConfirmations::kErase:
      return result;
    default:
      return TformConfirmations::kCancel;
  }
}
