#include "schedules/ui/condition_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "data/db_tormic.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/text/text_helpers.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_placement.h"
#include "platform/ui/window_texts.h"

namespace {

constexpr const char* kTable = "condition_editor";
constexpr int kWeekdays = 7;
constexpr int kUnitHours = 1;  // item of the unit lists

using schedules::ConditionValues;

QString TableText(const QString& key) { return platform::lang::Table::Get(kTable).Text(key); }

char TimeByte(const QSpinBox* number, const QComboBox* unit) {
  return static_cast<char>(schedules::TimeByte(number->value(), unit->currentIndex() == kUnitHours));
}
void ShowTimeByte(quint8 byte, QSpinBox* number, QComboBox* unit) {
  number->setValue(schedules::TimeByteNumber(byte));
  unit->setCurrentIndex(schedules::TimeByteHours(byte) ? kUnitHours : 0);
}

int MonthMoment(const QSpinBox* day, const QTimeEdit* time) {
  return (day->value() - 1) * 24 * 60 + time->time().hour() * 60 + time->time().minute();
}

}  // namespace

TformEdytujWarunek::TformEdytujWarunek(QWidget* owner, int conditionId, bool isNew, schedules::DayMode dayMode,
                                       devices::TWarunek& record, int group)
    : QDialog(owner), FConditionId(conditionId), FGroup(group), FRecord(record) {
  setObjectName("formEdytujWarunek");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const auto named = [](auto* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
  };
  const auto spin = [&named](QWidget* parent, const QString& name, int low, int high) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(low, high);
    return s;
  };
  const auto time = [&named](QWidget* parent, const char* name) {
    auto* t = named(new QTimeEdit(parent), name);
    t->setDisplayFormat(QStringLiteral("HH:mm"));
    t->setTime(QTime(0, 0));
    return t;
  };
  const auto list = [](QWidget* parent, const QString& name, int items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (int i = 0; i < items; ++i) c->addItem(QString());
    return c;
  };
  const auto label = [&named](QWidget* parent, const char* name) { return named(new QLabel(parent), name); };

  // Period.
  pgJednDni = named(new QTabWidget(this), "pgJednDni");
  tsMiesiac = named(new QWidget, "tsMiesiac");
  tsTydzien = named(new QWidget, "tsTydzien");
  edMiesDzienOd = spin(tsMiesiac, QStringLiteral("edMiesDzienOd"), 1, 31);
  edMiesCzasOd = time(tsMiesiac, "edMiesCzasOd");
  edMiesDzienDo = spin(tsMiesiac, QStringLiteral("edMiesDzienDo"), 1, 31);
  edMiesCzasDo = time(tsMiesiac, "edMiesCzasDo");
  edTydzDzienOd = list(tsTydzien, QStringLiteral("edTydzDzienOd"), kWeekdays);
  edTydzCzasOd = time(tsTydzien, "edTydzCzasOd");
  edTydzDzienDo = list(tsTydzien, QStringLiteral("edTydzDzienDo"), kWeekdays);
  edTydzCzasDo = time(tsTydzien, "edTydzCzasDo");
  const auto periodPage = [&label](QWidget* page, const char* prefix, QWidget* dayFrom, QWidget* timeFrom,
                                   QWidget* dayTo, QWidget* timeTo) {
    auto* g = new QGridLayout(page);
    g->addWidget(label(page, QByteArray("lbl").append(prefix).append("Od").constData()), 0, 0);
    g->addWidget(dayFrom, 0, 1);
    g->addWidget(timeFrom, 0, 2);
    g->addWidget(label(page, QByteArray("lbl").append(prefix).append("Do").constData()), 1, 0);
    g->addWidget(dayTo, 1, 1);
    g->addWidget(timeTo, 1, 2);
    g->setColumnStretch(1, 1);
  };
  periodPage(tsMiesiac, "Mies", edMiesDzienOd, edMiesCzasOd, edMiesDzienDo, edMiesCzasDo);
  periodPage(tsTydzien, "Tydz", edTydzDzienOd, edTydzCzasOd, edTydzDzienDo, edTydzCzasDo);
  pgJednDni->addTab(tsMiesiac, QString());
  pgJednDni->addTab(tsTydzien, QString());

  // Round type: the page index is the type.
  pageTypObch = named(new QTabWidget(this), "pageTypObch");
  auto* anyRound = named(new QWidget, "tsObchDowolny");
  auto* chosenRound = named(new QWidget, "tsObchWybrany");
  auto* randomRound = named(new QWidget, "tsObchLosowany");
  edWybrNr = spin(chosenRound, QStringLiteral("edWybrNr"), 1, 255);
  edWybrCzas = spin(chosenRound, QStringLiteral("edWybrCzas"), 1, 127);
  cmbWybrJedn = list(chosenRound, QStringLiteral("cmbWybrJedn"), 2);
  {
    auto* g = new QGridLayout(chosenRound);
    g->addWidget(label(chosenRound, "lblWybrNr"), 0, 0);
    g->addWidget(edWybrNr, 0, 1);
    g->addWidget(label(chosenRound, "lblWybrCzas"), 1, 0);
    g->addWidget(edWybrCzas, 1, 1);
    g->addWidget(cmbWybrJedn, 1, 2);
    g->setRowStretch(2, 1);
  }
  auto* scroll = named(new QScrollArea(randomRound), "sbLosowane");
  auto* rows = new QWidget;
  auto* rowGrid = new QGridLayout(rows);
  rowGrid->addWidget(label(rows, "lblLosNr"), 0, 1);
  rowGrid->addWidget(label(rows, "lblLosCzas"), 0, 2);
  for (int i = 0; i < kRandomRows; ++i) {
    const QString n = QString::number(i + 1);
    edLosNr[i] = spin(rows, QStringLiteral("edLosNr") + n, 0, 255);
    edLosCzas[i] = spin(rows, QStringLiteral("edLosCzas") + n, 0, 127);
    edLosCzas[i]->setValue(1);
    edLosJedn[i] = list(rows, QStringLiteral("edLosJedn") + n, 2);
    rowGrid->addWidget(new QLabel(n + QLatin1Char('.'), rows), i + 1, 0);
    rowGrid->addWidget(edLosNr[i], i + 1, 1);
    rowGrid->addWidget(edLosCzas[i], i + 1, 2);
    rowGrid->addWidget(edLosJedn[i], i + 1, 3);
    connect(edLosNr[i], &QSpinBox::valueChanged, this, &TformEdytujWarunek::ApplyRowRule);
  }
  scroll->setWidget(rows);
  scroll->setWidgetResizable(true);
  (new QVBoxLayout(randomRound))->addWidget(scroll);
  pageTypObch->addTab(anyRound, QString());
  pageTypObch->addTab(chosenRound, QString());
  pageTypObch->addTab(randomRound, QString());

  // Time type: the page index is the type.
  pgTypCzas = named(new QTabWidget(this), "pgTypCzas");
  auto* anyTime = named(new QWidget, "tsCzasNieistotny");
  auto* fixedTime = named(new QWidget, "tsCzasOkreslony");
  auto* randomTime = named(new QWidget, "tsCzasLosowany");
  edCzasCzas = spin(fixedTime, QStringLiteral("edCzasCzas"), 1, 127);
  edCzasJedn = list(fixedTime, QStringLiteral("edCzasJedn"), 2);
  {
    auto* g = new QGridLayout(fixedTime);
    g->addWidget(label(fixedTime, "lblCzasCzas"), 0, 0);
    g->addWidget(edCzasCzas, 0, 1);
    g->addWidget(edCzasJedn, 0, 2);
    g->setRowStretch(1, 1);
  }
  edCzasMin = spin(randomTime, QStringLiteral("edCzasMin"), 1, 127);
  edCzasLosMinJedn = list(randomTime, QStringLiteral("edCzasLosMinJedn"), 2);
  edCzasMax = spin(randomTime, QStringLiteral("edCzasMax"), 1, 127);
  edCzasLosMaxJedn = list(randomTime, QStringLiteral("edCzasLosMaxJedn"), 2);
  {
    auto* g = new QGridLayout(randomTime);
    g->addWidget(label(randomTime, "lblCzasMin"), 0, 0);
    g->addWidget(edCzasMin, 0, 1);
    g->addWidget(edCzasLosMinJedn, 0, 2);
    g->addWidget(label(randomTime, "lblCzasMax"), 1, 0);
    g->addWidget(edCzasMax, 1, 1);
    g->addWidget(edCzasLosMaxJedn, 1, 2);
    g->setRowStretch(2, 1);
  }
  // The minimum and the maximum are in one unit.
  connect(edCzasLosMinJedn, &QComboBox::currentIndexChanged, edCzasLosMaxJedn, &QComboBox::setCurrentIndex);
  connect(edCzasLosMaxJedn, &QComboBox::currentIndexChanged, edCzasLosMinJedn, &QComboBox::setCurrentIndex);
  pgTypCzas->addTab(anyTime, QString());
  pgTypCzas->addTab(fixedTime, QString());
  pgTypCzas->addTab(randomTime, QString());

  btOK = named(new QPushButton(this), "btOK");
  btOK->setDefault(true);
  btnCancel = named(new QPushButton(this), "btnCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btOK);
  buttons->addWidget(btnCancel);
  auto* kinds = new QHBoxLayout;
  auto* roundBox = new QVBoxLayout;
  roundBox->addWidget(label(this, "lblTypObchodu"));
  roundBox->addWidget(pageTypObch, 1);
  auto* timeBox = new QVBoxLayout;
  timeBox->addWidget(label(this, "lblCzasObchodu"));
  timeBox->addWidget(pgTypCzas, 1);
  kinds->addLayout(roundBox, 3);
  kinds->addLayout(timeBox, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pgJednDni);
  layout->addLayout(kinds, 1);
  layout->addLayout(buttons);
  connect(btOK, &QPushButton::clicked, this, &TformEdytujWarunek::btOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  Retranslate();
  resize(720, 580);

  // The period pages the group offers; the first shown is active.
  if (dayMode != schedules::DayMode::Both) {
    const bool weekdays = dayMode == schedules::DayMode::Weekdays;
    pgJednDni->setTabVisible(pgJednDni->indexOf(weekdays ? tsMiesiac : tsTydzien), false);
    pgJednDni->setCurrentWidget(weekdays ? tsTydzien : tsMiesiac);
  } else {
    pgJednDni->setCurrentWidget(tsMiesiac);
  }
  ApplyRowRule();
  if (!isNew) LoadFromCondition(record);
  if (owner) platform::ui::CentreOn(this, owner);
}

QString TformEdytujWarunek::Text(const char* key) const { return TableText(QLatin1String(key)); }

void TformEdytujWarunek::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
  pgJednDni->setTabText(pgJednDni->indexOf(tsMiesiac), Text("tsMiesiac.Caption"));
  pgJednDni->setTabText(pgJednDni->indexOf(tsTydzien), Text("tsTydzien.Caption"));
  for (int i = 0; i < 3; ++i) {
    pageTypObch->setTabText(i, TableText(QStringLiteral("RoundType%1").arg(i)));
    pgTypCzas->setTabText(i, TableText(QStringLiteral("TimeType%1").arg(i)));
  }
  for (QComboBox* days : {edTydzDzienOd, edTydzDzienDo})
    for (int i = 0; i < kWeekdays; ++i) days->setItemText(i, TableText(QStringLiteral("Weekday%1").arg(i)));
  std::vector<QComboBox*> units = {cmbWybrJedn, edCzasJedn, edCzasLosMinJedn, edCzasLosMaxJedn};
  units.insert(units.end(), edLosJedn.begin(), edLosJedn.end());
  for (QComboBox* unit : units) {
    unit->setItemText(0, Text("UnitMinutes"));
    unit->setItemText(kUnitHours, Text("UnitHours"));
    unit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  }
}

