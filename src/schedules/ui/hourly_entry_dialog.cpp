#include "schedules/ui/hourly_entry_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "data/current_group.h"
#include "data/kinds.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "schedules/hourly_schedules.h"
#include "schedules/ui/hourly_day_lists.h"

namespace {

constexpr const char* kTable = "hourly_entry_dialog";

const platform::lang::Table& Texts() { return platform::lang::Table::Get(kTable); }

template <typename T>
T* Named(QWidget* parent, const char* name) {
  auto* w = new T(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

}  // namespace

TformHarmGodzinowyPkt::TformHarmGodzinowyPkt(QWidget* owner) : QDialog(owner) {
  setObjectName("formHarmGodzinowyPkt");
  GroupBox1 = Named<QGroupBox>(this, "GroupBox1");
  lblNrPunktu = Named<QLabel>(GroupBox1, "lblNrPunktu");
  edNrPunktu = Named<QSpinBox>(GroupBox1, "edNrPunktu");
  edNrPunktu->setRange(32, 100000);
  edNrPunktu->setValue(10000);
  Label5 = Named<QLabel>(GroupBox1, "Label5");
  Label5->hide();
  lblNazwaPunktu = Named<QLabel>(GroupBox1, "lblNazwaPunktu");
  edNazwaPunktu = Named<QLabel>(GroupBox1, "edNazwaPunktu");
  chkAktywny = Named<QCheckBox>(GroupBox1, "chkAktywny");
  chkAktywny->setChecked(true);
  lblDzienTygodnia = Named<QLabel>(GroupBox1, "lblDzienTygodnia");
  edDzienTygodnia = Named<QComboBox>(GroupBox1, "edDzienTygodnia");
  lblDzienMiesiaca = Named<QLabel>(GroupBox1, "lblDzienMiesiaca");
  edDzienMiesiaca = Named<QComboBox>(GroupBox1, "edDzienMiesiaca");
  lblCzas = Named<QLabel>(GroupBox1, "lblCzas");
  edCzas = Named<QTimeEdit>(GroupBox1, "edCzas");
  edCzas->setDisplayFormat(QStringLiteral("HH:mm"));
  edCzas->setTime(QTime(14, 0));
  lblTolerancja = Named<QLabel>(GroupBox1, "lblTolerancja");
  edTolerancja = Named<QSpinBox>(GroupBox1, "edTolerancja");
  edTolerancja->setRange(1, 9999);
  edTolerancja->setValue(1);
  lblMin = Named<QLabel>(GroupBox1, "lblMin");
  lblOsoba = Named<QLabel>(GroupBox1, "lblOsoba");
  cmbWartownicy = Named<QComboBox>(GroupBox1, "cmbWartownicy");
  btOK = Named<QPushButton>(this, "btOK");
  btOK->setDefault(true);
  btANULUJ = Named<QPushButton>(this, "btANULUJ");

  auto* grid = new QGridLayout(GroupBox1);
  grid->addWidget(lblNrPunktu, 0, 0);
  grid->addWidget(edNrPunktu, 0, 1);
  grid->addWidget(Label5, 0, 1);
  grid->addWidget(lblNazwaPunktu, 1, 0);
  grid->addWidget(edNazwaPunktu, 1, 1, 1, 2);
  grid->addWidget(chkAktywny, 2, 1);
  grid->addWidget(lblDzienTygodnia, 3, 0);
  grid->addWidget(edDzienTygodnia, 3, 1, 1, 2);
  grid->addWidget(lblDzienMiesiaca, 4, 0);
  grid->addWidget(edDzienMiesiaca, 4, 1, 1, 2);
  grid->addWidget(lblCzas, 5, 0);
  grid->addWidget(edCzas, 5, 1);
  grid->addWidget(lblTolerancja, 6, 0);
  grid->addWidget(edTolerancja, 6, 1);
  grid->addWidget(lblMin, 6, 2);
  grid->addWidget(lblOsoba, 7, 0);
  grid->addWidget(cmbWartownicy, 7, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btOK);
  buttons->addWidget(btANULUJ);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addLayout(buttons);

  Retranslate();
  edDzienTygodnia->setCurrentIndex(0);
  edDzienMiesiaca->setCurrentIndex(0);
  schedules::ui::CoupleDayLists(edDzienTygodnia, edDzienMiesiaca);
  connect(edNrPunktu, &QSpinBox::textChanged, this, &TformHarmGodzinowyPkt::edNumerPunktuChange);
  connect(btOK, &QPushButton::clicked, this, &TformHarmGodzinowyPkt::btOKClick);
  connect(btANULUJ, &QPushButton::clicked, this, &TformHarmGodzinowyPkt::btANULUJClick);
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged,
          this, &TformHarmGodzinowyPkt::Retranslate);
}

void TformHarmGodzinowyPkt::Retranslate() {
  platform::ui::ApplyWindowTexts(this, Texts());
  schedules::ui::FillDayLists(edDzienTygodnia, edDzienMiesiaca, Texts());
  if (cmbWartownicy->count() > 0) cmbWartownicy->setItemText(0, Texts().Text("IDS_22"));
  if (loanMode_) {
    const auto& main = platform::lang::Table::Get(core::kMainWindowTable);
    setWindowTitle(main.Text("IDS_5015"));
    if (AllPoints()) edNazwaPunktu->setText(main.Text("IDS_5016"));
  }
}

int TformHarmGodzinowyPkt::GetDayCode() const {
  return schedules::DayCodeOfLists(schedules::ui::ItemsOf(edDzienTygodnia, edDzienMiesiaca));
}

void TformHarmGodzinowyPkt::SetDayCode(int dayCode) {
  schedules::ui::ShowDayCode(edDzienTygodnia, edDzienMiesiaca, dayCode);
}

void TformHarmGodzinowyPkt::FillPersons() {
  cmbWartownicy->clear();
  cmbWartownicy->addItem(Texts().Text("IDS_22"), 0);
  for (const auto& person : schedules::GroupPersons(data::GetCurrentGroup()))
    cmbWartownicy->addItem(person.name, person.code);
  cmbWartownicy->setCurrentIndex(0);
}

void TformHarmGodzinowyPkt::SetLoanMode(int point) {
  loanMode_ = true;
  if (point < 0) {
    FAllPoints = point;
    edNrPunktu->hide();
    Label5->show();
  } else {
    edNrPunktu->setMinimum(0);
    edNrPunktu->setValue(point);
  }
  edNrPunktu->setEnabled(false);
  chkAktywny->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{lblTolerancja, edTolerancja, lblMin, lblOsoba,
                                                    cmbWartownicy})
    w->hide();
  Retranslate();
  adjustSize();
}

