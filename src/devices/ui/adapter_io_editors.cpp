#include "devices/ui/adapter_io_editors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/db_tormic.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_placement.h"
#include "platform/ui/window_texts.h"

namespace {

constexpr const char* kInputsTable = "adapter_inputs_editor";
constexpr const char* kOutputsTable = "adapter_outputs_editor";

QString InputsText(const char* key) {
  return platform::lang::Table::Get(QLatin1String(kInputsTable)).Text(QLatin1String(key));
}
QString OutputsText(const char* key) {
  return platform::lang::Table::Get(QLatin1String(kOutputsTable)).Text(QLatin1String(key));
}

template <typename T>
T* Make(QWidget* parent, const QString& name) {
  auto* w = new T(parent);
  w->setObjectName(name);
  return w;
}

QString Numbered(const char* name, int n) { return QLatin1String(name) + QString::number(n); }

// A number field of the editors' time range with its design value.
QSpinBox* MakeTime(QWidget* parent, const QString& name, int minimum) {
  auto* s = Make<QSpinBox>(parent, name);
  s->setRange(minimum, devices::kMaxReactionTime);
  s->setValue(1);
  return s;
}

QComboBox* MakeList(QWidget* parent, const QString& name, const QStringList& items) {
  auto* c = Make<QComboBox>(parent, name);
  c->addItems(items);
  c->setCurrentIndex(0);
  return c;
}

QHBoxLayout* ButtonRow(QPushButton* ok, QPushButton* cancel) {
  ok->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

void CentreOnOwner(QWidget* window) {
  if (window->parentWidget()) platform::ui::CentreOn(window, window->parentWidget()->window());
}

}  // namespace

// --- inputs -------------------------------------------------------------------

TformKonfigWejVXA::TformKonfigWejVXA(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("formKonfigWejVXA"));
  auto* grid = new QGridLayout;
  grid->addWidget(Make<QLabel>(this, QStringLiteral("lbNrWejscia")), 0, 0);
  grid->addWidget(Make<QLabel>(this, QStringLiteral("lbTyp")), 0, 1);
  grid->addWidget(Make<QLabel>(this, QStringLiteral("lbCzas")), 0, 2, 1, 2);
  const QStringList types{InputsText("Typ.Item0"), InputsText("Typ.Item1"), InputsText("Typ.Item2")};
  const QStringList units{InputsText("Jedn.Item0"), InputsText("Jedn.Item1")};
  for (int i = 0; i < devices::kAdapterInputCount; ++i) {
    const int n = i + 1;
    auto* label = Make<QLabel>(this, Numbered("lbWejscie", n));
    label->setText(InputsText("Wejscie").arg(n));
    grid->addWidget(label, n, 0);
    grid->addWidget(edTyp[i] = MakeList(this, Numbered("edTyp", n), types), n, 1);
    grid->addWidget(edCzas[i] = MakeTime(this, Numbered("edCzas", n), 0), n, 2);
    grid->addWidget(edJedn[i] = MakeList(this, Numbered("edJedn", n), units), n, 3);
    connect(edTyp[i], &QComboBox::currentIndexChanged, this, &TformKonfigWejVXA::ApplyTypeRule);
  }
  btOK = Make<QPushButton>(this, QStringLiteral("btOK"));
  btANULUJ = Make<QPushButton>(this, QStringLiteral("btANULUJ"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(ButtonRow(btOK, btANULUJ));
  layout->setSizeConstraint(QLayout::SetFixedSize);
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(QLatin1String(kInputsTable)));
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);
  ApplyTypeRule();
}

devices::AdapterInputs TformKonfigWejVXA::Inputs() const {
  devices::AdapterInputs inputs;
  for (int i = 0; i < devices::kAdapterInputCount; ++i)
    inputs[i] = {edTyp[i]->currentIndex(), {edCzas[i]->value(), edJedn[i]->currentIndex() == 1}};
  return inputs;
}

void TformKonfigWejVXA::SetInputs(const devices::AdapterInputs& inputs) {
  for (int i = 0; i < devices::kAdapterInputCount; ++i) {
    edTyp[i]->setCurrentIndex(inputs[i].type);
    edCzas[i]->setValue(inputs[i].time.number);
    edJedn[i]->setCurrentIndex(inputs[i].time.minutes ? 1 : 0);
  }
  ApplyTypeRule();
}

void TformKonfigWejVXA::LoadInputs(const QString& text) {
  devices::AdapterInputs inputs = Inputs();
  devices::ApplyInputBytes(devices::AdapterBlockBytes(text), inputs);
  SetInputs(inputs);
}

QString TformKonfigWejVXA::BuildInputsText() const {
  return devices::AdapterBlockText(devices::InputBytes(Inputs()));
}

void TformKonfigWejVXA::ApplyTypeRule() {
  for (int i = 0; i < devices::kAdapterInputCount; ++i) {
    const bool enabled = devices::InputTimeEnabled(edTyp[i]->currentIndex());
    edCzas[i]->setEnabled(enabled);
    edJedn[i]->setEnabled(enabled);
  }
}

bool AdapterInputsEditor(QWidget* owner, QString& text) {
  TformKonfigWejVXA editor(owner);
  editor.LoadInputs(text);
  CentreOnOwner(&editor);
  if (platform::ui::ExecDialog(&editor) != QDialog::Accepted) return false;
  text = editor.BuildInputsText();
  return true;
}

// --- outputs ------------------------------------------------------------------

