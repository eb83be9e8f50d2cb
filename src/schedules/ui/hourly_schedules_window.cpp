#include "schedules/ui/hourly_schedules_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/message_boxes.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "data/dm_texts.h"
#include "data/kinds.h"
#include "data/ui/guarded.h"
#include "data/ui/name_dialogs.h"
#include "data/ui/point_row_colors.h"
#include "platform/datapacket/datapacket.h"
#include "platform/datapacket/packet_dataset.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/ui/grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "schedules/ui/hourly_change_dialogs.h"
#include "schedules/ui/hourly_entry_dialog.h"
#include "schedules/ui/schedule_number_dialog.h"

namespace {

constexpr const char* kTable = "hourly_schedules_window";

using platform::dataset::Dataset;
using platform::dataset::DatasetModel;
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

// Restores the cursor when the work is done, however it ends.
struct HourglassCursor {
  HourglassCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~HourglassCursor() { QApplication::restoreOverrideCursor(); }
};

const QString kPointsSql = QStringLiteral(
    "select * from info where I_WERSJA = 999 and i_grupa = :pGrupa and i_kodkarty >31 order by "
    "i_kodkarty");
const QString kSealPointsSql = QStringLiteral(
    "SELECT * FROM INFO where (I_WERSJA= 0 and i_grupa = :pGrupaTypSystem and i_kodkarty >= 1 and "
    "i_kodkarty <= 20) or (I_WERSJA= 999 and i_grupa = :pGrupa and i_kodkarty >= 20) order by "
    "i_kodkarty");

}  // namespace

