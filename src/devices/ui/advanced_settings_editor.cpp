#include "devices/ui/advanced_settings_editor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/kinds.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"

namespace {

constexpr const char* kTable = "advanced_settings_editor";
constexpr int kCodeLength = 16;

QString Text(const char* key) { return platform::lang::Table::Get(kTable).Text(QLatin1String(key)); }

template <typename T>
T* Make(QWidget* parent, const char* name) {
  auto* w = new T(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

QSpinBox* MakeSpin(QWidget* parent, const char* name, int min, int max, int step = 1) {
  auto* s = Make<QSpinBox>(parent, name);
  s->setRange(min, max);
  s->setSingleStep(step);
  return s;
}

QWidget* AddPage(QTabWidget* tabs, const char* name) {
  auto* page = new QWidget;
  page->setObjectName(QLatin1String(name));
  tabs->addTab(page, QString());
  return page;
}

void AddNote(QVBoxLayout* layout, QWidget* page, const char* name) {
  layout->addStretch(1);
  layout->addWidget(Make<QLabel>(page, name));
}

}  // namespace

TformUstawieniaZaawansow::TformUstawieniaZaawansow(int groupMode, QWidget* owner)
    : QDialog(owner), mode_(groupMode) {
  setObjectName("formUstawieniaZaawansow");
  PageControl1 = Make<QTabWidget>(this, "PageControl1");

  QWidget* p = AddPage(PageControl1, "tsBuzer");
  auto* l = new QVBoxLayout(p);
  l->addWidget(Make<QLabel>(p, "lbSygnBuzer"));
  l->addWidget(cb1 = Make<QCheckBox>(p, "cb1"));
  l->addWidget(cb2 = Make<QCheckBox>(p, "cb2"));
  l->addWidget(cb3 = Make<QCheckBox>(p, "cb3"));
  cb3->setChecked(true);
  cb3->setEnabled(false);
  AddNote(l, p, "lbUwagaBuzer");

  p = AddPage(PageControl1, "tsWibrator");
  l = new QVBoxLayout(p);
  l->addWidget(Make<QLabel>(p, "lbSygnWibrator"));
  l->addWidget(cb2_1 = Make<QCheckBox>(p, "cb2_1"));
  l->addWidget(cb2_2 = Make<QCheckBox>(p, "cb2_2"));
  l->addWidget(cb2_3 = Make<QCheckBox>(p, "cb2_3"));
  AddNote(l, p, "lbUwagaWibrator");

  p = AddPage(PageControl1, "tsNrUrzadzenia");
  l = new QVBoxLayout(p);
  l->addWidget(Make<QLabel>(p, "lbNr"));
  l->addWidget(edNr = Make<QComboBox>(p, "edNr"));
  edNr->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  AddNote(l, p, "lbUwagaNr");

  p = AddPage(PageControl1, "tsTP");
  l = new QVBoxLayout(p);
  l->addWidget(cbTP = Make<QComboBox>(p, "cbTP"));
  AddNote(l, p, "lbUwagaTP");

  p = AddPage(PageControl1, "tsTO");
  l = new QVBoxLayout(p);
  l->addWidget(RadioButton1 = Make<QRadioButton>(p, "RadioButton1"));
  l->addWidget(RadioButton2 = Make<QRadioButton>(p, "RadioButton2"));
  l->addWidget(RadioButton3 = Make<QRadioButton>(p, "RadioButton3"));
  l->addWidget(RadioButton4 = Make<QRadioButton>(p, "RadioButton4"));
  auto* clockGroup = new QButtonGroup(this);
  clockGroup->addButton(RadioButton1);
  clockGroup->addButton(RadioButton2);
  auto* eventsGroup = new QButtonGroup(this);
  eventsGroup->addButton(RadioButton3);
  eventsGroup->addButton(RadioButton4);
  AddNote(l, p, "lbUwagaTO");

  p = AddPage(PageControl1, "tsTOR");
  l = new QVBoxLayout(p);
  l->addWidget(CheckBox1 = Make<QCheckBox>(p, "CheckBox1"));
  l->addWidget(CheckBox2 = Make<QCheckBox>(p, "CheckBox2"));
  l->addWidget(CheckBox3 = Make<QCheckBox>(p, "CheckBox3"));
  l->addWidget(CheckBox4 = Make<QCheckBox>(p, "CheckBox4"));
  l->addWidget(CheckBox5 = Make<QCheckBox>(p, "CheckBox5"));
  CheckBox5->setChecked(true);
  CheckBox5->setEnabled(false);
  AddNote(l, p, "lbUwagaTOR");

  p = AddPage(PageControl1, "tsCZASY");
  auto* f = new QFormLayout(p);
  f->addRow(Make<QLabel>(p, "lbCzasAlarmu"), SpinEdit2 = MakeSpin(p, "SpinEdit2", 1, 240));
  // Wider than the valid range: leaving the field brings a larger value back.
  f->addRow(Make<QLabel>(p, "lbCzasAutoryzacji"), SpinEdit1 = MakeSpin(p, "SpinEdit1", 1, 255));
  f->addRow(Make<QLabel>(p, "lbUwagaCZASY"));

  p = AddPage(PageControl1, "tsOszczBaterii");
  auto* g = new QGridLayout(p);
  g->addWidget(Make<QLabel>(p, "lbBezczynnosc"), 0, 0);
  g->addWidget(SpinEdit3 = MakeSpin(p, "SpinEdit3", 0, 2400, 10), 0, 1);
  g->addWidget(Make<QLabel>(p, "lbMinut"), 0, 2);
  g->addWidget(CheckBox6 = Make<QCheckBox>(p, "CheckBox6"), 1, 0, 1, 3);
  g->addWidget(lbOdczytCo = Make<QLabel>(p, "lbOdczytCo"), 2, 0);
  g->addWidget(SpinEdit4 = MakeSpin(p, "SpinEdit4", 1, 60), 2, 1);
  g->addWidget(lbSekund = Make<QLabel>(p, "lbSekund"), 2, 2);
  g->addWidget(Make<QLabel>(p, "lbUwagaBaterii"), 3, 0, 1, 3);

  p = AddPage(PageControl1, "tsObslPunkty");
  g = new QGridLayout(p);
  g->addWidget(Make<QLabel>(p, "lbStykowe"), 0, 0);
  g->addWidget(ComboBox1 = Make<QComboBox>(p, "ComboBox1"), 0, 1);
  g->addWidget(Make<QLabel>(p, "lbZblizeniowe"), 1, 0);
  g->addWidget(ComboBox2 = Make<QComboBox>(p, "ComboBox2"), 1, 1);
  g->addWidget(lbKod = Make<QLabel>(p, "lbKod"), 2, 0);
  g->addWidget(MaskEdit1 = Make<QLineEdit>(p, "MaskEdit1"), 2, 1);
  g->addWidget(lbPowtorz = Make<QLabel>(p, "lbPowtorz"), 3, 0);
  g->addWidget(MaskEdit2 = Make<QLineEdit>(p, "MaskEdit2"), 3, 1);
  g->addWidget(lbUwaga1 = Make<QLabel>(p, "lbUwaga1"), 4, 0, 1, 2);
  g->addWidget(lbUwaga2 = Make<QLabel>(p, "lbUwaga2"), 5, 0, 1, 2);
  g->addWidget(lbUwaga3 = Make<QLabel>(p, "lbUwaga3"), 6, 0, 1, 2);
  for (QLineEdit* e : {MaskEdit1, MaskEdit2}) {
    e->setMaxLength(kCodeLength);
    e->setEchoMode(QLineEdit::Password);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^A-Za-z]*")), e));
  }

  p = AddPage(PageControl1, "tsBuzerPlomb");
  l = new QVBoxLayout(p);
  l->addWidget(Make<QLabel>(p, "lbSygnPlomba"));
  l->addWidget(CheckBox7 = Make<QCheckBox>(p, "CheckBox7"));
  l->addWidget(CheckBox8 = Make<QCheckBox>(p, "CheckBox8"));
  l->addWidget(CheckBox9 = Make<QCheckBox>(p, "CheckBox9"));
  l->addWidget(CheckBox10 = Make<QCheckBox>(p, "CheckBox10"));
  AddNote(l, p, "lbUwagaBuzerPlomb");

  p = AddPage(PageControl1, "tsBlokPlomb");
  g = new QGridLayout(p);
  g->addWidget(CheckBox11 = Make<QCheckBox>(p, "CheckBox11"), 0, 0, 1, 2);
  g->addWidget(Make<QLabel>(p, "lbZamkniecie"), 1, 0, 1, 2);
  g->addWidget(CheckBox12 = Make<QCheckBox>(p, "CheckBox12"), 2, 0, 1, 2);
  g->addWidget(Make<QLabel>(p, "lbGodziny"), 3, 0);
  g->addWidget(SpinEdit5 = MakeSpin(p, "SpinEdit5", 0, 24), 3, 1);
  g->addWidget(Make<QLabel>(p, "lbMinuty"), 4, 0);
  g->addWidget(SpinEdit6 = MakeSpin(p, "SpinEdit6", 0, 50, 10), 4, 1);

  btOK = Make<QPushButton>(this, "btOK");
  btANULUJ = Make<QPushButton>(this, "btANULUJ");
  btOK->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btOK);
  buttons->addWidget(btANULUJ);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addLayout(buttons);

