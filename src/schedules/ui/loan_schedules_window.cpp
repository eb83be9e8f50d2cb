#include "schedules/ui/loan_schedules_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/message_boxes.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "data/dm_texts.h"
#include "data/kinds.h"
#include "data/sql_helpers.h"
#include "data/ui/guarded.h"
#include "data/ui/name_dialogs.h"
#include "platform/datapacket/datapacket.h"
#include "platform/datapacket/packet_dataset.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/ui/grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "schedules/loan_schedules.h"
#include "schedules/ui/hourly_change_dialogs.h"
#include "schedules/ui/hourly_entry_dialog.h"
#include "schedules/ui/schedule_number_dialog.h"

namespace {

constexpr const char* kTable = "loan_schedules_window";

using platform::dataset::Dataset;
using schedules::EntryChange;
using schedules::EntryChangeKind;

template <typename T>
T* Named(QWidget* parent, const char* name) {
  auto* w = new T(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

QAction* Item(QMenu* menu, const char* name) {
  QAction* action = menu->addAction(QString());
  action->setObjectName(QLatin1String(name));
  return action;
}

struct HourglassCursor {
  HourglassCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~HourglassCursor() { QApplication::restoreOverrideCursor(); }
};

const QString kPointsSql = QStringLiteral(
    "select * from info where I_WERSJA = 999 and i_grupa = :i_grupa and i_kodkarty <> 0 and "
    "i_wypozyczeniowy = 'T' order by i_kodkarty");

}  // namespace

TformHarmonWypozyczeniowe::TformHarmonWypozyczeniowe(QWidget* owner)
    : QDialog(owner),
      FSortField(QLatin1String(schedules::kDefaultLoanSortField)),
      pointsModel_(&tbPunktyWypozyczeniowe),
      timesModel_(&tbHarmonWypoz) {
  setObjectName("formHarmonWypozyczeniowe");
  for (Dataset* d : {&tbPunktyWypozyczeniowe, &tbHarmonWypoz}) {
    d->SetDatabase(&dm->dbDORNIK);
    d->SetTransaction(&dm->trDORNIK);
  }
  tbPunktyWypozyczeniowe.SetSql(kPointsSql);
  tbPunktyWypozyczeniowe.AddCalculatedField(QStringLiteral("I_MAXCZAS_CALC"),
                                            platform::dataset::FieldType::Text, 20);
  tbPunktyWypozyczeniowe.SetCalcFields([](Dataset& d) {
    d.FieldByName(QStringLiteral("I_MAXCZAS_CALC"))
        .SetValue(data::MaxTimeText(d.FieldByName(QStringLiteral("I_HARMONOGRAM")).AsInteger()));
  });
  tbPunktyWypozyczeniowe.AfterScroll = [this] { tbPunktyWypozyczenioweAfterScroll(); };
  tbHarmonWypoz.SetSql(schedules::LoanTimesSql(FSortField));
  tbHarmonWypoz.SetMaster(&tbPunktyWypozyczeniowe);
  tbHarmonWypoz.AddCalculatedField(QStringLiteral("HWP_DZIEN_CALC"),
                                   platform::dataset::FieldType::Text, 20);
  tbHarmonWypoz.SetCalcFields([this](Dataset& d) {
    const int day = d.FieldByName(QStringLiteral("HWP_DZIEN")).AsInteger();
    QString text = day == 0 ? Text("IDS_16") : data::DayCodeToText(day);
    if (d.FieldByName(QStringLiteral("HWP_CZAS")).IsNull()) text = Text("IDS_20");
    d.FieldByName(QStringLiteral("HWP_DZIEN_CALC")).SetValue(text);
  });

  Label5 = Named<QLabel>(this, "Label5");
  edTolerancja = Named<QSpinBox>(this, "edTolerancja");
  edTolerancja->setRange(0, 64000);
  edTolerancja->setValue(1);
  lblTolMin = Named<QLabel>(this, "lblTolMin");
  lblPunkty = Named<QLabel>(this, "lblPunkty");
  gridPunkty = Named<QTableView>(this, "gridPunkty");
  lblPory = Named<QLabel>(this, "lblPory");
  lblPory->setWordWrap(true);
  page = Named<QTabWidget>(this, "page");
  TabSheet1 = Named<QWidget>(page, "TabSheet1");
  lblCoIle = Named<QLabel>(TabSheet1, "lblCoIle");
  edCoIle = Named<QSpinBox>(TabSheet1, "edCoIle");
  edCoIle->setRange(0, 640000);
  edCoIle->setValue(1);
  lblCoIleMin = Named<QLabel>(TabSheet1, "lblCoIleMin");
  TabSheet2 = Named<QWidget>(page, "TabSheet2");
  gridHarmon = Named<QTableView>(TabSheet2, "gridHarmon");
  page->addTab(TabSheet1, QString());
  page->addTab(TabSheet2, QString());
  // The interval page is never offered: its tab is hidden and the list stays active.
  page->setTabVisible(0, false);
  page->setCurrentIndex(1);
  btnDodajAll = Named<QPushButton>(this, "btnDodajAll");
  btnDodaj = Named<QPushButton>(this, "btnDodaj");
  btnEdytujPunkt = Named<QPushButton>(this, "btnEdytujPunkt");
  btnUsunPunkt = Named<QPushButton>(this, "btnUsunPunkt");
  JvSpeedButton1 = Named<QToolButton>(this, "JvSpeedButton1");
  menuKopiuj = Named<QMenu>(this, "menuKopiuj");
  Zmieniajcnumerpunktuna1 = Item(menuKopiuj, "Zmieniajcnumerpunktuna1");
  Zmieniajcporodczytunao1 = Item(menuKopiuj, "Zmieniajcporodczytunao1");
  zmieniajcdzienodczytuna1 = Item(menuKopiuj, "zmieniajcdzienodczytuna1");
  JvSpeedButton1->setPopupMode(QToolButton::InstantPopup);
  JvSpeedButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  JvSpeedButton1->setMenu(menuKopiuj);
  btOK = Named<QPushButton>(this, "btOK");
  btANULUJ = Named<QPushButton>(this, "btANULUJ");
  btnExport = Named<QPushButton>(this, "btnExport");
  btnImport = Named<QPushButton>(this, "btnImport");
  rbExportAll = Named<QRadioButton>(this, "rbExportAll");
  rbExportAll->setChecked(true);
  rbSelected = Named<QRadioButton>(this, "rbSelected");

  for (QTableView* grid : {gridPunkty, gridHarmon}) platform::ui::SetUpGrid(grid);
  gridHarmon->setSelectionMode(QAbstractItemView::ExtendedSelection);
  gridHarmon->horizontalHeader()->setSectionsClickable(true);
  gridHarmon->horizontalHeader()->setSortIndicatorShown(true);
  gridPunkty->setModel(&pointsModel_);
  gridHarmon->setModel(&timesModel_);
  pointsModel_.BindSelection(gridPunkty->selectionModel());
  timesModel_.BindSelection(gridHarmon->selectionModel());

  auto* interval = new QHBoxLayout(TabSheet1);
  interval->addWidget(lblCoIle);
  interval->addWidget(edCoIle);
  interval->addWidget(lblCoIleMin);
  interval->addStretch(1);
  auto* times = new QVBoxLayout(TabSheet2);
  times->addWidget(gridHarmon);
  auto* top = new QHBoxLayout;
  top->addWidget(Label5);
  top->addWidget(edTolerancja);
  top->addWidget(lblTolMin);
  top->addStretch(1);
  auto* left = new QVBoxLayout;
  left->addWidget(lblPunkty);
  left->addWidget(gridPunkty);
  auto* right = new QVBoxLayout;
  right->addWidget(lblPory);
  right->addWidget(page);
  auto* grids = new QHBoxLayout;
  grids->addLayout(left, 1);
  grids->addLayout(right, 1);
  auto* editing = new QHBoxLayout;
  for (QPushButton* b : {btnDodajAll, btnDodaj, btnEdytujPunkt, btnUsunPunkt}) editing->addWidget(b);
  editing->addWidget(JvSpeedButton1);
  editing->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(btnExport);
  bottom->addWidget(btnImport);
  bottom->addWidget(rbExportAll);
  bottom->addWidget(rbSelected);
  bottom->addStretch(1);
  bottom->addWidget(btOK);
  bottom->addWidget(btANULUJ);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(grids, 1);
  layout->addLayout(editing);
  layout->addLayout(bottom);
  resize(820, 520);

  connect(btnDodajAll, &QPushButton::clicked, this, &TformHarmonWypozyczeniowe::btnDodajAllClick);
  connect(btnDodaj, &QPushButton::clicked, this, &TformHarmonWypozyczeniowe::btnDodajClick);
  connect(btnEdytujPunkt, &QPushButton::clicked, this, &TformHarmonWypozyczeniowe::btnEdytujPunktClick);
  connect(gridHarmon, &QTableView::doubleClicked, this, &TformHarmonWypozyczeniowe::btnEdytujPunktClick);
  connect(btnUsunPunkt, &QPushButton::clicked, this, &TformHarmonWypozyczeniowe::btnUsunPunktClick);
  connect(gridHarmon->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &TformHarmonWypozyczeniowe::gridHarmonTitleClick);
  connect(menuKopiuj, &QMenu::triggered, this, &TformHarmonWypozyczeniowe::Zmieniajcporodczytunao1Click);
  connect(btOK, &QPushButton::clicked, this, &TformHarmonWypozyczeniowe::btOKClick);
  connect(btANULUJ, &QPushButton::clicked, this, &TformHarmonWypozyczeniowe::btANULUJClick);
  connect(btnExport, &QPushButton::clicked, this, &TformHarmonWypozyczeniowe::btnExportClick);
  connect(btnImport, &QPushButton::clicked, this, &TformHarmonWypozyczeniowe::btnImportClick);

  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged,
          this, &TformHarmonWypozyczeniowe::Retranslate);
}

TformHarmonWypozyczeniowe::~TformHarmonWypozyczeniowe() {
  tbPunktyWypozyczeniowe.AfterScroll = nullptr;
}

QString TformHarmonWypozyczeniowe::Text(const char* key) const {
  return platform::lang::Table::Get(kTable).Text(QLatin1String(key));
}

void TformHarmonWypozyczeniowe::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
  pointsModel_.SetColumns({{QStringLiteral("I_KODKARTY"), Text("gridPunkty.Columns.0")},
                           {QStringLiteral("I_NAZWAKARTY"), Text("gridPunkty.Columns.1")},
                           {QStringLiteral("I_MAXCZAS_CALC"), Text("gridPunkty.Columns.2")}});
  timesModel_.SetColumns({{QStringLiteral("HWP_DZIEN_CALC"), Text("gridHarmon.Columns.0")},
                          {QStringLiteral("HWP_CZAS"), Text("gridHarmon.Columns.1")}});
  const int column = timesModel_.ColumnOfField(FSortField);
  gridHarmon->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
}

