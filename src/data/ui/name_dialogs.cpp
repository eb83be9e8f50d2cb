#include "data/ui/name_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"

namespace {

constexpr const char* kNameTable = "point_name_dialog";
constexpr const char* kNumberTable = "number_dialog";
constexpr int kNameLength = 20;
constexpr int kLoanTimeLimit = 7000007;
constexpr int kSpanLimit = 255;
constexpr qint64 kMinutesPerHour = 60;
constexpr qint64 kMinutesPerDay = 1440;

QString Tr(const char* table, const char* key) {
  return platform::lang::Table::Get(table).Text(QString::fromLatin1(key));
}

void FillUnits(QComboBox* units, const char* table) {
  const int index = units->currentIndex();
  units->clear();
  units->addItem(Tr(table, "IDS_0"));
  units->addItem(Tr(table, "IDS_1"));
  units->setCurrentIndex(index < 0 ? 0 : index);
}

QPushButton* Button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

QHBoxLayout* ButtonRow(QPushButton* ok, QPushButton* cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

QLineEdit* NumberEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), e));
  return e;
}

int NumberOf(const QLineEdit* edit) {
  bool ok = false;
  const qint64 v = edit->text().toLongLong(&ok);
  if (!ok) return 0;
  return static_cast<int>(std::min<qint64>(v, std::numeric_limits<int>::max()));
}

}  // namespace

int SpanMinutes(int value, bool days) {
  const qint64 minutes = static_cast<qint64>(value) * (days ? kMinutesPerDay : kMinutesPerHour);
  return static_cast<int>(std::clamp<qint64>(minutes, 0, std::numeric_limits<int>::max()));
}

void SpanOfMinutes(int minutes, int* value, bool* days) {
  const int hours = minutes / 60;
  *days = hours > 0 && hours % 24 == 0;
  *value = *days ? hours / 24 : hours;
}

// --- TformEDYTUJ ---------------------------------------------------------------

TformEDYTUJ::TformEDYTUJ(QWidget* owner) : QDialog(owner) {
  setObjectName("formEDYTUJ");
  setProperty(platform::ui::kOwnTextTableProperty, true);
  Label2 = new QLabel(this);
  Label2->setObjectName("Label2");
  edNAZWA = new QLineEdit(this);
  edNAZWA->setObjectName("edNAZWA");
  edNAZWA->setMaxLength(kNameLength);
  lblWyp = new QLabel(this);
  lblWyp->setObjectName("lblWyp");
  edWyp = new QSpinBox(this);
  edWyp->setObjectName("edWyp");
  edWyp->setRange(0, kLoanTimeLimit);
  cmbWyp = new QComboBox(this);
  cmbWyp->setObjectName("cmbWyp");
  btOK = Button(this, "btOK");
  btOK->setDefault(true);
  btANULUJ = Button(this, "btANULUJ");
  auto* grid = new QGridLayout;
  grid->addWidget(Label2, 0, 0);
  grid->addWidget(edNAZWA, 0, 1, 1, 2);
  grid->addWidget(lblWyp, 1, 0);
  grid->addWidget(edWyp, 1, 1);
  grid->addWidget(cmbWyp, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(ButtonRow(btOK, btANULUJ));
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);
  connect(edNAZWA, &QLineEdit::returnPressed, this, &QDialog::accept);
  ShowLoanTime(false);
  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformEDYTUJ::Retranslate);
}

void TformEDYTUJ::ShowLoanTime(bool show) {
  // Hidden, the row takes no room: the dialog shows the name and the buttons.
  lblWyp->setVisible(show);
  edWyp->setVisible(show);
  cmbWyp->setVisible(show);
}

void TformEDYTUJ::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kNameTable));
  FillUnits(cmbWyp, kNameTable);
}

void TformEDYTUJ::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  edNAZWA->setFocus();
  edNAZWA->selectAll();
}

// --- TformNrObchodu ---------------------------------------------------------------