  Retranslate();

  const bool seal = devices::IsSealMode(mode_);
  const bool numberPage = mode_ == data::kModeAdapter || mode_ == data::kModeCollector;
  for (int i : {kBuzer, kWibrator, kOszczBaterii, kObslPunkty}) PageControl1->setTabVisible(i, !seal);
  PageControl1->setTabVisible(kNrUrzadzenia, !seal && numberPage);
  for (int i : {kTP, kTO, kTOR, kCZASY, kBuzerPlomb, kBlokPlomb}) PageControl1->setTabVisible(i, seal);

  connect(btOK, &QPushButton::clicked, this, &TformUstawieniaZaawansow::btOKClick);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);
  connect(CheckBox11, &QCheckBox::clicked, this, &TformUstawieniaZaawansow::CheckBox11Click);
  connect(CheckBox12, &QCheckBox::clicked, this, &TformUstawieniaZaawansow::CheckBox12Click);
  connect(CheckBox6, &QCheckBox::clicked, this, &TformUstawieniaZaawansow::CheckBox6Click);
  for (QSpinBox* s : {SpinEdit3, SpinEdit5, SpinEdit6}) {
    connect(s, &QSpinBox::editingFinished, this, &TformUstawieniaZaawansow::SpinEdit3Exit);
    connect(s, &QSpinBox::valueChanged, this, [this] { changedSinceTab_ = true; });
  }
  connect(SpinEdit1, &QSpinBox::editingFinished, this, &TformUstawieniaZaawansow::SpinEdit1Exit);
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { changedSinceTab_ = false; });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TformUstawieniaZaawansow::PointsChanged);
  connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TformUstawieniaZaawansow::PointsChanged);
}