TformHarmonGodzin::TformHarmonGodzin(QWidget* owner)
    : QDialog(owner),
      FSortField(QLatin1String(schedules::kDefaultHourlySortField)),
      schedulesModel_(&dm->tbHarmonGdzinowe),
      entriesModel_(&dm->tbHarmGodzPkty),
      pointsModel_(&tbInfoHarmon) {
  setObjectName("formHarmonGodzin");
  tbInfoHarmon.SetDatabase(&dm->dbDORNIK);
  tbInfoHarmon.SetTransaction(&dm->trDORNIK);
  tbInfoHarmon.AddCalculatedField(QStringLiteral("I_STATUS_CALC"), platform::dataset::FieldType::Text, 20);
  tbInfoHarmon.SetCalcFields([](Dataset& d) {
    d.FieldByName(QStringLiteral("I_STATUS_CALC"))
        .SetValue(data::PointKindText(data::PointFlags::FromRow(d)));
  });

  pnlHarmon = Named<QGroupBox>(this, "pnlHarmon");
  gridHarmon = Named<QTableView>(pnlHarmon, "gridHarmon");
  btnAddHarmon = Named<QPushButton>(pnlHarmon, "btnAddHarmon");
  btnEdHarmon = Named<QPushButton>(pnlHarmon, "btnEdHarmon");
  btnDelHarmon = Named<QPushButton>(pnlHarmon, "btnDelHarmon");
  pnlPunktyHarmonogramu = Named<QGroupBox>(this, "pnlPunktyHarmonogramu");
  gridHarmonPkt = Named<QTableView>(pnlPunktyHarmonogramu, "gridHarmonPkt");
  btnDodajPunkt = Named<QPushButton>(pnlPunktyHarmonogramu, "btnDodajPunkt");
  btnEdytujPunkt = Named<QPushButton>(pnlPunktyHarmonogramu, "btnEdytujPunkt");
  btnUsunPunkt = Named<QPushButton>(pnlPunktyHarmonogramu, "btnUsunPunkt");
  JvSpeedButton1 = Named<QToolButton>(pnlPunktyHarmonogramu, "JvSpeedButton1");
  JvSpeedButton2 = Named<QToolButton>(pnlPunktyHarmonogramu, "JvSpeedButton2");
  menuKopiuj = Named<QMenu>(this, "menuKopiuj");
  Zmieniajcnumerpunktuna1 = Item(menuKopiuj, "Zmieniajcnumerpunktuna1");
  Zmieniajcporodczytunao1 = Item(menuKopiuj, "Zmieniajcporodczytunao1");
  zmieniajcdzienodczytuna1 = Item(menuKopiuj, "zmieniajcdzienodczytuna1");
  menuZmien = Named<QMenu>(this, "menuZmien");
  mnZmienNumer = Item(menuZmien, "mnZmienNumer");
  mnZmienPore = Item(menuZmien, "mnZmienPore");
  mnZmienDzien = Item(menuZmien, "mnZmienDzien");
  mnZmienAktywny = Item(menuZmien, "mnZmienAktywny");
  mnZmienTolerancje = Item(menuZmien, "mnZmienTolerancje");
  mnZmienOsobe = Item(menuZmien, "mnZmienOsobe");
  for (QToolButton* b : {JvSpeedButton1, JvSpeedButton2}) {
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  }
  JvSpeedButton1->setMenu(menuKopiuj);
  JvSpeedButton2->setMenu(menuZmien);
  pnlPunkty = Named<QGroupBox>(this, "pnlPunkty");
  gridPunkty = Named<QTableView>(pnlPunkty, "gridPunkty");
  btnAddPoint = Named<QPushButton>(pnlPunkty, "btnAddPoint");
  btnExport = Named<QPushButton>(this, "btnExport");
  btnImport = Named<QPushButton>(this, "btnImport");
  rbExportAll = Named<QRadioButton>(this, "rbExportAll");
  rbExportAll->setChecked(true);
  rbSelected = Named<QRadioButton>(this, "rbSelected");

  for (QTableView* grid : {gridHarmon, gridHarmonPkt, gridPunkty}) platform::ui::SetUpGrid(grid);
  gridHarmonPkt->setSelectionMode(QAbstractItemView::ExtendedSelection);
  gridHarmonPkt->horizontalHeader()->setSectionsClickable(true);
  gridHarmonPkt->horizontalHeader()->setSortIndicatorShown(true);
  gridHarmon->setModel(&schedulesModel_);
  gridHarmonPkt->setModel(&entriesModel_);
  pointColours_ = new PointRowColours(&tbInfoHarmon, this);
  pointColours_->setSourceModel(&pointsModel_);
  gridPunkty->setModel(pointColours_);
  schedulesModel_.BindSelection(gridHarmon->selectionModel());
  entriesModel_.BindSelection(gridHarmonPkt->selectionModel());
  pointsModel_.BindSelection(gridPunkty->selectionModel());  // rows as the source's

  auto* left = new QVBoxLayout(pnlHarmon);
  left->addWidget(gridHarmon);
  auto* leftButtons = new QHBoxLayout;
  for (QPushButton* b : {btnAddHarmon, btnEdHarmon, btnDelHarmon}) leftButtons->addWidget(b);
  left->addLayout(leftButtons);
  auto* middle = new QVBoxLayout(pnlPunktyHarmonogramu);
  middle->addWidget(gridHarmonPkt);
  auto* middleButtons = new QHBoxLayout;
  for (QPushButton* b : {btnDodajPunkt, btnEdytujPunkt, btnUsunPunkt}) middleButtons->addWidget(b);
  middleButtons->addWidget(JvSpeedButton1);
  middleButtons->addWidget(JvSpeedButton2);
  middle->addLayout(middleButtons);
  auto* right = new QVBoxLayout(pnlPunkty);
  right->addWidget(gridPunkty);
  right->addWidget(btnAddPoint);
  auto* panels = new QHBoxLayout;
  panels->addWidget(pnlHarmon, 2);
  panels->addWidget(pnlPunktyHarmonogramu, 4);
  panels->addWidget(pnlPunkty, 3);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(btnExport);
  bottom->addWidget(btnImport);
  bottom->addWidget(rbExportAll);
  bottom->addWidget(rbSelected);
  bottom->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(panels, 1);
  layout->addLayout(bottom);
  resize(1000, 520);

  connect(btnAddHarmon, &QPushButton::clicked, this, &TformHarmonGodzin::btnAddHarmonClick);
  connect(btnEdHarmon, &QPushButton::clicked, this, &TformHarmonGodzin::btnEdHarmonClick);
  connect(gridHarmon, &QTableView::doubleClicked, this, &TformHarmonGodzin::btnEdHarmonClick);
  connect(btnDelHarmon, &QPushButton::clicked, this, &TformHarmonGodzin::btnDelHarmonClick);
  connect(btnDodajPunkt, &QPushButton::clicked, this, &TformHarmonGodzin::btnDodajPunktClick);
  connect(btnAddPoint, &QPushButton::clicked, this, &TformHarmonGodzin::btnAddPointClick);
  connect(gridPunkty, &QTableView::doubleClicked, this, &TformHarmonGodzin::btnAddPointClick);
  connect(btnEdytujPunkt, &QPushButton::clicked, this, &TformHarmonGodzin::btnEdytujPunktClick);
  connect(gridHarmonPkt, &QTableView::doubleClicked, this, &TformHarmonGodzin::btnEdytujPunktClick);
  connect(btnUsunPunkt, &QPushButton::clicked, this, &TformHarmonGodzin::btnUsunPunktClick);
  connect(gridHarmonPkt->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &TformHarmonGodzin::gridHarmonPktTitleClick);
  connect(menuKopiuj, &QMenu::triggered, this, &TformHarmonGodzin::Zmieniajcnumerpunktuna1Click);
  connect(menuZmien, &QMenu::triggered, this, &TformHarmonGodzin::mnZmienNumerClick);
  connect(btnExport, &QPushButton::clicked, this, &TformHarmonGodzin::btnExportClick);
  connect(btnImport, &QPushButton::clicked, this, &TformHarmonGodzin::btnImportClick);

  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged,
          this, &TformHarmonGodzin::Retranslate);
}