TformKonfigWyjVXA::TformKonfigWyjVXA(const TStringArray& array, QWidget* owner) : QDialog(owner), array_(array) {
  setObjectName(QStringLiteral("formKonfigWyjVXA"));
  page = Make<QTabWidget>(this, QStringLiteral("page"));
  for (int i = 0; i < devices::kAdapterOutputCount; ++i) {
    const int k = i + 1;
    auto* tab = Make<QWidget>(nullptr, Numbered("tsWy", k));
    auto* tabLayout = new QVBoxLayout(tab);
    tabLayout->addWidget(lbWczytywanie[i] = Make<QLabel>(tab, Numbered("lbWczytywanie", k)));
    lbWczytywanie[i]->setText(OutputsText("Wczytywanie"));
    tabLayout->addWidget(sb[i] = Make<QScrollArea>(tab, Numbered("sb", k)), 1);
    sb[i]->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    auto* typeLabel = Make<QLabel>(content, Numbered("lbTypWyjscia", k));
    typeLabel->setText(OutputsText("TypWyjscia"));
    grid->addWidget(typeLabel, 0, 0);
    grid->addWidget(edTyp[i] = MakeList(content, Numbered("edTyp", k), {QStringLiteral("NO"), QStringLiteral("NC")}),
                    0, 1);
    grid->setColumnStretch(4, 1);
    sb[i]->setWidget(content);
    page->addTab(tab, OutputsText("Wy").arg(k));
  }
  btOK = Make<QPushButton>(this, QStringLiteral("btOK"));
  btANULUJ = Make<QPushButton>(this, QStringLiteral("btANULUJ"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(page, 1);
  layout->addLayout(ButtonRow(btOK, btANULUJ));
  resize(640, 540);
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(QLatin1String(kOutputsTable)));
  connect(btOK, &QPushButton::clicked, this, &TformKonfigWyjVXA::btOKClick);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);
  connect(page, &QTabWidget::currentChanged, this, [this](int index) {
    if (index >= 0) FillPage(index + 1);
  });
}

void TformKonfigWyjVXA::FillPage(int k) {
  if (k < 1 || k > devices::kAdapterOutputCount || filled_[k - 1]) return;
  BuildOutputPage(k);
  LoadOutputPage(k);
  lbWczytywanie[k - 1]->hide();
  filled_[k - 1] = true;
}

void TformKonfigWyjVXA::BuildOutputPage(int k) {
  QScrollArea* box = sb[k - 1];
  box->hide();
  QWidget* content = box->widget();
  auto* grid = static_cast<QGridLayout*>(content->layout());
  const QStringList reactions{OutputsText("IDS_0"), OutputsText("IDS_2"), OutputsText("IDS_3"),
                              OutputsText("IDS_4"), OutputsText("IDS_7")};
  const QStringList units{OutputsText("IDS_8"), OutputsText("IDS_9")};
  std::vector<EventRow>& rows = rows_[k - 1];
  rows.reserve(devices::kOutputEventCount);
  for (int n = 1; n <= devices::kOutputEventCount; ++n) {
    EventRow row;
    row.label = new QLabel(QString::number(n) + u'-' + data::PointName(n), content);
    row.reaction = MakeList(content, QString(), reactions);
    row.time = MakeTime(content, QString(), 1);
    row.unit = MakeList(content, QString(), units);
    grid->addWidget(row.label, n, 0);
    grid->addWidget(row.reaction, n, 1);
    grid->addWidget(row.time, n, 2);
    grid->addWidget(row.unit, n, 3);
    rows.push_back(row);
    connect(row.reaction, &QComboBox::currentIndexChanged, this, [this, row] { ShowTime(row); });
  }
  box->show();
}

void TformKonfigWyjVXA::ShowTime(const EventRow& row) {
  const bool monostable = row.reaction->currentIndex() == devices::kMonostable;
  row.time->setVisible(monostable);
  row.unit->setVisible(monostable);
}

devices::AdapterOutput TformKonfigWyjVXA::Output(int k) const {
  devices::AdapterOutput output;
  output.type = edTyp[k - 1]->currentIndex();
  const std::vector<EventRow>& rows = rows_[k - 1];
  for (size_t n = 0; n < rows.size(); ++n)
    output.events[n] = {rows[n].reaction->currentIndex(),
                        {rows[n].time->value(), rows[n].unit->currentIndex() == 1}};
  return output;
}

void TformKonfigWyjVXA::LoadOutputPage(int k) {
  QString text;
  array_.GetItem(k, text);
  devices::AdapterOutput output = Output(k);
  devices::ApplyOutputBytes(devices::AdapterBlockBytes(text), output);
  edTyp[k - 1]->setCurrentIndex(output.type);
  const std::vector<EventRow>& rows = rows_[k - 1];
  for (size_t n = 0; n < rows.size(); ++n) {
    const devices::EventReaction& event = output.events[n];
    rows[n].reaction->setCurrentIndex(event.reaction);
    rows[n].time->setValue(event.time.number);
    rows[n].unit->setCurrentIndex(event.time.minutes ? 1 : 0);
    ShowTime(rows[n]);
  }
}

void TformKonfigWyjVXA::StoreOutputPage(int k) {
  array_.SetItem(k, devices::AdapterBlockText(devices::OutputBytes(Output(k))));
}

void TformKonfigWyjVXA::btOKClick() {
  for (int k = 1; k <= devices::kAdapterOutputCount; ++k)
    if (filled_[k - 1]) StoreOutputPage(k);
  accept();
}

bool AdapterOutputsEditor(QWidget* owner, TStringArray& array) {
  TformKonfigWyjVXA editor(array, owner);
  editor.FillPage(1);
  editor.page->setCurrentIndex(0);
  CentreOnOwner(&editor);
  if (platform::ui::ExecDialog(&editor) != QDialog::Accepted) return false;
  array = editor.Array();
  return true;
}