void TformHarmGodzinowyPkt::edNumerPunktuChange() {
  if (FAllPoints < 0) return;
  bool ok = false;
  int point = edNrPunktu->text().toInt(&ok);
  if (!ok) point = -1;
  edNazwaPunktu->setText(schedules::StoredPointName(data::GetCurrentGroup(), point));
}

void TformHarmGodzinowyPkt::btOKClick() {
  if (!loanMode_ && edNrPunktu->value() == 0) {
    core::ShowWarning(Texts().Text("IDS_25"), this);
    return;
  }
  if (!loanMode_ && edTolerancja->value() < 0) {
    core::ShowWarning(Texts().Text("IDS_26"), this);
    return;
  }
  accept();
}

void TformHarmGodzinowyPkt::btANULUJClick() { reject(); }

namespace schedules::ui {

bool EditHourlyEntry(QWidget* owner, HourlyEntryValues& values) {
  TformHarmGodzinowyPkt dialog(owner);
  if (data::ProgramCurrentGroup().GetMode() == data::kModeSeal) dialog.edNrPunktu->setMinimum(1);
  dialog.edNrPunktu->setValue(values.point);
  dialog.edNumerPunktuChange();
  dialog.chkAktywny->setChecked(values.active);
  dialog.edCzas->setTime(values.time);
  dialog.SetDayCode(values.day);
  dialog.edTolerancja->setValue(values.tolerance);
  dialog.FillPersons();
  const int person = dialog.cmbWartownicy->findData(values.person);
  if (person >= 0) dialog.cmbWartownicy->setCurrentIndex(person);
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return false;
  values.point = dialog.edNrPunktu->value();
  values.active = dialog.chkAktywny->isChecked();
  values.time = dialog.edCzas->time();
  values.day = dialog.GetDayCode();
  values.tolerance = dialog.edTolerancja->value();
  values.person = dialog.cmbWartownicy->currentData().toInt();
  return true;
}

bool EditLoanEntry(QWidget* owner, int point, int& day, QTime& time) {
  TformHarmGodzinowyPkt dialog(owner);
  dialog.SetLoanMode(point);
  dialog.edCzas->setTime(time);
  dialog.SetDayCode(day);
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return false;
  time = dialog.edCzas->time();
  day = dialog.GetDayCode();
  return true;
}

}  // namespace schedules::ui