TformHarmonGodzin::~TformHarmonGodzin() {
  // The shared entry query goes back to its own text for other users.
  dm->tbHarmGodzPkty.Close();
}

QString TformHarmonGodzin::Text(const char* key) const {
  return platform::lang::Table::Get(kTable).Text(QLatin1String(key));
}

void TformHarmonGodzin::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
  schedulesModel_.SetColumns({{QStringLiteral("HG_NUMER"), Text("gridHarmon.Columns.0")},
                              {QStringLiteral("HG_NAZWA"), Text("gridHarmon.Columns.1")}});
  entriesModel_.SetColumns({{QStringLiteral("HGP_NUMERPUNKTU"), Text("gridHarmonPkt.Columns.0")},
                            {QStringLiteral("HGP_AKTYWNY_CALC"), Text("gridHarmonPkt.Columns.1")},
                            {QStringLiteral("HGP_DZIEN_CALC"), Text("gridHarmonPkt.Columns.2")},
                            {QStringLiteral("HGP_CZAS"), Text("gridHarmonPkt.Columns.3")},
                            {QStringLiteral("HGP_TOLERANCJA"), Text("gridHarmonPkt.Columns.4")},
                            {QStringLiteral("HGP_OSOBA_CALC"), Text("gridHarmonPkt.Columns.5")}});
  pointsModel_.SetColumns({{QStringLiteral("I_KODKARTY"), Text("gridPunkty.Columns.0")},
                           {QStringLiteral("I_NAZWAKARTY"), Text("gridPunkty.Columns.1")},
                           {QStringLiteral("I_STATUS_CALC"), Text("gridPunkty.Columns.2")}});
  ShowSortMarker();
}

void TformHarmonGodzin::ShowForCurrentGroup() {
  const int group = data::GetCurrentGroup();
  Dataset& schedules = dm->tbHarmonGdzinowe;
  schedules.Close();
  schedules.SetParam(QStringLiteral("HG_GRUPA"), group);
  schedules.Open();
  SortEntries(QLatin1String(schedules::kDefaultHourlySortField));
  tbInfoHarmon.Close();
  if (data::ProgramCurrentGroup().GetMode() == data::kModeSeal) {
    tbInfoHarmon.SetSql(kSealPointsSql);
    tbInfoHarmon.SetParam(QStringLiteral("pGrupaTypSystem"), data::GroupTypeOfMode(data::kModeSeal));
  } else {
    tbInfoHarmon.SetSql(kPointsSql);
  }
  tbInfoHarmon.SetParam(QStringLiteral("pGrupa"), group);
  tbInfoHarmon.Open();
  platform::ui::FitGridColumns(gridPunkty);
  platform::ui::ExecDialog(this);
}

// --- Schedules ------------------------------------------------------------------------

void TformHarmonGodzin::btnAddHarmonClick() {
  data_ui::Guarded(this, [&] {
    const int group = data::GetCurrentGroup();
    QString name;
    int number = schedules::ProposedHourlyScheduleNumber(group);
    if (!schedules::ui::EditHourlyScheduleHeader(this, name, number)) return;
    Dataset& s = dm->tbHarmonGdzinowe;
    s.Append();
    s.FieldByName(QStringLiteral("HG_GRUPA")).SetValue(group);
    s.FieldByName(QStringLiteral("HG_NAZWA")).SetValue(name);
    s.FieldByName(QStringLiteral("HG_NUMER")).SetValue(number);
    s.Post();
    dm->trDORNIK.CommitRetaining();
  });
}