void TformEdytujWarunek::ApplyRowRule() {
  for (int i = 0; i < kRandomRows; ++i) {
    const bool used = edLosNr[i]->value() > 0;
    edLosCzas[i]->setEnabled(used);
    edLosJedn[i]->setEnabled(used);
  }
}

void TformEdytujWarunek::LoadFromCondition(const devices::TWarunek& record) {
  const ConditionValues v = record.GetValues();
  const QByteArray rounds = platform::text::UnescapeControlChars(v.rounds);
  const QByteArray times = platform::text::UnescapeControlChars(v.times);
  const auto byteAt = [](const QByteArray& b, int i) { return static_cast<quint8>(b.at(i)); };
  const bool weekdays = v.startDay >= schedules::kFirstWeekdayDay;
  if (weekdays) {
    edTydzDzienOd->setCurrentIndex(v.startDay - schedules::kFirstWeekdayDay);
    edTydzDzienDo->setCurrentIndex(v.endDay - schedules::kFirstWeekdayDay);
    edTydzCzasOd->setTime(v.startTime);
    edTydzCzasDo->setTime(v.endTime);
  } else {
    edMiesDzienOd->setValue(v.startDay);
    edMiesDzienDo->setValue(v.endDay);
    edMiesCzasOd->setTime(v.startTime);
    edMiesCzasDo->setTime(v.endTime);
  }
  // The condition opens on the page of its own kind, so that confirming
  // keeps the kind unless the user changes the page.
  QWidget* own = weekdays ? tsTydzien : tsMiesiac;
  pgJednDni->setTabVisible(pgJednDni->indexOf(own), true);
  pgJednDni->setCurrentWidget(own);
  pageTypObch->setCurrentIndex(std::clamp(v.roundType, 0, 2));
  pgTypCzas->setCurrentIndex(std::clamp(v.timeType, 0, 2));
  if (v.roundType == 1) {
    if (rounds.size() >= 1) edWybrNr->setValue(byteAt(rounds, 0));
    if (rounds.size() >= 2) ShowTimeByte(byteAt(rounds, 1), edWybrCzas, cmbWybrJedn);
  } else if (v.roundType == 2) {
    const int n = std::min<int>(static_cast<int>(rounds.size()), 2 * kRandomRows);
    for (int i = 0; i < n; ++i) {
      if (i % 2 == 0) edLosNr[i / 2]->setValue(byteAt(rounds, i));
      else ShowTimeByte(byteAt(rounds, i), edLosCzas[i / 2], edLosJedn[i / 2]);
    }
  }
  if (v.timeType == 1 && times.size() >= 1) {
    ShowTimeByte(byteAt(times, 0), edCzasCzas, edCzasJedn);
  } else if (v.timeType == 2) {
    if (times.size() >= 1) ShowTimeByte(byteAt(times, 0), edCzasMin, edCzasLosMinJedn);
    if (times.size() >= 2) ShowTimeByte(byteAt(times, 1), edCzasMax, edCzasLosMaxJedn);
  }
  ApplyRowRule();
}

