#include "schedules/ui/header_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "data/current_group.h"
#include "data/kinds.h"
#include "data/sql_helpers.h"
#include "platform/lang/lang.h"
#include "platform/ui/grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "schedules/ui/range_dialog.h"

TformHarmoNaglowek* formHarmoNaglowek = nullptr;

namespace {
constexpr const char* kTable = "header_dialog";
QString Text(const QString& key) { return platform::lang::Table::Get(kTable).Text(key); }

int NumberOr(const QLineEdit* field, int fallback) {
  bool ok = false;
  const int value = field->text().trimmed().toInt(&ok);
  return ok ? value : fallback;
}
bool IsSlot(int number) { return number >= 1 && number <= schedules::kDeviceSlots; }
}  // namespace

TformHarmoNaglowek::TformHarmoNaglowek(QWidget* owner) : QDialog(owner) {
  setObjectName("formHarmoNaglowek");
  const auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    return l;
  };
  const auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    connect(e, &QLineEdit::returnPressed, this, &TformHarmoNaglowek::btOKClick);
    return e;
  };
  const auto button = [this](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  tsDane = new QWidget;
  tsDane->setObjectName("tsDane");
  tsZakresy = new QWidget;
  tsZakresy->setObjectName("tsZakresy");
  edNr = edit("edNr");
  edNazwa = edit("edNazwa");
  edCzas = edit("edCzas");
  edTolerancja = edit("edTolerancja");
  lblLosowany = label("lblLosowany");
  cmbLosowany = new QComboBox(this);
  cmbLosowany->setObjectName("cmbLosowany");
  cmbLosowany->addItems({QString(), QString()});
  gridHarmonPkt = new QTableView(this);
  gridHarmonPkt->setObjectName("gridHarmonPkt");
  platform::ui::SetUpGrid(gridHarmonPkt);
  rangeModel_ = new QStandardItemModel(0, 6, this);
  gridHarmonPkt->setModel(rangeModel_);
  btnAdd = button("btnAdd");
  btnEdit = button("btnEdit");
  btnDel = button("btnDel");
  btnOK = button("btnOK");
  btnCancel = button("btnCancel");

  auto* basics = new QFormLayout(tsDane);
  basics->addRow(label("lblNr"), edNr);
  basics->addRow(label("lblNazwa"), edNazwa);
  basics->addRow(label("lblCzas"), edCzas);
  basics->addRow(label("lblTolerancja"), edTolerancja);
  basics->addRow(lblLosowany, cmbLosowany);
  auto* note = label("lblUwaga");
  note->setWordWrap(true);
  basics->addRow(note);
  auto* rangeButtons = new QHBoxLayout;
  rangeButtons->addWidget(btnAdd);
  rangeButtons->addWidget(btnEdit);
  rangeButtons->addWidget(btnDel);
  rangeButtons->addStretch(1);
  auto* rangesPage = new QVBoxLayout(tsZakresy);
  rangesPage->addWidget(gridHarmonPkt);
  rangesPage->addLayout(rangeButtons);
  PageControl1->addTab(tsDane, QString());
  PageControl1->addTab(tsZakresy, QString());
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addLayout(buttons);

  connect(btnOK, &QPushButton::clicked, this, &TformHarmoNaglowek::btOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnAdd, &QPushButton::clicked, this, &TformHarmoNaglowek::btnAddClick);
  connect(btnEdit, &QPushButton::clicked, this, &TformHarmoNaglowek::btnEditClick);
  connect(btnDel, &QPushButton::clicked, this, &TformHarmoNaglowek::btnDelClick);
  connect(gridHarmonPkt, &QTableView::doubleClicked, this, &TformHarmoNaglowek::btnEditClick);
  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformHarmoNaglowek::Retranslate);
}

TformHarmoNaglowek::~TformHarmoNaglowek() {
  if (formHarmoNaglowek == this) formHarmoNaglowek = nullptr;
}

bool TformHarmoNaglowek::RandomChosen() const { return cmbLosowany->currentIndex() == 0; }
void TformHarmoNaglowek::SetRandomChosen(bool random) { cmbLosowany->setCurrentIndex(random ? 0 : 1); }

int TformHarmoNaglowek::ShowForSchedule(int scheduleId, int openedNumber, bool blanked) {
  scheduleId_ = scheduleId;
  openedNumber_ = openedNumber;
  blanked_ = blanked;
  ranges_ = scheduleId >= 0 ? schedules::ScheduleRanges(scheduleId) : std::vector<schedules::ScheduleRange>{};
  FormShow();
  return platform::ui::ExecDialog(this);
}