void TformHarmonGodzin::btnEdHarmonClick() {
  Dataset& s = dm->tbHarmonGdzinowe;
  if (s.IsEmpty()) return;
  data_ui::Guarded(this, [&] {
    QString name = s.FieldByName(QStringLiteral("HG_NAZWA")).AsString();
    int number = s.FieldByName(QStringLiteral("HG_NUMER")).AsInteger();
    if (!schedules::ui::EditHourlyScheduleHeader(this, name, number)) return;
    s.Edit();
    s.FieldByName(QStringLiteral("HG_NAZWA")).SetValue(name);
    s.FieldByName(QStringLiteral("HG_NUMER")).SetValue(number);
    s.Post();
    dm->trDORNIK.CommitRetaining();
  });
}

void TformHarmonGodzin::btnDelHarmonClick() {
  Dataset& s = dm->tbHarmonGdzinowe;
  if (s.IsEmpty()) return;
  if (!core::AskYesNo(Text("IDS_20"), this)) return;
  data_ui::Guarded(this, [&] {
    const int id = s.FieldByName(QStringLiteral("HARMON_GODZIN_ID")).AsInteger();
    s.Delete();
    dm->trDORNIK.CommitRetaining();
    schedules::DeleteHourlyScheduleEntries(id);
  });
}

// --- Entries ------------------------------------------------------------------------------

bool TformHarmonGodzin::CheckedPointInOtherSchedule(int point) {
  const int schedule =
      dm->tbHarmonGdzinowe.FieldByName(QStringLiteral("HARMON_GODZIN_ID")).AsInteger();
  if (!schedules::PointInOtherHourlySchedule(data::GetCurrentGroup(), schedule, point)) return true;
  return core::AskYesNo(Text("IDS_39") + QLatin1Char('\r') + Text("IDS_40"), this);
}

void TformHarmonGodzin::AddEntry(int point) {
  Dataset& s = dm->tbHarmonGdzinowe;
  if (s.IsEmpty()) {
    core::ShowWarning(Text("IDS_75"), this);
    return;
  }
  data_ui::Guarded(this, [&] {
    schedules::ui::HourlyEntryValues v{true, point, 0, 1, QTime(0, 0), 0};
    if (!schedules::ui::EditHourlyEntry(this, v)) return;
    if (!CheckedPointInOtherSchedule(v.point)) return;
    Dataset& e = dm->tbHarmGodzPkty;
    e.Append();
    e.FieldByName(QStringLiteral("HGP_AKTYWNY")).SetValue(v.active ? 1 : 0);
    e.FieldByName(QStringLiteral("HGP_HARMONOGRAMID"))
        .SetValue(s.FieldByName(QStringLiteral("HARMON_GODZIN_ID")).Value());
    e.FieldByName(QStringLiteral("HGP_NUMERPUNKTU")).SetValue(v.point);
    e.FieldByName(QStringLiteral("HGP_OSOBA")).SetValue(v.person);
    e.FieldByName(QStringLiteral("HGP_TOLERANCJA")).SetValue(v.tolerance);
    e.FieldByName(QStringLiteral("HGP_CZAS")).SetValue(v.time);
    e.FieldByName(QStringLiteral("HGP_DZIEN")).SetValue(v.day);
    e.Post();
    dm->trDORNIK.CommitRetaining();
  });
}

void TformHarmonGodzin::btnDodajPunktClick() { AddEntry(0); }

void TformHarmonGodzin::btnAddPointClick() {
  if (tbInfoHarmon.IsEmpty()) return;
  AddEntry(tbInfoHarmon.FieldByName(QStringLiteral("I_KODKARTY")).AsInteger());
}