void TformUstawieniaZaawansow::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
  const char* const tabs[] = {"tsBuzer", "tsWibrator", "tsNrUrzadzenia", "tsTP",         "tsTO",      "tsTOR",
                              "tsCZASY", "tsOszczBaterii", "tsObslPunkty", "tsBuzerPlomb", "tsBlokPlomb"};
  for (int i = 0; i < PageControl1->count(); ++i)
    PageControl1->setTabText(i, Text((QByteArray(tabs[i]) + ".Caption").constData()));
  auto fill = [](QComboBox* box, std::initializer_list<const char*> keys) {
    const int index = box->currentIndex();
    box->clear();
    for (const char* k : keys) box->addItem(Text(k));
    box->setCurrentIndex(index < 0 ? 0 : index);
  };
  const QSignalBlocker b1(ComboBox1), b2(ComboBox2);
  fill(ComboBox1, {"Punkty.Item0", "Punkty.Item1", "Punkty.Item2", "Punkty.Item3"});
  fill(ComboBox2, {"Punkty.Item0", "Punkty.Item1", "Punkty.Item2", "Punkty.Item3"});
  fill(cbTP, {"cbTP.Item0", "cbTP.Item1", "cbTP.Item2"});
}

bool TformUstawieniaZaawansow::PointsTabShown() const { return PageControl1->isTabVisible(kObslPunkty); }