void TformHarmonWypozyczeniowe::FormShow() {
  if (dm->trDORNIK.IsActive()) dm->trDORNIK.CommitRetaining();
  const int group = data::GetCurrentGroup();
  tbPunktyWypozyczeniowe.Close();
  tbPunktyWypozyczeniowe.SetParam(QStringLiteral("i_grupa"), group);
  shownSchedule_ = 0;
  tbPunktyWypozyczeniowe.Open();
  edTolerancja->setValue(schedules::LoanTolerance(group));
  SortEntries(QLatin1String(schedules::kDefaultLoanSortField));
  platform::ui::FitGridColumns(gridPunkty);
}

int TformHarmonWypozyczeniowe::CurrentPoint() {
  return tbPunktyWypozyczeniowe.FieldByName(QStringLiteral("I_KODKARTY")).AsInteger();
}

int TformHarmonWypozyczeniowe::EnsureSchedule(int point) {
  const int existing = schedules::LoanScheduleOfPoint(data::GetCurrentGroup(), point);
  if (existing != 0) return existing;
  const int created = schedules::EnsureLoanSchedule(data::GetCurrentGroup(), point);
  ReopenSchedule();
  return created;
}

void TformHarmonWypozyczeniowe::StoreScheduleType() {
  if (shownSchedule_ == 0) return;
  schedules::StoreLoanScheduleType(shownSchedule_, page->currentIndex() + 1, edCoIle->value());
}

