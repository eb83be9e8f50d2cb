#include "schedules/ui/hourly_change_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "data/current_group.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "schedules/hourly_days.h"
#include "schedules/hourly_schedules.h"
#include "schedules/ui/hourly_day_lists.h"

namespace {

constexpr const char* kHeaderTable = "hourly_header_dialog";
constexpr const char* kTimeTable = "hourly_time_change_dialog";
constexpr const char* kDayTable = "hourly_day_change_dialog";
constexpr const char* kPersonTable = "hourly_person_change_dialog";

template <typename T>
T* Named(QWidget* parent, const char* name) {
  auto* w = new T(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

// The buttons row under a dialog's fields; OK confirms unless handled
// otherwise, Cancel cancels.
void AddButtons(QDialog* dialog, QLayout* fields, QPushButton*& ok, QPushButton*& cancel,
                bool okAccepts = true) {
  ok = Named<QPushButton>(dialog, "btOK");
  ok->setDefault(true);
  cancel = Named<QPushButton>(dialog, "btANULUJ");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(dialog);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  if (okAccepts) QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

template <typename Dialog>
void FollowLanguage(Dialog* dialog) {
  dialog->Retranslate();
  QObject::connect(&platform::lang::Dispatcher::Instance(),
                   &platform::lang::Dispatcher::LanguageChanged, dialog, &Dialog::Retranslate);
}

}  // namespace

// --- Schedule name and number ---------------------------------------------------------

TformHarmGodzEdycja::TformHarmGodzEdycja(QWidget* owner) : QDialog(owner) {
  setObjectName("formHarmGodzEdycja");
  lblNazwa = Named<QLabel>(this, "lblNazwa");
  edNazwa = Named<QLineEdit>(this, "edNazwa");
  edNazwa->setMaxLength(100);
  lblNumer = Named<QLabel>(this, "lblNumer");
  edNumer = Named<QSpinBox>(this, "edNumer");
  edNumer->setRange(1, 10000);
  edNumer->setValue(1);
  auto* grid = new QGridLayout;
  grid->addWidget(lblNazwa, 0, 0);
  grid->addWidget(edNazwa, 0, 1);
  grid->addWidget(lblNumer, 1, 0);
  grid->addWidget(edNumer, 1, 1);
  AddButtons(this, grid, btOK, btANULUJ, false);
  connect(btOK, &QPushButton::clicked, this, &TformHarmGodzEdycja::btOKClick);
  FollowLanguage(this);
}

void TformHarmGodzEdycja::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kHeaderTable));
}

void TformHarmGodzEdycja::btOKClick() {
  const auto& texts = platform::lang::Table::Get(kHeaderTable);
  if (edNazwa->text().trimmed().isEmpty()) {
    core::ShowWarning(texts.Text("IDS_4"), this);
    return;
  }
  if (edNumer->value() < 0) {
    core::ShowWarning(texts.Text("IDS_6"), this);
    return;
  }
  accept();
}

// --- Reading time ---------------------------------------------------------------------------

TformZmienCzasOdczytu::TformZmienCzasOdczytu(QWidget* owner) : QDialog(owner) {
  setObjectName("formZmienCzasOdczytu");
  rbValue = Named<QRadioButton>(this, "rbValue");
  rbValue->setChecked(true);
  edCzas = Named<QTimeEdit>(this, "edCzas");
  edCzas->setDisplayFormat(QStringLiteral("HH:mm"));
  edCzas->setTime(QTime(0, 0));
  rbOffset = Named<QRadioButton>(this, "rbOffset");
  edVal = Named<QSpinBox>(this, "edVal");
  edVal->setRange(schedules::kMinOffsetMinutes, schedules::kMaxOffsetMinutes);
  edVal->setValue(60);
  lblMinut = Named<QLabel>(this, "lblMinut");
  auto* grid = new QGridLayout;
  grid->addWidget(rbValue, 0, 0);
  grid->addWidget(edCzas, 0, 1);
  grid->addWidget(rbOffset, 1, 0);
  grid->addWidget(edVal, 1, 1);
  grid->addWidget(lblMinut, 1, 2);
  AddButtons(this, grid, btOK, btANULUJ);
  connect(rbValue, &QRadioButton::clicked, this, &TformZmienCzasOdczytu::edCzasChange);
  connect(rbOffset, &QRadioButton::clicked, this, &TformZmienCzasOdczytu::edCzasChange);
  connect(edCzas, &QTimeEdit::timeChanged, this, &TformZmienCzasOdczytu::edCzasChange);
  edCzasChange();
  FollowLanguage(this);
}