void TformUstawieniaZaawansow::SetValues(const devices::AdvancedSettings& v) {
  edNr->setCurrentIndex(v.deviceNumber);
  cb1->setChecked(v.buzzerPoints);
  cb2->setChecked(v.buzzerHours);
  cb3->setChecked(true);
  cb2_1->setChecked(v.vibratorPoints);
  cb2_2->setChecked(v.vibratorHours);
  cb2_3->setChecked(v.vibratorSystem);
  SpinEdit3->setValue(v.idleMinutes);
  CheckBox6->setChecked(v.batterySaving);
  SpinEdit4->setMinimum(v.batterySaving ? 1 : 0);
  SpinEdit4->setValue(v.savingSeconds);
  for (QWidget* w : {static_cast<QWidget*>(lbOdczytCo), static_cast<QWidget*>(SpinEdit4),
                     static_cast<QWidget*>(lbSekund)})
    w->setEnabled(v.batterySaving);
  ComboBox1->setCurrentIndex(v.contactPoints);
  ComboBox2->setCurrentIndex(v.proximityPoints);
  CheckBox7->setChecked(v.authTimeSignal);
  CheckBox8->setChecked(v.alarmSignal);
  CheckBox9->setChecked(v.pointSignal);
  CheckBox10->setChecked(v.systemSignal);
  cbTP->setCurrentIndex(v.operatingMode);
  RadioButton2->setChecked(v.clockAlways);
  RadioButton1->setChecked(!v.clockAlways);
  RadioButton4->setChecked(v.eventsAfterAuthorisation);
  RadioButton3->setChecked(!v.eventsAfterAuthorisation);
  QCheckBox* pc[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4};
  for (int i = 0; i < 4; ++i) pc[i]->setChecked(v.readAsPc[i]);
  CheckBox5->setChecked(true);
  SpinEdit2->setValue(v.alarmSeconds);
  SpinEdit1->setValue(v.authorisationSeconds);
  CheckBox11->setChecked(v.blocking);
  CheckBox12->setChecked(v.blockingLimit);
  CheckBox12->setEnabled(v.blocking);
  SpinEdit5->setValue(v.limitHours);
  SpinEdit6->setValue(v.limitMinutes);
  SpinEdit5->setEnabled(v.blockingLimit);
  SpinEdit6->setEnabled(v.blockingLimit);
  PointsChanged();
}

devices::AdvancedSettings TformUstawieniaZaawansow::Values() const {
  devices::AdvancedSettings v;
  v.deviceNumber = edNr->currentIndex();
  v.buzzerPoints = cb1->isChecked();
  v.buzzerHours = cb2->isChecked();
  v.buzzerSystem = cb3->isChecked();
  v.vibratorPoints = cb2_1->isChecked();
  v.vibratorHours = cb2_2->isChecked();
  v.vibratorSystem = cb2_3->isChecked();
  v.idleMinutes = SpinEdit3->value();
  v.batterySaving = CheckBox6->isChecked();
  v.savingSeconds = SpinEdit4->value();
  v.contactPoints = ComboBox1->currentIndex();
  v.proximityPoints = ComboBox2->currentIndex();
  v.authTimeSignal = CheckBox7->isChecked();
  v.alarmSignal = CheckBox8->isChecked();
  v.pointSignal = CheckBox9->isChecked();
  v.systemSignal = CheckBox10->isChecked();
  v.operatingMode = cbTP->currentIndex();
  v.clockAlways = RadioButton2->isChecked();
  v.eventsAfterAuthorisation = RadioButton4->isChecked();
  const QCheckBox* pc[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4};
  for (int i = 0; i < 4; ++i) v.readAsPc[i] = pc[i]->isChecked();
  v.alarmSeconds = SpinEdit2->value();
  v.authorisationSeconds = SpinEdit1->value();
  v.blocking = CheckBox11->isChecked();
  v.blockingLimit = CheckBox12->isChecked();
  v.limitHours = SpinEdit5->value();
  v.limitMinutes = SpinEdit6->value();
  return v;
}

void TformUstawieniaZaawansow::Load(const QString& settingsText) {
  const devices::TAdvancedBlock block = devices::AdvancedBlockOfText(settingsText);
  SetValues(devices::DecodeAdvancedSettings(block, mode_, settingsText.isEmpty()));
  PageControl1->setCurrentIndex(devices::IsSealMode(mode_) ? kTP : kBuzer);
  changedSinceTab_ = true;
}