void TformHarmonGodzin::btnEdytujPunktClick() {
  Dataset& e = dm->tbHarmGodzPkty;
  if (e.IsEmpty()) {
    core::ShowWarning(Text("IDS_27"), this);
    return;
  }
  data_ui::Guarded(this, [&] {
    const schedules::HourlyEntry entry = schedules::HourlyEntryAt(e, e.CurrentRow());
    schedules::ui::HourlyEntryValues v{entry.active == 1, entry.point, entry.person,
                                       entry.tolerance, entry.time, entry.day};
    if (!schedules::ui::EditHourlyEntry(this, v)) return;
    if (!CheckedPointInOtherSchedule(v.point)) return;
    e.Edit();
    e.FieldByName(QStringLiteral("HGP_AKTYWNY")).SetValue(v.active ? 1 : 0);
    e.FieldByName(QStringLiteral("HGP_NUMERPUNKTU")).SetValue(v.point);
    e.FieldByName(QStringLiteral("HGP_OSOBA")).SetValue(v.person);
    e.FieldByName(QStringLiteral("HGP_TOLERANCJA")).SetValue(v.tolerance);
    e.FieldByName(QStringLiteral("HGP_CZAS")).SetValue(v.time);
    e.FieldByName(QStringLiteral("HGP_DZIEN")).SetValue(v.day);
    e.Post();
    dm->trDORNIK.CommitRetaining();
  });
}

void TformHarmonGodzin::btnUsunPunktClick() {
  Dataset& e = dm->tbHarmGodzPkty;
  if (e.IsEmpty()) return;
  if (!core::AskYesNo(Text("IDS_23"), this)) return;
  data_ui::Guarded(this, [&] {
    e.Delete();
    dm->trDORNIK.CommitRetaining();
  });
}

void TformHarmonGodzin::SortEntries(const QString& field) {
  FSortField = field;
  Dataset& e = dm->tbHarmGodzPkty;
  e.Close();
  e.SetSql(schedules::HourlyEntriesSql(field));
  e.Open();
  ShowSortMarker();
}

void TformHarmonGodzin::ShowSortMarker() {
  const int column = entriesModel_.ColumnOfField(FSortField);
  if (column >= 0)
    gridHarmonPkt->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
  else
    gridHarmonPkt->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void TformHarmonGodzin::gridHarmonPktTitleClick(int column) {
  const QString field = entriesModel_.ColumnField(column);
  if (field.isEmpty()) return;
  data_ui::Guarded(this, [&] { SortEntries(field); });
}

std::vector<int> TformHarmonGodzin::MarkedEntryRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : gridHarmonPkt->selectionModel()->selectedRows())
    rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<schedules::HourlyEntry> TformHarmonGodzin::MarkedEntries() const {
  std::vector<schedules::HourlyEntry> entries;
  for (const int row : MarkedEntryRows())
    entries.push_back(schedules::HourlyEntryAt(dm->tbHarmGodzPkty, row));
  return entries;
}

void TformHarmonGodzin::ReopenEntries() {
  dm->tbHarmGodzPkty.Close();
  dm->tbHarmGodzPkty.Open();
}

bool TformHarmonGodzin::AskEntryChange(QAction* item, EntryChange& change, bool forCopy) {
  if (item == Zmieniajcnumerpunktuna1 || item == mnZmienNumer) {
    change.kind = EntryChangeKind::Point;
    change.value = 32;
    return AskNumber(this, change.value, Text("IDS_90"), 32, 255);
  }
  if (item == Zmieniajcporodczytunao1 || item == mnZmienPore) {
    change.kind = EntryChangeKind::Time;
    change.newTime = QTime(0, 0);
    return schedules::ui::AskReadingTimeChange(this, change.newTime, change.minutes);
  }
  if (item == zmieniajcdzienodczytuna1 || item == mnZmienDzien) {
    change.kind = EntryChangeKind::Day;
    return schedules::ui::AskReadingDayChange(this, change.value);
  }
  if (forCopy) return false;
  if (item == mnZmienAktywny) {
    change.kind = EntryChangeKind::Active;
    change.value = core::AskYesNo(Text("IDS_105"), this) ? 1 : 0;
    return true;
  }
  if (item == mnZmienTolerancje) {
    change.kind = EntryChangeKind::Tolerance;
    change.value = 0;
    return AskNumber(this, change.value, Text("IDS_107"), 0, 255);
  }
  if (item == mnZmienOsobe) {
    change.kind = EntryChangeKind::Person;
    return schedules::ui::AskPersonChange(this, change.value);
  }
  return false;
}

void TformHarmonGodzin::Zmieniajcnumerpunktuna1Click(QAction* item) {
  const auto marked = MarkedEntries();
  if (marked.empty()) {
    core::ShowWarning(Text("IDS_89"), this);
    return;
  }
  EntryChange change;
  if (!AskEntryChange(item, change, true)) return;
  data_ui::Guarded(this, [&] {
    struct Reopen {
      TformHarmonGodzin* w;
      ~Reopen() { w->ReopenEntries(); }
    } reopen{this};
    schedules::CopyHourlyEntries(marked, change);
  });
}