void TformZmienCzasOdczytu::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTimeTable));
}

void TformZmienCzasOdczytu::edCzasChange() {
  edCzas->setEnabled(rbValue->isChecked());
  edVal->setEnabled(rbOffset->isChecked());
}

// --- Reading day ------------------------------------------------------------------------------

TformZmienDzienOdczytu::TformZmienDzienOdczytu(QWidget* owner) : QDialog(owner) {
  setObjectName("formZmienDzienOdczytu");
  lblDzienTygodnia = Named<QLabel>(this, "lblDzienTygodnia");
  edDzienTygodnia = Named<QComboBox>(this, "edDzienTygodnia");
  lblDzienMiesiaca = Named<QLabel>(this, "lblDzienMiesiaca");
  edDzienMiesiaca = Named<QComboBox>(this, "edDzienMiesiaca");
  auto* grid = new QGridLayout;
  grid->addWidget(lblDzienTygodnia, 0, 0);
  grid->addWidget(edDzienTygodnia, 0, 1);
  grid->addWidget(lblDzienMiesiaca, 1, 0);
  grid->addWidget(edDzienMiesiaca, 1, 1);
  AddButtons(this, grid, btOK, btANULUJ);
  FollowLanguage(this);
  edDzienTygodnia->setCurrentIndex(0);
  edDzienMiesiaca->setCurrentIndex(0);
  schedules::ui::CoupleDayLists(edDzienTygodnia, edDzienMiesiaca);
}

void TformZmienDzienOdczytu::Retranslate() {
  const auto& texts = platform::lang::Table::Get(kDayTable);
  platform::ui::ApplyWindowTexts(this, texts);
  schedules::ui::FillDayLists(edDzienTygodnia, edDzienMiesiaca, texts);
}

int TformZmienDzienOdczytu::GetDayCode() const {
  return schedules::DayCodeOfLists(schedules::ui::ItemsOf(edDzienTygodnia, edDzienMiesiaca));
}

// --- Person ---------------------------------------------------------------------------------------

TformZmienOsobe::TformZmienOsobe(QWidget* owner) : QDialog(owner) {
  setObjectName("formZmienOsobe");
  lblOsoba = Named<QLabel>(this, "lblOsoba");
  cmbWartownicy = Named<QComboBox>(this, "cmbWartownicy");
  auto* grid = new QGridLayout;
  grid->addWidget(lblOsoba, 0, 0);
  grid->addWidget(cmbWartownicy, 0, 1);
  AddButtons(this, grid, btOK, btANULUJ);
  FollowLanguage(this);
}

void TformZmienOsobe::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kPersonTable));
}

void TformZmienOsobe::FillPersons() {
  cmbWartownicy->clear();
  cmbWartownicy->addItem(QStringLiteral("DOWOLNA"), 0);
  for (const auto& person : schedules::GroupPersons(data::GetCurrentGroup()))
    cmbWartownicy->addItem(person.name, person.code);
  cmbWartownicy->setCurrentIndex(0);
}

namespace schedules::ui {

bool EditHourlyScheduleHeader(QWidget* owner, QString& name, int& number) {
  TformHarmGodzEdycja dialog(owner);
  dialog.edNazwa->setText(name);
  dialog.edNumer->setValue(number);
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return false;
  name = dialog.edNazwa->text();
  number = dialog.edNumer->value();
  return true;
}

bool AskReadingTimeChange(QWidget* owner, QTime& newTime, int& minutes) {
  TformZmienCzasOdczytu dialog(owner);
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return false;
  if (dialog.rbValue->isChecked()) {
    newTime = dialog.edCzas->time();
    minutes = 0;
  } else {
    minutes = dialog.edVal->value();
  }
  return true;
}

bool AskReadingDayChange(QWidget* owner, int& dayCode) {
  TformZmienDzienOdczytu dialog(owner);
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return false;
  dayCode = dialog.GetDayCode();
  return true;
}

bool AskPersonChange(QWidget* owner, int& person) {
  TformZmienOsobe dialog(owner);
  dialog.FillPersons();
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return false;
  person = dialog.cmbWartownicy->currentData().toInt();
  return true;
}

}  // namespace schedules::ui
