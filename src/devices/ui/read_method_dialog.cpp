#include "devices/ui/read_method_dialog.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"

namespace {
constexpr const char* kTable = "read_method_dialog";
// The fast read is taken by itself at the eighth tick.
constexpr int kTicksBeforeFastRead = 7;

}  // namespace

TformSposobOdczytu::TformSposobOdczytu(QWidget* owner) : QDialog(owner) {
  setObjectName("formSposobOdczytu");
  rgrOdczyt = new QGroupBox(this);
  rgrOdczyt->setObjectName("rgrOdczyt");
  rbFast = new QRadioButton(rgrOdczyt);
  rbFast->setObjectName("rgrOdczyt_0");
  rbThorough = new QRadioButton(rgrOdczyt);
  rbThorough->setObjectName("rgrOdczyt_1");
  auto* group = new QVBoxLayout(rgrOdczyt);
  group->addWidget(rbFast);
  group->addWidget(rbThorough);
  btnOdczyt = new QPushButton(this);
  btnOdczyt->setObjectName("btnOdczyt");
  btnOdczyt->setDefault(true);
  tm = new QTimer(this);
  tm->setObjectName("tm");
  tm->setInterval(1000);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rgrOdczyt);
  layout->addWidget(btnOdczyt, 0, Qt::AlignRight);
  connect(btnOdczyt, &QPushButton::clicked, this, &TformSposobOdczytu::btnOdczytClick);
  connect(tm, &QTimer::timeout, this, &TformSposobOdczytu::tmTimer);
  Retranslate();
}

void TformSposobOdczytu::Retranslate() {
  const auto& table = platform::lang::Table::Get(kTable);
  platform::ui::ApplyWindowTexts(this, table);
  rbFast->setText(table.Text(QStringLiteral("rgrOdczyt.Items.0")));
  rbThorough->setText(table.Text(QStringLiteral("rgrOdczyt.Items.1")));
}

int TformSposobOdczytu::ItemIndex() const { return rbThorough->isChecked() ? 1 : 0; }
void TformSposobOdczytu::SetItemIndex(int index) { (index == 1 ? rbThorough : rbFast)->setChecked(true); }

void TformSposobOdczytu::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  SetItemIndex(0);
  chosen_ = false;
  ticks_ = 0;
  tm->start();
}

void TformSposobOdczytu::btnOdczytClick() {
  chosen_ = true;
  tm->stop();
  done(ItemIndex() == 0 ? QDialog::Accepted : QDialog::Rejected);
}

void TformSposobOdczytu::tmTimer() {
  if (ticks_ >= kTicksBeforeFastRead) {
    chosen_ = true;
    tm->stop();
    done(QDialog::Accepted);
  }
  ++ticks_;
}

void TformSposobOdczytu::closeEvent(QCloseEvent* event) {
  if (!chosen_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TformSposobOdczytu::reject() {
  // Escape and the close button choose nothing.
  if (chosen_) QDialog::reject();
}

bool ShowReadMethodDialog(QWidget* owner) {
  TformSposobOdczytu dialog(owner);
  const int result = platform::ui::ExecDialog(&dialog);
  if (owner) owner->repaint();
  return result != QDialog::Accepted;
}