void TformHarmonWypozyczeniowe::tbPunktyWypozyczenioweAfterScroll() {
  // Leaving the row before: its schedule keeps the type shown.
  StoreScheduleType();
  shownSchedule_ = 0;
  if (tbPunktyWypozyczeniowe.IsEmpty()) return;
  shownSchedule_ = EnsureSchedule(CurrentPoint());
  edCoIle->setValue(schedules::LoanScheduleInterval(shownSchedule_));
}

void TformHarmonWypozyczeniowe::ReopenSchedule() {
  tbHarmonWypoz.Close();
  tbHarmonWypoz.Open();
}

void TformHarmonWypozyczeniowe::SortEntries(const QString& field) {
  FSortField = field;
  tbHarmonWypoz.Close();
  tbHarmonWypoz.SetSql(schedules::LoanTimesSql(field));
  tbHarmonWypoz.Open();
  gridHarmon->horizontalHeader()->setSortIndicator(timesModel_.ColumnOfField(field),
                                                   Qt::AscendingOrder);
}

void TformHarmonWypozyczeniowe::gridHarmonTitleClick(int column) {
  const QString field = timesModel_.ColumnField(column);
  if (field.isEmpty()) return;
  data_ui::Guarded(this, [&] { SortEntries(field); });
}

// --- Listed times -----------------------------------------------------------------------