int TformUstawieniaZaawansow::LoadAndShow(const QString& settingsText) {
  Load(settingsText);
  return platform::ui::ExecDialog(this);
}

QString TformUstawieniaZaawansow::BuildSettingsText() const {
  return devices::AdvancedBlockText(devices::EncodeAdvancedSettings(Values(), mode_));
}

void TformUstawieniaZaawansow::ShowError(const QString& text) {
  platform::ui::ShowMessage(this, windowTitle(), text, platform::ui::Icon::Error, platform::ui::Buttons::Ok);
}

void TformUstawieniaZaawansow::PointsChanged() {
  auto variable = [](const QComboBox* b) {
    return b->currentIndex() == devices::kPointsVariableCode || b->currentIndex() == devices::kPointsEither;
  };
  const bool code = variable(ComboBox1) || variable(ComboBox2);
  for (QWidget* w : {static_cast<QWidget*>(lbKod), static_cast<QWidget*>(MaskEdit1),
                     static_cast<QWidget*>(lbPowtorz), static_cast<QWidget*>(MaskEdit2)})
    w->setEnabled(code);
}

void TformUstawieniaZaawansow::CheckBox11Click() {
  CheckBox12->setChecked(false);
  CheckBox12->setEnabled(CheckBox11->isChecked());
  SpinEdit5->setEnabled(false);
  SpinEdit6->setEnabled(false);
}

void TformUstawieniaZaawansow::CheckBox12Click() {
  SpinEdit5->setEnabled(CheckBox12->isChecked());
  SpinEdit6->setEnabled(CheckBox12->isChecked());
}

void TformUstawieniaZaawansow::CheckBox6Click() {
  const bool on = CheckBox6->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(lbOdczytCo), static_cast<QWidget*>(SpinEdit4),
                     static_cast<QWidget*>(lbSekund)})
    w->setEnabled(on);
  if (changedSinceTab_) return;
  if (on) {
    SpinEdit4->setMinimum(1);
    SpinEdit4->setValue(5);
    SpinEdit3->setValue(10);
  } else {
    SpinEdit4->setMinimum(0);
    SpinEdit4->setValue(0);
  }
}

void TformUstawieniaZaawansow::SpinEdit3Exit() { SpinEdit3->setValue(SpinEdit3->value() / 10 * 10); }

void TformUstawieniaZaawansow::SpinEdit1Exit() {
  if (SpinEdit1->value() <= 60) return;
  SpinEdit1->setValue(60);
  ShowError(QStringLiteral("Nieprawidlowy czas autoryzacji"));
}

void TformUstawieniaZaawansow::btOKClick() {
  const bool points = PointsTabShown();
  if (MaskEdit1->isEnabled() && points && MaskEdit1->text().size() < kCodeLength) {
    PageControl1->setCurrentIndex(kObslPunkty);
    MaskEdit1->setFocus();
    platform::ui::ShowMessage(this, windowTitle(), QStringLiteral("Za krótki kod!"), platform::ui::Icon::None,
                              platform::ui::Buttons::Ok);
    return;
  }
  if (MaskEdit1->text() != MaskEdit2->text()) {
    PageControl1->setCurrentIndex(kObslPunkty);
    ShowError(QStringLiteral("Różne kody!"));
    return;
  }
  if (ComboBox1->currentIndex() == devices::kPointsNotRead && ComboBox2->currentIndex() == devices::kPointsNotRead) {
    PageControl1->setCurrentIndex(kObslPunkty);
    ShowError(QStringLiteral("Punkty stykowe i Punkty zbliżeniowe \nnie mogą być ustawione jednocześnie jako: "
                             "\"Nieodczytujące\""));
    return;
  }
  accept();
}

bool EditAdvancedSettings(QWidget* owner, int groupMode, QString& settingsText, QString& codeText) {
  TformUstawieniaZaawansow editor(groupMode, owner);
  editor.MaskEdit1->setText(codeText);
  editor.MaskEdit2->setText(codeText);
  if (editor.LoadAndShow(settingsText) != QDialog::Accepted) return false;
  settingsText = editor.BuildSettingsText();
  codeText = editor.PointsTabShown() ? editor.MaskEdit1->text() : QString();
  return true;
}