ConditionValues TformEdytujWarunek::ShownValues() const {
  ConditionValues v;
  if (pgJednDni->currentWidget() == tsTydzien) {
    v.startDay = edTydzDzienOd->currentIndex() + schedules::kFirstWeekdayDay;
    v.endDay = edTydzDzienDo->currentIndex() + schedules::kFirstWeekdayDay;
    v.startTime = edTydzCzasOd->time();
    v.endTime = edTydzCzasDo->time();
  } else {
    v.startDay = edMiesDzienOd->value();
    v.endDay = edMiesDzienDo->value();
    v.startTime = edMiesCzasOd->time();
    v.endTime = edMiesCzasDo->time();
  }
  v.startTime = QTime(v.startTime.hour(), v.startTime.minute());
  v.endTime = QTime(v.endTime.hour(), v.endTime.minute());
  v.roundType = pageTypObch->currentIndex();
  v.timeType = pgTypCzas->currentIndex();
  QByteArray rounds;
  if (v.roundType == 1) {
    rounds.append(static_cast<char>(edWybrNr->value()));
    rounds.append(TimeByte(edWybrCzas, cmbWybrJedn));
  } else if (v.roundType == 2) {
    for (int i = 0; i < kRandomRows; ++i) {
      if (edLosNr[i]->value() <= 0) continue;
      rounds.append(static_cast<char>(edLosNr[i]->value()));
      rounds.append(TimeByte(edLosCzas[i], edLosJedn[i]));
    }
  }
  QByteArray times;
  if (v.timeType == 1) {
    times.append(TimeByte(edCzasCzas, edCzasJedn));
  } else if (v.timeType == 2) {
    times.append(TimeByte(edCzasMin, edCzasLosMinJedn));
    times.append(TimeByte(edCzasMax, edCzasLosMaxJedn));
  }
  v.rounds = platform::text::EscapeControlChars(rounds);
  v.times = platform::text::EscapeControlChars(times);
  return v;
}