void TformHarmonWypozyczeniowe::btnDodajClick() {
  if (tbPunktyWypozyczeniowe.IsEmpty()) return;
  int day = 0;
  QTime time(0, 0);
  if (!schedules::ui::EditLoanEntry(this, CurrentPoint(), day, time)) return;
  data_ui::Guarded(this, [&] {
    schedules::AddLoanTime(shownSchedule_, day, time);
    ReopenSchedule();
  });
}

void TformHarmonWypozyczeniowe::btnDodajAllClick() {
  if (tbPunktyWypozyczeniowe.IsEmpty()) return;
  int day = 0;
  QTime time(0, 0);
  if (!schedules::ui::EditLoanEntry(this, -1, day, time)) return;
  data_ui::Guarded(this, [&] {
    // Each step enters the point, so that each has its schedule and keeps its type.
    for (tbPunktyWypozyczeniowe.First();; tbPunktyWypozyczeniowe.Next()) {
      schedules::AddLoanTime(shownSchedule_, day, time);
      if (tbPunktyWypozyczeniowe.CurrentRow() >= tbPunktyWypozyczeniowe.RecordCount() - 1) break;
    }
    ReopenSchedule();
  });
}

void TformHarmonWypozyczeniowe::btnEdytujPunktClick() {
  if (tbPunktyWypozyczeniowe.IsEmpty()) return;
  const int timeId =
      tbHarmonWypoz.IsEmpty()
          ? 0
          : tbHarmonWypoz.FieldByName(QStringLiteral("HARMON_WYPOZ_PKTY_ID")).AsInteger();
  if (timeId == 0) {
    core::ShowWarning(Text("IDS_24"), this);
    return;
  }
  int day = tbHarmonWypoz.FieldByName(QStringLiteral("HWP_DZIEN")).AsInteger();
  QTime time = tbHarmonWypoz.FieldByName(QStringLiteral("HWP_CZAS")).AsTime();
  if (!schedules::ui::EditLoanEntry(this, CurrentPoint(), day, time)) return;
  data_ui::Guarded(this, [&] {
    schedules::UpdateLoanTime(timeId, day, time);
    ReopenSchedule();
    tbHarmonWypoz.Locate(QStringLiteral("HARMON_WYPOZ_PKTY_ID"), timeId);
  });
}

