#include "devices/ui/warning_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"

namespace {
constexpr const char* kTable = "warning_dialog";
}

TformWarning::TformWarning(QWidget* owner) : QDialog(owner) {
  setObjectName("formWarning");
  lblWarning = new QLabel(this);
  lblWarning->setObjectName("lblWarning");
  btOK = new QPushButton(this);
  btOK->setObjectName("btOK");
  btANULUJ = new QPushButton(this);
  btANULUJ->setObjectName("btANULUJ");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btOK);
  buttons->addWidget(btANULUJ);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblWarning);
  layout->addLayout(buttons);
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);
  Retranslate();
}

void TformWarning::Retranslate() { platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable)); }

void TformWarning::SetKind(int kind) {
  const auto& table = platform::lang::Table::Get(kTable);
  QString text;
  if (kind == kWriteDescriptions) {
    QStringList lines;
    for (int i = 0; i <= 5; ++i) lines << table.Text(QStringLiteral("IDS_%1").arg(i));
    text = lines.join(QLatin1Char('\r'));
  } else {
    // Each line of the read-all warning is followed by a carriage return.
    for (int i = 6; i <= 10; ++i) text += table.Text(QStringLiteral("IDS_%1").arg(i)) + QLatin1Char('\r');
  }
  lblWarning->setText(text);
}

bool ShowWarningDialog(QWidget* owner, int kind) {
  TformWarning dialog(owner);
  dialog.SetKind(kind);
  return platform::ui::ExecDialog(&dialog) == QDialog::Accepted;
}
