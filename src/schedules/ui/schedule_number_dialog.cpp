#include "schedules/ui/schedule_number_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"

namespace {
constexpr const char* kTable = "schedule_number_dialog";
}

TfNrHarmonogramu::TfNrHarmonogramu(QWidget* owner) : QDialog(owner) {
  setObjectName("fNrHarmonogramu");
  lblCaption = new QLabel(this);
  lblCaption->setObjectName("lblCaption");
  edNr = new QLineEdit(this);
  edNr->setObjectName("edNr");
  btOK = new QPushButton(this);
  btOK->setObjectName("btOK");
  btOK->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btOK);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblCaption);
  layout->addWidget(edNr);
  layout->addLayout(buttons);
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  Retranslate();
}

void TfNrHarmonogramu::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
}

int AskImportedScheduleNumber(QWidget* owner, int proposed, const QString& caption) {
  TfNrHarmonogramu dialog(owner);
  if (!caption.isEmpty()) dialog.lblCaption->setText(caption);
  dialog.edNr->setText(QString::number(proposed));
  dialog.edNr->selectAll();
  platform::ui::ExecDialog(&dialog);
  return dialog.edNr->text().trimmed().toInt();
}