TformNrObchodu::TformNrObchodu(QWidget* owner) : QDialog(owner) {
  setObjectName("formNrObchodu");
  setProperty(platform::ui::kOwnTextTableProperty, true);
  labOpis = new QLabel(this);
  labOpis->setObjectName("labOpis");
  edNrObchodu = NumberEdit(this, "edNrObchodu");
  panel = new QWidget(this);
  panel->setObjectName("panel");
  edVal = NumberEdit(panel, "edVal");
  cmbJedn = new QComboBox(panel);
  cmbJedn->setObjectName("cmbJedn");
  auto* panelLayout = new QHBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(edVal);
  panelLayout->addWidget(cmbJedn);
  panel->hide();
  btOK = Button(this, "btOK");
  btOK->setDefault(true);
  btANULUJ = Button(this, "btANULUJ");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(labOpis);
  layout->addWidget(edNrObchodu);
  layout->addWidget(panel);
  layout->addLayout(ButtonRow(btOK, btANULUJ));
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(btOK, &QPushButton::clicked, this, &TformNrObchodu::accept);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);
  connect(edNrObchodu, &QLineEdit::textChanged, this, [this] { ClampAbove(edNrObchodu, upper_); });
  connect(edVal, &QLineEdit::textChanged, this, [this] { ClampAbove(edVal, kSpanLimit); });
  SetNumber(0, 0, kSpanLimit);
  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformNrObchodu::Retranslate);
}

void TformNrObchodu::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kNumberTable));
  FillUnits(cmbJedn, kNumberTable);
}

void TformNrObchodu::SetNumber(int value, int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  edNrObchodu->setText(QString::number(std::clamp(value, lower, upper)));
  edNrObchodu->show();
  panel->hide();
}

void TformNrObchodu::SetTimeSpan(int minutes) {
  int value = 0;
  bool days = false;
  SpanOfMinutes(minutes, &value, &days);
  lower_ = 0;
  upper_ = kSpanLimit;
  edVal->setText(QString::number(std::min(value, kSpanLimit)));
  cmbJedn->setCurrentIndex(days ? 1 : 0);
  edNrObchodu->hide();
  panel->show();
}

void TformNrObchodu::ClampAbove(QLineEdit* edit, int upper) {
  if (!edit->text().isEmpty() && NumberOf(edit) > upper) edit->setText(QString::number(upper));
}

int TformNrObchodu::Number() const { return std::clamp(NumberOf(edNrObchodu), lower_, upper_); }

int TformNrObchodu::Minutes() const {
  return SpanMinutes(std::min(NumberOf(edVal), kSpanLimit), cmbJedn->currentIndex() == 1);
}

void TformNrObchodu::accept() {
  if (edNrObchodu->isVisibleTo(this)) edNrObchodu->setText(QString::number(Number()));
  QDialog::accept();
}

// --- The calls ---------------------------------------------------------------------

bool AskPointName(QWidget* owner, QString& name) {
  TformEDYTUJ dialog(owner);
  dialog.edNAZWA->setText(name);
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return false;
  name = dialog.edNAZWA->text();
  return true;
}

bool AskPointNameAndLoanTime(QWidget* owner, QString& name, int& minutes) {
  TformEDYTUJ dialog(owner);
  dialog.ShowLoanTime(true);
  dialog.edNAZWA->setText(name);
  int value = 0;
  bool days = false;
  SpanOfMinutes(minutes, &value, &days);
  dialog.edWyp->setValue(value);
  dialog.cmbWyp->setCurrentIndex(days ? 1 : 0);
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return false;
  name = dialog.edNAZWA->text();
  minutes = SpanMinutes(dialog.edWyp->value(), dialog.cmbWyp->currentIndex() == 1);
  return true;
}

bool AskNumber(QWidget* owner, int& value, const QString& prompt, int lower, int upper) {
  TformNrObchodu dialog(owner);
  if (!prompt.isEmpty()) dialog.labOpis->setText(prompt);
  dialog.SetNumber(value, lower, upper);
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return false;
  value = dialog.Number();
  return true;
}

bool AskTimeSpan(QWidget* owner, int& minutes, const QString& prompt, int initialMinutes) {
  TformNrObchodu dialog(owner);
  if (!prompt.isEmpty()) dialog.labOpis->setText(prompt);
  dialog.SetTimeSpan(initialMinutes);
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return false;
  minutes = dialog.Minutes();
  return true;
}