void TformHarmonGodzin::mnZmienNumerClick(QAction* item) {
  const auto marked = MarkedEntries();
  if (marked.empty()) {
    core::ShowWarning(Text("IDS_103"), this);
    return;
  }
  EntryChange change;
  if (!AskEntryChange(item, change, false)) return;
  data_ui::Guarded(this, [&] {
    struct Reopen {
      TformHarmonGodzin* w;
      ~Reopen() { w->ReopenEntries(); }
    } reopen{this};
    schedules::ChangeHourlyEntries(marked, change);
  });
}

// --- Export and import -----------------------------------------------------------------

QString TformHarmonGodzin::AskXmlFile(bool save) {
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

void TformHarmonGodzin::btnExportClick() {
  Dataset& s = dm->tbHarmonGdzinowe;
  if (s.IsEmpty()) {
    core::ShowWarning(Text("IDS_49"), this);
    return;
  }
  QString path = AskXmlFile(true);
  if (path.isEmpty()) return;
  if (!path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) path += QStringLiteral(".xml");
  if (QFile::exists(path) && !core::AskYesNo(Text("IDS_52"), this)) return;
  bool saved = false;
  try {
    HourglassCursor hourglass;
    const auto packet =
        rbExportAll->isChecked()
            ? schedules::HourlyExportOfGroup(data::GetCurrentGroup())
            : schedules::HourlyExportOfSchedule(
                  s.FieldByName(QStringLiteral("HARMON_GODZIN_ID")).AsInteger());
    saved = platform::datapacket::SavePacketFile(path, packet);
  } catch (const platform::db::DbError&) {
    saved = false;
  }
  if (saved)
    core::ShowInfo(Text("IDS_57"), this);
  else
    core::ShowWarning(Text("IDS_56"), this);
}

void TformHarmonGodzin::MoveGroupSchedules(int fromGroup, int toGroup) {
  schedules::MoveHourlyGroupSchedules(fromGroup, toGroup);
}

void TformHarmonGodzin::btnImportClick() {
  const QString path = AskXmlFile(false);
  if (path.isEmpty()) return;
  platform::datapacket::Packet packet;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) ||
      !platform::datapacket::ReadPacketWithFields(file.readAll(), schedules::HourlyPacketFieldNames(),
                                                  &packet)) {
    core::ShowWarning(Text("IDS_69") + QLatin1Char('\r') + Text("IDS_70"), this);
    return;
  }
  const int group = data::GetCurrentGroup();
  const bool single = schedules::IsSingleHourlySchedule(packet);
  auto imported = platform::datapacket::TableFromPacket(packet, QStringLiteral("dsImport"));
  Dataset& headers = dm->tbHarmonGdzinowe;
  Dataset& entries = dm->tbHarmGodzPkty;
  bool ok = false;
  bool parked = false;
  try {
    int number = 0;
    if (single) {
      number = AskImportedScheduleNumber(
          this, imported->FieldByName(QStringLiteral("HG_NUMER")).AsInteger());
    } else {
      MoveGroupSchedules(group, data::kStagingGroup);
      parked = true;
    }
    headers.Close();
    headers.Open();
    entries.Close();
    entries.Open();
    HourglassCursor hourglass;
    ok = single ? schedules::ImportOneHourlySchedule(*imported, number, headers, entries)
                : schedules::ImportAllHourlySchedules(*imported, headers, entries);
  } catch (const platform::db::DbError&) {
    ok = false;
  }
  data_ui::Guarded(this, [&] {
    if (ok) {
      dm->trDORNIK.CommitRetaining();
    } else {
      // Nothing copied stays: the old schedule of a single import comes back,
      // and a group whose schedules were parked gets them back.
      dm->trDORNIK.RollbackRetaining();
      if (parked) MoveGroupSchedules(data::kStagingGroup, group);
    }
    headers.Close();
    headers.Open();
  });
  if (ok)
    core::ShowInfo(Text("IDS_72"), this);
  else
    core::ShowWarning(Text("IDS_73"), this);
}

namespace schedules::ui {

void ShowHourlySchedules(QWidget* owner) {
  TformHarmonGodzin window(owner);
  data_ui::Guarded(owner, [&] { window.ShowForCurrentGroup(); });
}

}  // namespace schedules::ui