void TformHarmonWypozyczeniowe::btnUsunPunktClick() {
  if (tbHarmonWypoz.IsEmpty()) return;
  const int timeId = tbHarmonWypoz.FieldByName(QStringLiteral("HARMON_WYPOZ_PKTY_ID")).AsInteger();
  data_ui::Guarded(this, [&] {
    schedules::DeleteLoanTime(timeId);
    ReopenSchedule();
  });
}

std::vector<int> TformHarmonWypozyczeniowe::MarkedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : gridHarmon->selectionModel()->selectedRows())
    rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TformHarmonWypozyczeniowe::Zmieniajcporodczytunao1Click(QAction* item) {
  const std::vector<int> rows = MarkedRows();
  if (rows.empty()) {
    core::ShowWarning(Text("IDS_89"), this);
    return;
  }
  // The marked listed times (a schedule's row without one copies nothing).
  std::vector<schedules::LoanTime> times;
  const auto value = [this](int row, const char* name) {
    return tbHarmonWypoz.Value(row, tbHarmonWypoz.FieldIndex(QLatin1String(name)));
  };
  for (const int row : rows)
    if (value(row, "HARMON_WYPOZ_PKTY_ID").toInt() > 0)
      times.push_back({value(row, "HARMON_WYPOZ_ID").toInt(), value(row, "HWP_DZIEN").toInt(),
                       value(row, "HWP_CZAS").toTime()});
  data_ui::Guarded(this, [&] {
    EntryChange change;
    int target = 0;
    if (item == Zmieniajcnumerpunktuna1) {
      change.kind = EntryChangeKind::Point;
      int point = 32;
      if (!AskNumber(this, point, Text("IDS_90"), 32, 65000)) return;
      if (!schedules::IsGroupLoanPoint(data::GetCurrentGroup(), point)) {
        core::ShowWarning(Text("IDS_92"), this);
        return;
      }
      target = schedules::EnsureLoanSchedule(data::GetCurrentGroup(), point);
    } else if (item == Zmieniajcporodczytunao1) {
      change.kind = EntryChangeKind::Time;
      change.newTime = QTime(0, 0);
      if (!schedules::ui::AskReadingTimeChange(this, change.newTime, change.minutes)) return;
    } else if (item == zmieniajcdzienodczytuna1) {
      change.kind = EntryChangeKind::Day;
      if (!schedules::ui::AskReadingDayChange(this, change.value)) return;
    } else {
      return;
    }
    schedules::CopyLoanTimes(times, target, change);
    ReopenSchedule();
  });
}

// --- Confirm and cancel -----------------------------------------------------------------

void TformHarmonWypozyczeniowe::btOKClick() {
  if (edTolerancja->value() < 0) {
    core::ShowWarning(Text("IDS_35"), this);
    return;
  }
  data_ui::Guarded(this, [&] {
    StoreScheduleType();
    schedules::StoreLoanTolerance(data::GetCurrentGroup(), edTolerancja->value());
    dm->trDORNIK.CommitRetaining();
    confirmed_ = true;
    accept();
  });
}

void TformHarmonWypozyczeniowe::btANULUJClick() { reject(); }

void TformHarmonWypozyczeniowe::done(int result) {
  if (!confirmed_) {
    try {
      if (dm->trDORNIK.IsActive()) dm->trDORNIK.RollbackRetaining();
    } catch (const platform::db::DbError& e) {
      core::ShowWarning(e.message(), this);
    }
  }
  QDialog::done(result);
}

// --- Export and import ------------------------------------------------------------------

