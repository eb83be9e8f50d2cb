#include "schedules/ui/range_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"

namespace {
constexpr const char* kTable = "range_dialog";
QString Text(const QString& key) { return platform::lang::Table::Get(kTable).Text(key); }
constexpr int kWeekdays = 7;
}  // namespace

TformZakresEdit::TformZakresEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("formZakresEdit");
  const auto named = [](QWidget* w, const char* name) {
    w->setObjectName(name);
    return w;
  };
  const auto label = [this, &named](const char* name) { return static_cast<QLabel*>(named(new QLabel(this), name)); };
  const auto spin = [this, &named](const char* name, int low, int high) {
    auto* s = static_cast<QSpinBox*>(named(new QSpinBox(this), name));
    s->setRange(low, high);
    return s;
  };
  const auto time = [this, &named](const char* name) {
    auto* t = static_cast<QTimeEdit*>(named(new QTimeEdit(this), name));
    t->setDisplayFormat(QStringLiteral("HH:mm"));
    return t;
  };
  const auto weekday = [this, &named](const char* name) {
    auto* c = static_cast<QComboBox*>(named(new QComboBox(this), name));
    for (int i = 0; i < kWeekdays; ++i) c->addItem(QString());
    return c;
  };
  PageControl1 = static_cast<QTabWidget*>(named(new QTabWidget(this), "PageControl1"));
  tsMiesiac = named(new QWidget, "tsMiesiac");
  tsTydzien = named(new QWidget, "tsTydzien");
  edMiesDzienOd = spin("edMiesDzienOd", 1, 31);
  edMiesDzienDo = spin("edMiesDzienDo", 1, 31);
  edMiesCzasOd = time("edMiesCzasOd");
  edMiesCzasDo = time("edMiesCzasDo");
  edTydzDzienOd = weekday("edTydzDzienOd");
  edTydzDzienDo = weekday("edTydzDzienDo");
  edTydzCzasOd = time("edTydzCzasOd");
  edTydzCzasDo = time("edTydzCzasDo");
  edTolerRozpoczecia = spin("edTolerRozpoczecia", 0, 10000);
  edTolerZakonczenia = spin("edTolerZakonczenia", 0, 10000);
  btnOK = static_cast<QPushButton*>(named(new QPushButton(this), "btnOK"));
  btnOK->setDefault(true);
  btnCancel = static_cast<QPushButton*>(named(new QPushButton(this), "btnCancel"));

  auto* month = new QFormLayout(tsMiesiac);
  month->addRow(label("lblMiesDzienOd"), edMiesDzienOd);
  month->addRow(label("lblMiesCzasOd"), edMiesCzasOd);
  month->addRow(label("lblMiesDzienDo"), edMiesDzienDo);
  month->addRow(label("lblMiesCzasDo"), edMiesCzasDo);
  auto* week = new QFormLayout(tsTydzien);
  week->addRow(label("lblTydzDzienOd"), edTydzDzienOd);
  week->addRow(label("lblTydzCzasOd"), edTydzCzasOd);
  week->addRow(label("lblTydzDzienDo"), edTydzDzienDo);
  week->addRow(label("lblTydzCzasDo"), edTydzCzasDo);
  PageControl1->addTab(tsMiesiac, QString());
  PageControl1->addTab(tsTydzien, QString());
  auto* tolerances = new QFormLayout;
  tolerances->addRow(label("lblTolerRozpoczecia"), edTolerRozpoczecia);
  tolerances->addRow(label("lblTolerZakonczenia"), edTolerZakonczenia);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addLayout(tolerances);
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  Retranslate();
}

int TformZakresEdit::ShowRange(const schedules::ScheduleRange& r, RangeKind kind) {
  const bool weekdays = kind == RangeKind::Weekdays;
  PageControl1->setCurrentWidget(weekdays ? tsTydzien : tsMiesiac);
  PageControl1->setTabVisible(PageControl1->indexOf(tsTydzien), kind != RangeKind::MonthDays);
  PageControl1->setTabVisible(PageControl1->indexOf(tsMiesiac), kind != RangeKind::Weekdays);
  if (weekdays) {
    edTydzDzienOd->setCurrentIndex(r.startDay - schedules::kFirstWeekdayCode);
    edTydzDzienDo->setCurrentIndex(r.endDay - schedules::kFirstWeekdayCode);
    edTydzCzasOd->setTime(r.startTime);
    edTydzCzasDo->setTime(r.endTime);
  } else {
    edMiesDzienOd->setValue(r.startDay);
    edMiesDzienDo->setValue(r.endDay);
    edMiesCzasOd->setTime(r.startTime);
    edMiesCzasDo->setTime(r.endTime);
  }
  edTolerRozpoczecia->setValue(r.startTolerance);
  edTolerZakonczenia->setValue(r.endTolerance);
  return platform::ui::ExecDialog(this);
}

schedules::ScheduleRange TformZakresEdit::Result(const schedules::ScheduleRange& original) const {
  schedules::ScheduleRange r = original;
  if (PageControl1->currentWidget() == tsTydzien) {
    r.startDay = edTydzDzienOd->currentIndex() + schedules::kFirstWeekdayCode;
    r.endDay = edTydzDzienDo->currentIndex() + schedules::kFirstWeekdayCode;
    r.startTime = edTydzCzasOd->time();
    r.endTime = edTydzCzasDo->time();
  } else {
    r.startDay = edMiesDzienOd->value();
    r.endDay = edMiesDzienDo->value();
    r.startTime = edMiesCzasOd->time();
    r.endTime = edMiesCzasDo->time();
  }
  r.startTolerance = edTolerRozpoczecia->value();
  r.endTolerance = edTolerZakonczenia->value();
  return r;
}

void TformZakresEdit::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
  PageControl1->setTabText(PageControl1->indexOf(tsMiesiac), Text(QStringLiteral("tsMiesiac.Caption")));
  PageControl1->setTabText(PageControl1->indexOf(tsTydzien), Text(QStringLiteral("tsTydzien.Caption")));
  for (QComboBox* list : {edTydzDzienOd, edTydzDzienDo})
    for (int i = 0; i < kWeekdays; ++i) list->setItemText(i, Text(QStringLiteral("Weekday%1").arg(i)));
}

bool EditScheduleRange(QWidget* owner, schedules::ScheduleRange& range, RangeKind kind) {
  TformZakresEdit dialog(owner);
  if (dialog.ShowRange(range, kind) != QDialog::Accepted) return false;
  range = dialog.Result(range);
  return true;
}