void TformHarmoNaglowek::FormShow() {
  ShowRanges();
  PageControl1->setCurrentWidget(tsDane);
  edNazwa->setFocus();
  const int n = NumberOr(edNr, -1);
  const bool own = !IsSlot(n);
  for (QLineEdit* field : {edNr, edCzas, edTolerancja}) field->setEnabled(own);
  if (!own) edTolerancja->setText(schedules::ReadGroupTolerance());
  const bool random = IsSlot(n) && data::GetCurrentGroupMode() != data::kModeAnyPoints;
  cmbLosowany->setVisible(random);
  lblLosowany->setVisible(random);
  cmbLosowany->setEnabled(!blanked_);
}

void TformHarmoNaglowek::ShowRanges() {
  rangeModel_->removeRows(0, rangeModel_->rowCount());
  for (const schedules::ScheduleRange& r : ranges_) {
    QList<QStandardItem*> row;
    for (const QString& cell :
         {data::DayCodeToText(r.startDay), r.startTime.toString(QStringLiteral("HH:mm")),
          QString::number(r.startTolerance), data::DayCodeToText(r.endDay),
          r.endTime.toString(QStringLiteral("HH:mm")), QString::number(r.endTolerance)})
      row << new QStandardItem(cell);
    rangeModel_->appendRow(row);
  }
  if (!ranges_.empty()) gridHarmonPkt->selectRow(0);
}

int TformHarmoNaglowek::SelectedRange() const {
  if (ranges_.empty()) return -1;
  const int row = gridHarmonPkt->currentIndex().row();
  return row >= 0 && row < static_cast<int>(ranges_.size()) ? row : 0;
}

void TformHarmoNaglowek::Refuse(const char* key, QLineEdit* field, const QString& suffix) {
  core::ShowWarning(Text(QLatin1String(key)) + suffix, this);
  PageControl1->setCurrentWidget(tsDane);
  field->setFocus();
}

void TformHarmoNaglowek::btOKClick() {
  const int n = NumberOr(edNr, -1);
  if (n < 1 || n > schedules::kHighestScheduleNumber)
    return Refuse("IDS_0", edNr, QString::number(schedules::kHighestScheduleNumber) + QStringLiteral(" !"));
  if ((scheduleId_ < 0 || n != openedNumber_) && schedules::ScheduleNumberUsed(n)) return Refuse("IDS_3", edNr);
  if (NumberOr(edCzas, -1) < 0) return Refuse("IDS_5", edCzas);
  if (NumberOr(edTolerancja, -1) < 0) return Refuse("IDS_7", edTolerancja);
  if (edNazwa->text().trimmed().isEmpty()) return Refuse("IDS_9", edNazwa);
  accept();
}

void TformHarmoNaglowek::btnAddClick() {
  const int selected = SelectedRange();
  const RangeKind kind = selected < 0                  ? RangeKind::Free
                         : ranges_[selected].Weekdays() ? RangeKind::Weekdays
                                                        : RangeKind::MonthDays;
  schedules::ScheduleRange r;
  r.startDay = r.endDay = kind == RangeKind::Weekdays ? schedules::kFirstWeekdayCode : 1;
  if (!EditScheduleRange(this, r, kind)) return;
  if (scheduleId_ >= 0) r.id = schedules::InsertRange(scheduleId_, r);
  ranges_.push_back(r);
  ShowRanges();
}

void TformHarmoNaglowek::btnEditClick() {
  const int selected = SelectedRange();
  if (selected < 0) return;
  schedules::ScheduleRange r = ranges_[selected];
  if (!EditScheduleRange(this, r, r.Weekdays() ? RangeKind::Weekdays : RangeKind::MonthDays)) return;
  if (scheduleId_ >= 0) schedules::UpdateRange(r);
  ranges_[selected] = r;
  ShowRanges();
}

void TformHarmoNaglowek::btnDelClick() {
  const int selected = SelectedRange();
  if (selected < 0) return;
  if (scheduleId_ >= 0) schedules::DeleteRange(ranges_[selected].id);
  ranges_.erase(ranges_.begin() + selected);
  ShowRanges();
}

void TformHarmoNaglowek::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
  PageControl1->setTabText(0, Text(QStringLiteral("tsDane.Caption")));
  PageControl1->setTabText(1, Text(QStringLiteral("tsZakresy.Caption")));
  cmbLosowany->setItemText(0, Text(QStringLiteral("Yes")));
  cmbLosowany->setItemText(1, Text(QStringLiteral("No")));
  QStringList titles;
  for (const char* key : {"Col.DayFrom", "Col.TimeFrom", "Col.Tolerance", "Col.DayTo", "Col.TimeTo", "Col.Tolerance"})
    titles << Text(QLatin1String(key));
  rangeModel_->setHorizontalHeaderLabels(titles);
}