QString TformHarmonWypozyczeniowe::AskXmlFile(bool save) {
  QFileDialog dialog(this);
  dialog.setObjectName(save ? QStringLiteral("saveDlg") : QStringLiteral("openDlg"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(Text("XmlFilter") + QStringLiteral(" (*.xml)"));
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return QString();
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

void TformHarmonWypozyczeniowe::btnExportClick() {
  if (tbPunktyWypozyczeniowe.IsEmpty()) {
    core::ShowWarning(Text("IDS_41"), this);
    return;
  }
  QString path = AskXmlFile(true);
  if (path.isEmpty()) return;
  if (!path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) path += QStringLiteral(".xml");
  if (QFile::exists(path) && !core::AskYesNo(Text("IDS_44"), this)) return;
  bool saved = false;
  try {
    HourglassCursor hourglass;
    const auto packet = schedules::LoanExport(
        data::GetCurrentGroup(), rbSelected->isChecked() ? CurrentPoint() : 0,
        [this](int day, bool hasTime) {
          if (!hasTime) return Text("IDS_20");
          return day == 0 ? Text("IDS_16") : data::DayCodeToText(day);
        });
    saved = platform::datapacket::SavePacketFile(path, packet);
  } catch (const platform::db::DbError&) {
    saved = false;
  }
  if (saved)
    core::ShowInfo(Text("IDS_55"), this);
  else
    core::ShowWarning(Text("IDS_54"), this);
}

void TformHarmonWypozyczeniowe::btnImportClick() {
  const QString path = AskXmlFile(false);
  if (path.isEmpty()) return;
  platform::datapacket::Packet packet;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) ||
      !platform::datapacket::ReadPacketWithFields(file.readAll(), schedules::LoanImportFieldNames(),
                                                  &packet)) {
    core::ShowWarning(Text("IDS_67") + QLatin1Char('\r') + Text("IDS_68"), this);
    return;
  }
  const int group = data::GetCurrentGroup();
  const bool single = schedules::IsSingleLoanPoint(packet);
  auto imported = platform::datapacket::TableFromPacket(packet, QStringLiteral("dsImport"));
  int point = 0;
  if (single) {
    point = AskImportedScheduleNumber(
        this, imported->FieldByName(QStringLiteral("HW_PUNKTWYP")).AsInteger(),
        Text("IDS_70") + QLatin1Char('\r') + Text("IDS_71"));
    const bool listed = [&] {
      for (int r = 0; r < tbPunktyWypozyczeniowe.RecordCount(); ++r)
        if (tbPunktyWypozyczeniowe.Value(r, tbPunktyWypozyczeniowe.FieldIndex(QStringLiteral("I_KODKARTY")))
                .toInt() == point)
          return true;
      return false;
    }();
    if (!listed) {
      core::ShowWarning(Text("IDS_73"), this);
      return;
    }
  }
  bool ok = false;
  bool parked = false;
  try {
    if (!single) {
      schedules::MoveLoanGroupSchedules(group, data::kStagingGroup);
      parked = true;
    }
    schedules::LoanImportTargets targets;
    targets.Reopen();
    HourglassCursor hourglass;
    ok = single ? schedules::ImportOneLoanPoint(*imported, point, targets)
                : schedules::ImportAllLoanSchedules(*imported, targets);
  } catch (const platform::db::DbError&) {
    ok = false;
  }
  data_ui::Guarded(this, [&] {
    if (ok) {
      dm->trDORNIK.CommitRetaining();
    } else if (parked) {
      // The rows copied so far go, the parked schedules come back.
      dm->trDORNIK.RollbackRetaining();
      schedules::MoveLoanGroupSchedules(data::kStagingGroup, group);
    }
    const int row = tbPunktyWypozyczeniowe.CurrentRow();
    shownSchedule_ = 0;
    tbPunktyWypozyczeniowe.Close();
    tbPunktyWypozyczeniowe.Open();
    tbPunktyWypozyczeniowe.SetCurrentRow(row);
    ReopenSchedule();
  });
  if (ok)
    core::ShowInfo(Text("IDS_74"), this);
  else
    core::ShowWarning(Text("IDS_75"), this);
}

namespace schedules::ui {

void ShowLoanSchedules(QWidget* owner) {
  TformHarmonWypozyczeniowe window(owner);
  try {
    window.FormShow();
  } catch (const platform::db::DbError& e) {
    core::ShowWarning(e.message(), owner);
    window.done(QDialog::Rejected);  // rolls back what the opening began
    return;
  }
  platform::ui::ExecDialog(&window);
}

}  // namespace schedules::ui