void TformEdytujWarunek::StoreToCondition(devices::TWarunek& record) const { record.SetValues(ShownValues()); }

bool TformEdytujWarunek::ValidateCondition() {
  if (pgJednDni->currentWidget() == tsMiesiac &&
      MonthMoment(edMiesDzienOd, edMiesCzasOd) >= MonthMoment(edMiesDzienDo, edMiesCzasDo)) {
    core::ShowWarning(Text("PeriodNotForward"), this);
    return false;
  }
  QSet<int> numbers;
  for (const QSpinBox* number : edLosNr) {
    if (number->value() <= 0) continue;
    if (numbers.contains(number->value())) {
      core::ShowWarning(Text("IDS_1"), this);
      return false;
    }
    numbers.insert(number->value());
  }
  if (pgTypCzas->currentIndex() == 2 && edCzasMax->value() < edCzasMin->value()) {
    core::ShowWarning(Text("IDS_2"), this);
    return false;
  }
  const ConditionValues shown = ShownValues();
  if (!schedules::ConditionTextsFit(shown)) {
    core::ShowWarning(Text("RoundsTooLong"), this);
    return false;
  }
  // What the adapter would hold: the record's form of the condition.
  devices::TWarunek candidate;
  candidate.SetValues(shown);
  const ConditionValues tested = candidate.GetValues();
  bool number = false;
  int tolerance = data::GetConfigValue(devices::kToleranceEntry, FGroup).trimmed().toInt(&number);
  if (!number) tolerance = 0;
  for (const schedules::StoredCondition& other : schedules::GroupConditions(FGroup)) {
    if (other.id == FConditionId) continue;
    devices::TWarunek otherRecord;
    otherRecord.SetValues(other.values);
    const schedules::Collision c = schedules::TestCollision(tested, otherRecord.GetValues(), tolerance);
    if (c.kind != schedules::Collision::Kind::None) {
      core::ShowWarning(schedules::CollisionWarningText(c), this);
      return false;
    }
  }
  return true;
}

void TformEdytujWarunek::btOKClick() {
  bool valid = false;
  try {
    valid = ValidateCondition();
  } catch (const platform::db::DbError& e) {
    core::ShowWarning(e.message(), this);
    return;
  }
  if (!valid) return;
  StoreToCondition(FRecord);
  accept();
}

bool EditCondition(QWidget* owner, devices::TWarunek& record, schedules::DayMode dayMode, int conditionId,
                   bool isNew, int group) {
  TformEdytujWarunek dialog(owner, conditionId, isNew, dayMode, record, group);
  return platform::ui::ExecDialog(&dialog) == QDialog::Accepted;
}
