#include "schedules/ui/patrol_schedules_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "core/session.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "data/dm_texts.h"
#include "data/kinds.h"
#include "data/ui/name_dialogs.h"
#include "data/ui/point_row_colors.h"
#include "devices/config_transfer.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "devices/readout_commands.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/dataset_model.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/serial/com_port.h"
#include "platform/ui/grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "schedules/patrol_schedules.h"
#include "schedules/schedule_file.h"
#include "schedules/schedule_transfer.h"
#include "schedules/ui/element_dialog.h"
#include "schedules/ui/header_dialog.h"
#include "schedules/ui/schedule_number_dialog.h"

TformHarmonogramy* formHarmonogramy = nullptr;

namespace {

constexpr const char* kTable = "patrol_schedules_window";
using platform::dataset::Dataset;
using platform::dataset::DatasetModel;

int FieldInt(Dataset& d, const char* name) { return d.FieldByName(QLatin1String(name)).AsInteger(); }

int NumberOr(const QLineEdit* field, int fallback) {
  bool ok = false;
  const int value = field->text().trimmed().toInt(&ok);
  return ok ? value : fallback;
}

// The dialogs made at start; made here when the window is used without them.
TformHarmoNaglowek& HeaderDialog(QWidget* owner) {
  if (!formHarmoNaglowek) formHarmoNaglowek = new TformHarmoNaglowek(owner);
  return *formHarmoNaglowek;
}
TformHarmoElem& ElementDialog(QWidget* owner) {
  if (!formHarmoElem) formHarmoElem = new TformHarmoElem(owner);
  return *formHarmoElem;
}

}  // namespace

TformHarmonogramy::TformHarmonogramy(QWidget* owner) : QDialog(owner) {
  setObjectName("formHarmonogramy");
  const auto grid = [this](const char* name) {
    auto* g = new QTableView(this);
    g->setObjectName(name);
    platform::ui::SetUpGrid(g);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    return g;
  };
  const auto button = [this](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };
  const auto tool = [this](const char* name) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
  };
  const auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    return l;
  };
  const auto menu = [this](const char* name, QWidget* target, std::initializer_list<std::pair<const char*, void (TformHarmonogramy::*)()>> items) {
    auto* m = new QMenu(this);
    m->setObjectName(name);
    for (const auto& [item, slot] : items) {
      QAction* action = m->addAction(QString());
      action->setObjectName(item);
      connect(action, &QAction::triggered, this, slot);
    }
    connect(target, &QWidget::customContextMenuRequested, m,
            [m, target](const QPoint& at) { m->popup(target->mapToGlobal(at)); });
    return m;
  };

  gridHarmon = grid("gridHarmon");
  btnAddHarmon = button("btnAddHarmon");
  btnEdHarmon = button("btnEdHarmon");
  btnDelHarmon = button("btnDelHarmon");
  lblTolerancjaOpis = label("lblTolerancjaOpis");
  labTolerancja = label("labTolerancja");
  lblTolerancjaMin = label("lblTolerancjaMin");
  btnZmienTolerancje = button("btnZmienTolerancje");
  gridPunkty = grid("gridPunkty");
  btnAddPoint = button("btnAddPoint");
  gridHarmonPkt = grid("gridHarmonPkt");
  RxSpeedButton5 = tool("RxSpeedButton5");
  RxSpeedButton6 = tool("RxSpeedButton6");
  RxSpeedButton4 = tool("RxSpeedButton4");
  RxSpeedButton8 = tool("RxSpeedButton8");
  RxSpeedButton7 = tool("RxSpeedButton7");
  btnZapiszDoCzytnika = button("btnZapiszDoCzytnika");
  btnReadHarmon = button("btnReadHarmon");
  postep_z = new QProgressBar(this);
  postep_z->setObjectName("postep_z");
  postep_z->setRange(0, schedules::kDeviceSlots);
  postep_z->setValue(0);
  btnExport = button("btnExport");
  btnImport = button("btnImport");
  rbExportAll = new QRadioButton(this);
  rbExportAll->setObjectName("rbExportAll");
  rbExportAll->setChecked(true);
  rbSelected = new QRadioButton(this);
  rbSelected->setObjectName("rbSelected");

  popHarmon = menu("popHarmon", gridHarmon,
                   {{"popHarmonDodaj", &TformHarmonogramy::btDodajClick},
                    {"popHarmonEdytuj", &TformHarmonogramy::btEdytujClick},
                    {"popHarmonUsun", &TformHarmonogramy::btKasujClick}});
  popPunkty = menu("popPunkty", gridPunkty, {{"popPunktyDodaj", &TformHarmonogramy::btnAddPointClick}});
  popHarmEl = menu("popHarmEl", gridHarmonPkt,
                   {{"popHarmElDodaj", &TformHarmonogramy::btDodajElemClick},
                    {"popHarmElEdytuj", &TformHarmonogramy::btEdytujElemClick},
                    {"popHarmElUsun", &TformHarmonogramy::btKasujElemClick},
                    {"popHarmElWGore", &TformHarmonogramy::btnUpClick},
                    {"popHarmElWDol", &TformHarmonogramy::btnDownClick}});

  // Layout: schedules on the left, their elements in the middle, the
  // group's points on the right; transfer and file below.
  auto* schedulesBox = new QVBoxLayout;
  schedulesBox->addWidget(gridHarmon, 1);
  auto* scheduleButtons = new QHBoxLayout;
  for (QWidget* w : {btnAddHarmon, btnEdHarmon, btnDelHarmon}) scheduleButtons->addWidget(w);
  schedulesBox->addLayout(scheduleButtons);
  auto* tolerance = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(lblTolerancjaOpis), static_cast<QWidget*>(labTolerancja),
                     static_cast<QWidget*>(lblTolerancjaMin), static_cast<QWidget*>(btnZmienTolerancje)})
    tolerance->addWidget(w);
  tolerance->addStretch(1);
  schedulesBox->addLayout(tolerance);
  auto* elementsBox = new QVBoxLayout;
  elementsBox->addWidget(gridHarmonPkt, 1);
  auto* elementButtons = new QHBoxLayout;
  for (QWidget* w : {RxSpeedButton5, RxSpeedButton6, RxSpeedButton4, RxSpeedButton8, RxSpeedButton7})
    elementButtons->addWidget(w);
  elementButtons->addStretch(1);
  elementsBox->addLayout(elementButtons);
  auto* pointsBox = new QVBoxLayout;
  pointsBox->addWidget(gridPunkty, 1);
  pointsBox->addWidget(btnAddPoint);
  auto* lists = new QHBoxLayout;
  lists->addLayout(schedulesBox, 3);
  lists->addLayout(elementsBox, 3);
  lists->addLayout(pointsBox, 2);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(btnZapiszDoCzytnika);
  bottom->addWidget(btnReadHarmon);
  bottom->addWidget(postep_z, 1);
  bottom->addWidget(rbExportAll);
  bottom->addWidget(rbSelected);
  bottom->addWidget(btnExport);
  bottom->addWidget(btnImport);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addLayout(bottom);

  connect(btnAddHarmon, &QPushButton::clicked, this, &TformHarmonogramy::btDodajClick);
  connect(btnEdHarmon, &QPushButton::clicked, this, &TformHarmonogramy::btEdytujClick);
  connect(btnDelHarmon, &QPushButton::clicked, this, &TformHarmonogramy::btKasujClick);
  connect(gridHarmon, &QTableView::doubleClicked, this, &TformHarmonogramy::btEdytujClick);
  connect(btnAddPoint, &QPushButton::clicked, this, &TformHarmonogramy::btnAddPointClick);
  connect(gridPunkty, &QTableView::doubleClicked, this, &TformHarmonogramy::btnAddPointClick);
  connect(RxSpeedButton5, &QToolButton::clicked, this, &TformHarmonogramy::btDodajElemClick);
  connect(RxSpeedButton6, &QToolButton::clicked, this, &TformHarmonogramy::btEdytujElemClick);
  connect(gridHarmonPkt, &QTableView::doubleClicked, this, &TformHarmonogramy::btEdytujElemClick);
  connect(RxSpeedButton4, &QToolButton::clicked, this, &TformHarmonogramy::btKasujElemClick);
  connect(RxSpeedButton8, &QToolButton::clicked, this, &TformHarmonogramy::btnUpClick);
  connect(RxSpeedButton7, &QToolButton::clicked, this, &TformHarmonogramy::btnDownClick);
  connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
  connect(btnImport, &QPushButton::clicked, this, &TformHarmonogramy::btnImportClick);
  connect(btnZmienTolerancje, &QPushButton::clicked, this, &TformHarmonogramy::btnZmienTolerancjeClick);
  connect(btnZapiszDoCzytnika, &QPushButton::clicked, this, &TformHarmonogramy::btnZapiszDoCzytnikaClick);
  connect(btnReadHarmon, &QPushButton::clicked, this, &TformHarmonogramy::btOdczytajZCzytnikaClick);

  tbInfoHarmon_ = std::make_unique<Dataset>(QStringLiteral("tbInfoHarmon"));
  tbInfoHarmon_->SetDatabase(&dm->dbDORNIK);
  tbInfoHarmon_->SetTransaction(&dm->trDORNIK);
  tbInfoHarmon_->SetSql(QStringLiteral("select * from info where i_grupa = :GRUPA and i_wersja = %1 "
                                       "and i_kodkarty > 31 order by i_kodkarty")
                            .arg(data::kWorkingVersion));
  tbInfoHarmon_->AddCalculatedField(QStringLiteral("I_STATUS_CALC"), platform::dataset::FieldType::Text, 30);
  tbInfoHarmon_->AddCalculatedField(QStringLiteral("I_NROBCH_CALC"), platform::dataset::FieldType::Text, 5);
  tbInfoHarmon_->SetCalcFields([](Dataset& d) {
    const data::PointFlags point = data::PointFlags::FromRow(d);
    d.FieldByName(QStringLiteral("I_STATUS_CALC")).SetValue(data::PointKindText(point));
    d.FieldByName(QStringLiteral("I_NROBCH_CALC"))
        .SetValue(point.obchodowy == QStringLiteral("T") ? QString::number(point.harmonogram) : QStringLiteral("-"));
  });
  dsInfoHarmon_ = std::make_unique<DatasetModel>(tbInfoHarmon_.get(), QStringLiteral("dsInfoHarmon"));
  pointColours_ = new PointRowColours(tbInfoHarmon_.get(), this);
  pointColours_->setSourceModel(dsInfoHarmon_.get());
  gridPunkty->setModel(pointColours_);
  dsInfoHarmon_->BindSelection(gridPunkty->selectionModel());
  gridHarmon->setModel(&dm->dsHarmonogram_N);
  dm->dsHarmonogram_N.BindSelection(gridHarmon->selectionModel());
  gridHarmonPkt->setModel(&dm->dsHarmonogram_E);
  dm->dsHarmonogram_E.BindSelection(gridHarmonPkt->selectionModel());

  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformHarmonogramy::Retranslate);
}

TformHarmonogramy::~TformHarmonogramy() {
  if (formHarmonogramy == this) formHarmonogramy = nullptr;
}

QString TformHarmonogramy::Text(const char* key) const {
  return platform::lang::Table::Get(kTable).Text(QLatin1String(key));
}

void TformHarmonogramy::Warn(const char* key) { core::ShowWarning(Text(key), this); }

template <typename F>
void TformHarmonogramy::Guarded(F&& command) {
  try {
    command();
  } catch (const platform::db::DbError& e) {
    core::ShowWarning(e.message(), this);
  }
}

int TformHarmonogramy::ShowModal() { return platform::ui::ExecDialog(this); }

void TformHarmonogramy::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Guarded([this] { FormShow(); });
}

void TformHarmonogramy::closeEvent(QCloseEvent* event) {
  tbInfoHarmon_->Close();
  QDialog::closeEvent(event);
}

void TformHarmonogramy::FormShow() {
  const int group = data::GetCurrentGroup();
  tbInfoHarmon_->Close();
  tbInfoHarmon_->SetParam(QStringLiteral("GRUPA"), group);
  tbInfoHarmon_->Open();
  {
    // Stale copies of group -1 are deleted only when no other workstation
    // is staging schedules into it.
    schedules::StagingLock lock;
    if (lock.Acquired())
      schedules::ClearStagedSchedules();
    else
      Warn("StagedElsewhere");
  }
  schedules::EnsureDeviceSlots(group);
  dm->tbHarmonogram_N.SetParam(QStringLiteral("NCZ"), group);
  ReopenScheduleQueries();
  ReadGroupTolerance();
  const bool transfer = !data::IsAnyPointsGroup();
  btnZapiszDoCzytnika->setEnabled(transfer);
  btnReadHarmon->setEnabled(transfer);
  platform::ui::FitGridColumns(gridHarmon);
  platform::ui::FitGridColumns(gridPunkty);
}

QString TformHarmonogramy::ReadGroupTolerance() {
  const QString text = schedules::ReadGroupTolerance();
  labTolerancja->setText(text);
  return text;
}

void TformHarmonogramy::ReopenScheduleQueries() {
  dm->tbHarmonogram_N.Close();
  dm->tbHarmonogram_N.Open();
  dm->tbHarmonogram_E.Close();
  dm->tbHarmonogram_E.Open();
}

void TformHarmonogramy::btnZmienTolerancjeClick() {
  Guarded([this] {
    bool ok = false;
    int minutes = labTolerancja->text().trimmed().toInt(&ok);
    if (!ok) minutes = 0;
    if (!AskNumber(this, minutes, Text("IDS_222") + QLatin1Char('\r') + Text("IDS_223"), 0, 255)) return;
    labTolerancja->setText(QString::number(minutes));
    schedules::ChangeGroupTolerance(minutes);
    const int number = SelectedScheduleNumber();
    ReopenScheduleQueries();  // the slots' tolerances shown change with it
    SelectSchedule(number);
  });
}

// --- Selection --------------------------------------------------------------------------------

int TformHarmonogramy::SelectedScheduleId() {
  Dataset& n = dm->tbHarmonogram_N;
  return n.Active() && !n.IsEmpty() ? FieldInt(n, "HARMONOGRAM_N_ID") : -1;
}
int TformHarmonogramy::SelectedScheduleNumber() {
  Dataset& n = dm->tbHarmonogram_N;
  return n.Active() && !n.IsEmpty() ? FieldInt(n, "HN_NUMER") : 0;
}
bool TformHarmonogramy::SelectedScheduleBlanked() {
  Dataset& n = dm->tbHarmonogram_N;
  return n.Active() && !n.IsEmpty() && FieldInt(n, "HN_SKASOWANY") == 1;
}
int TformHarmonogramy::SelectedElementId() {
  Dataset& e = dm->tbHarmonogram_E;
  return e.Active() && !e.IsEmpty() ? FieldInt(e, "HARMONOGRAM_E_ID") : -1;
}
int TformHarmonogramy::SelectedElementKind() { return FieldInt(dm->tbHarmonogram_E, "HE_KONCZACY"); }

void TformHarmonogramy::SelectSchedule(int number) {
  dm->tbHarmonogram_N.Locate(QStringLiteral("HN_NUMER"), number);
}
void TformHarmonogramy::SelectElement(int elementId) {
  dm->tbHarmonogram_E.Locate(QStringLiteral("HARMONOGRAM_E_ID"), elementId);
}

// --- Schedules ---------------------------------------------------------------------------------

void TformHarmonogramy::btDodajClick() {
  Guarded([this] {
    TformHarmoNaglowek& dialog = HeaderDialog(this);
    const int number = schedules::NextFreeScheduleNumber();
    dialog.edNr->setText(QString::number(number));
    dialog.edCzas->setText(QStringLiteral("0"));
    dialog.edTolerancja->setText(QStringLiteral("0"));
    dialog.edNazwa->clear();
    dialog.SetRandomChosen(false);
    if (dialog.ShowForSchedule(-1, 0, false) != QDialog::Accepted) return;
    schedules::ScheduleHeader h;
    h.number = NumberOr(dialog.edNr, number);
    h.name = dialog.edNazwa->text();
    h.interval = h.number <= schedules::kDeviceSlots ? 0 : NumberOr(dialog.edCzas, 0);
    h.tolerance = NumberOr(dialog.edTolerancja, 0);
    h.random = dialog.RandomChosen();
    schedules::InsertSchedule(h, dialog.PendingRanges());
    ReopenScheduleQueries();
    SelectSchedule(h.number);
  });
}

void TformHarmonogramy::btEdytujClick() {
  Guarded([this] {
    if (SelectedScheduleId() < 0) return Warn("IDS_12");
    Dataset& n = dm->tbHarmonogram_N;
    const int id = SelectedScheduleId();
    const int number = SelectedScheduleNumber();
    TformHarmoNaglowek& dialog = HeaderDialog(this);
    dialog.edNr->setText(QString::number(number));
    dialog.edCzas->setText(number <= schedules::kDeviceSlots ? QStringLiteral("0")
                                                             : QString::number(FieldInt(n, "HN_CZASOBCHODOW")));
    dialog.edTolerancja->setText(QString::number(FieldInt(n, "HN_TOLERANCJA")));
    dialog.edNazwa->setText(n.FieldByName(QStringLiteral("HN_NAZWA")).AsString().trimmed());
    dialog.SetRandomChosen(FieldInt(n, "HN_LOSOWANY") == 1);
    if (dialog.ShowForSchedule(id, number, SelectedScheduleBlanked()) != QDialog::Accepted) {
      ReopenScheduleQueries();  // ranges changed meanwhile stay stored
      SelectSchedule(number);
      return;
    }
    schedules::ScheduleHeader h;
    h.number = NumberOr(dialog.edNr, number);
    h.name = dialog.edNazwa->text();
    h.interval = h.number <= schedules::kDeviceSlots ? 0 : NumberOr(dialog.edCzas, 0);
    h.tolerance = NumberOr(dialog.edTolerancja, 0);
    h.random = dialog.RandomChosen();
    h.blanked = false;  // editing revives a blanked slot
    schedules::UpdateSchedule(id, h);
    ReopenScheduleQueries();
    SelectSchedule(h.number);
  });
}

void TformHarmonogramy::btKasujClick() {
  Guarded([this] {
    if (SelectedScheduleId() < 0) return;
    if (platform::ui::ShowMessage(this, Text("IDS_29"), Text("IDS_28"), platform::ui::Icon::Question,
                                  platform::ui::Buttons::YesNo) != platform::ui::Answer::Yes)
      return;
    const int number = SelectedScheduleNumber();
    schedules::DeleteSchedule(number, SelectedScheduleId());
    ReopenScheduleQueries();
    SelectSchedule(number);
  });
}

// --- Elements -----------------------------------------------------------------------------------

bool TformHarmonogramy::RefusedAsElement(int pointCode) {
  switch (schedules::CheckElementPoint(pointCode, SelectedScheduleNumber())) {
    case schedules::ElementRefusal::OwnRoundPoint: Warn("IDS_21"); return true;
    case schedules::ElementRefusal::IncidentPoint: Warn("IDS_22"); return true;
    case schedules::ElementRefusal::None: return false;
  }
  return false;
}

void TformHarmonogramy::AddElement(int pointCode) {
  const int id = SelectedScheduleId();
  const int number = SelectedScheduleNumber();
  if (id < 0) return;
  if (SelectedScheduleBlanked()) {
    schedules::ReviveSchedule(id);
    ReopenScheduleQueries();
    SelectSchedule(number);
  }
  TformHarmoElem& dialog = ElementDialog(this);
  const bool ownTolerance = pointCode == -1 || number > schedules::kDeviceSlots;
  if (dialog.ShowForElement(pointCode, -1, ownTolerance, -1, true) != QDialog::Accepted) return;
  const int code = NumberOr(dialog.edPunkt, 0);
  if (pointCode == -1 && RefusedAsElement(code)) return;
  const int element =
      schedules::AppendElement(id, {code, NumberOr(dialog.edCzas, 0), NumberOr(dialog.edTolerancja, 0)});
  dm->tbHarmonogram_E.Close();
  dm->tbHarmonogram_E.Open();
  SelectElement(element);
}

void TformHarmonogramy::btDodajElemClick() {
  Guarded([this] { AddElement(-1); });
}

void TformHarmonogramy::btnAddPointClick() {
  Guarded([this] {
    if (!tbInfoHarmon_->Active() || tbInfoHarmon_->IsEmpty()) return;
    const int code = FieldInt(*tbInfoHarmon_, "I_KODKARTY");
    if (RefusedAsElement(code)) return;
    AddElement(code);
  });
}

void TformHarmonogramy::btEdytujElemClick() {
  Guarded([this] {
    const int element = SelectedElementId();
    if (element < 0) return Warn("IDS_47");
    const int kind = SelectedElementKind();
    if (kind == schedules::kStartOfRoundRow) return;
    Dataset& e = dm->tbHarmonogram_E;
    TformHarmoElem& dialog = ElementDialog(this);
    const bool ownTolerance = SelectedScheduleNumber() > schedules::kDeviceSlots;
    if (dialog.ShowForElement(FieldInt(e, "HE_NRPUNKTU"), FieldInt(e, "HE_CZASPOMIEDZY"), ownTolerance,
                              FieldInt(e, "HE_TOLERANCJA"), kind != schedules::kRoundCompletionRow) !=
        QDialog::Accepted)
      return;
    schedules::UpdateElement(element, {NumberOr(dialog.edPunkt, 0), NumberOr(dialog.edCzas, 0),
                                       NumberOr(dialog.edTolerancja, 0)});
    e.Close();
    e.Open();
    SelectElement(element);
  });
}

void TformHarmonogramy::btKasujElemClick() {
  Guarded([this] {
    const int element = SelectedElementId();
    if (element < 0 || SelectedElementKind() != schedules::kPointRow) return;
    if (platform::ui::ShowMessage(this, Text("IDS_29"), Text("IDS_28"), platform::ui::Icon::Question,
                                  platform::ui::Buttons::YesNo) != platform::ui::Answer::Yes)
      return;
    schedules::DeleteElement(element);
    dm->tbHarmonogram_E.Close();
    dm->tbHarmonogram_E.Open();
  });
}

void TformHarmonogramy::btnUpClick() {
  Guarded([this] {
    const int element = SelectedElementId();
    if (element < 0 || !schedules::MoveElement(element, true)) return;
    dm->tbHarmonogram_E.Close();
    dm->tbHarmonogram_E.Open();
    SelectElement(element);
  });
}

void TformHarmonogramy::btnDownClick() {
  Guarded([this] {
    const int element = SelectedElementId();
    if (element < 0 || !schedules::MoveElement(element, false)) return;
    dm->tbHarmonogram_E.Close();
    dm->tbHarmonogram_E.Open();
    SelectElement(element);
  });
}

// --- Export and import --------------------------------------------------------------------------

QString TformHarmonogramy::AskFileName(bool save) {
  QFileDialog dialog(this, Text(save ? "saveDlg.Title" : "openDlg.Title"));
  dialog.setObjectName(save ? QStringLiteral("saveDlg") : QStringLiteral("openDlg"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setNameFilter(Text("FileFilter"));
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  if (core::Session* session = core::ProgramSession()) dialog.setDirectory(session->settings.options.exportFolder);
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return QString();
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

void TformHarmonogramy::btnExportClick(const QString& chosenPath) {
  Guarded([&] {
    if (SelectedScheduleId() < 0) return Warn("IDS_103");
    const QString path = chosenPath.isEmpty() ? AskFileName(true) : chosenPath;
    if (path.isEmpty()) return;
    if (QFileInfo::exists(path) && !core::AskYesNo(Text("IDS_105"), this)) return;
    const QByteArray bytes = rbSelected->isChecked() ? schedules::ScheduleFileBytes(0, SelectedScheduleId())
                                                     : schedules::ScheduleFileBytes(0);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
      core::ShowWarning(Text("WriteFailed") + QLatin1Char('\n') + file.errorString(), this);
      return;
    }
    core::ShowInfo(Text("IDS_129"), this);
  });
}

void TformHarmonogramy::btnImportClick() {
  bool completed = false;
  ImportSchedules(completed);
}

bool TformHarmonogramy::ImportSchedules(bool& completed, const QString& chosenPath) {
  completed = false;
  bool imported = false;
  Guarded([&] {
    const QString path = chosenPath.isEmpty() ? AskFileName(false) : chosenPath;
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.exists()) return Warn("IDS_149");
    if (!file.open(QIODevice::ReadOnly)) {
      core::ShowWarning(Text("ReadFailed") + QLatin1Char('\n') + file.errorString(), this);
      return;
    }
    schedules::ScheduleFile parsed = schedules::ParseScheduleFile(file.readAll());
    file.close();
    if (parsed.status == schedules::ScheduleFile::Status::BadMarker) return Warn("IDS_153");
    if (!core::AskYesNo(Text("IDS_154"), this)) return;
    if (parsed.status == schedules::ScheduleFile::Status::BadLine) {
      core::ShowWarning(Text("IDS_155") + QLatin1Char('\n') +
                            Text("BadLine").arg(parsed.badLineNumber).arg(parsed.badLine),
                        this);
      return;
    }
    if (parsed.single && !parsed.schedules.empty())
      schedules::RenumberSchedule(parsed.schedules.front(),
                                  AskImportedScheduleNumber(this, parsed.schedules.front().number.toInt()));
    schedules::StagingLock lock;
    if (!lock.Acquired()) return Warn("StagedElsewhere");
    schedules::ImportScheduleFile(parsed);
    imported = completed = true;
  });
  if (imported) {
    Guarded([this] {
      schedules::EnsureDeviceSlots();
      ReopenScheduleQueries();
    });
    core::ShowInfo(Text("IDS_166"), this);
  }
  return imported;
}

// --- Device transfer ---------------------------------------------------------------------------

namespace {

// Keeps the window out of sight while the description transfer shows its
// own dialogs and notice, and brings it back on every path. Only the widget
// is hidden: QDialog's own hide would end the window's modal loop.
class OutOfSight {
 public:
  explicit OutOfSight(QDialog* window) : window_(window) { window_->QWidget::setVisible(false); }
  ~OutOfSight() { window_->QWidget::setVisible(true); }
  OutOfSight(const OutOfSight&) = delete;
  OutOfSight& operator=(const OutOfSight&) = delete;

 private:
  QDialog* window_;
};

class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

bool TformHarmonogramy::RequireFramedDevice() {
  devices::CloseDeviceSession();
  devices::DeviceState& device = devices::Device();
  device.ConnectionType = devices::DetectConnectionType(true);
  if (device.ConnectionType == devices::kConnectionFramed) return true;
  Warn("IDS_61");
  return false;
}

void TformHarmonogramy::ShowSlotProgress(int slot) { postep_z->setValue(slot); }

void TformHarmonogramy::btnZapiszDoCzytnikaClick() {
  if (!core::AskYesNo(Text("IDS_81"), this) || !RequireFramedDevice()) return;
  // The configuration read before the descriptions stores the device's
  // entries in the group, its old tolerance among them: the device gets the
  // tolerance the window shows, and the group keeps it.
  const QString tolerance = labTolerancja->text().trimmed();
  {
    OutOfSight hidden(this);
    if (!devices::WritePointDescriptions(true, false, 0, this)) return;
  }
  QString failure;
  schedules::TransferResult result = schedules::TransferResult::Failed;
  int slot = 0;
  Guarded([&] {
    try {
      // A flags write that fails ends the write without a message.
      if (!schedules::WriteRandomFlagsToDevice()) return;
      if (!devices::WriteDeviceTolerance(tolerance)) {
        failure = Text("IDS_92");
        return;
      }
      schedules::ChangeGroupTolerance(tolerance.toInt());
      ReadGroupTolerance();
      postep_z->setValue(0);
      WaitCursor wait;
      result = schedules::WriteSchedulesToDevice(0, false, [this](int s) { ShowSlotProgress(s); }, &slot);
      ReopenScheduleQueries();
    } catch (const platform::serial::SerialError& e) {
      failure = Text("IDS_92") + QLatin1Char('\n') + QString::fromLocal8Bit(e.what());
      return;
    }
    switch (result) {
      case schedules::TransferResult::Done:
        postep_z->setValue(postep_z->maximum());
        core::ShowInfo(Text("IDS_93"), this);
        return;
      case schedules::TransferResult::WrongConnection:
        failure = Text("IDS_61");
        return;
      case schedules::TransferResult::NoSchedules:
        failure = Text("IDS_85");
        return;
      case schedules::TransferResult::TooLarge:
        failure = Text("TooLarge").arg(slot);
        return;
      case schedules::TransferResult::Failed:
      case schedules::TransferResult::StagedElsewhere:
        postep_z->setValue(0);
        failure = Text("IDS_92");
        return;
    }
  });
  if (!failure.isEmpty()) core::ShowWarning(failure, this);
}

void TformHarmonogramy::btOdczytajZCzytnikaClick() {
  if (!RequireFramedDevice() || !core::AskYesNo(Text("IDS_62"), this)) return;
  {
    OutOfSight hidden(this);
    if (!devices::ReadPointDescriptionsSession(false, 0, this)) return;
  }
  QString failure;
  bool done = false;
  Guarded([&] {
    try {
      // Nothing is stored from a flags or tolerance read that fails.
      if (!schedules::ReadRandomFlagsFromDevice() || !schedules::ReadToleranceFromDevice()) {
        failure = Text("IDS_77");
        return;
      }
      ReadGroupTolerance();
      postep_z->setValue(0);
      devices::OpenDeviceSession();
      WaitCursor wait;
      switch (schedules::ReadSchedulesFromDevice(0, false, [this](int s) { ShowSlotProgress(s); })) {
        case schedules::TransferResult::Done:
          postep_z->setValue(postep_z->maximum());
          done = true;
          break;
        case schedules::TransferResult::WrongConnection:
          failure = Text("IDS_61");
          break;
        case schedules::TransferResult::StagedElsewhere:
          failure = Text("StagedElsewhere");
          break;
        default:
          postep_z->setValue(0);
          failure = Text("IDS_77");
          break;
      }
    } catch (const platform::serial::SerialError& e) {
      failure = Text("IDS_77") + QLatin1Char('\n') + QString::fromLocal8Bit(e.what());
    }
  });
  Guarded([this] {
    tbInfoHarmon_->Close();
    tbInfoHarmon_->Open();
    ReopenScheduleQueries();
  });
  if (done)
    core::ShowInfo(Text("IDS_78"), this);
  else if (!failure.isEmpty())
    core::ShowWarning(failure, this);
}

void TformHarmonogramy::Retranslate() {
  const platform::lang::Table& table = platform::lang::Table::Get(kTable);
  platform::ui::ApplyWindowTexts(this, table);
  const auto column = [&table](const char* field, const char* key) {
    return DatasetModel::Column{QLatin1String(field), table.Text(QLatin1String(key))};
  };
  dm->dsHarmonogram_N.SetColumns({column("HN_NUMER", "col.Nr"), column("HN_NAZWA_CALC", "col.Nazwa"),
                                  column("HN_CZAS_CALC", "col.Obchod"), column("HN_TOLERANCJA_CALC", "col.Toler"),
                                  column("HN_LOSOWANY_CALC", "col.Losow"), column("HN_ZAKRESY_CALC", "col.Zakresy")});
  dm->dsHarmonogram_E.SetColumns({column("HE_NRPUNKTU", "col.NrPkt"), column("HE_NAZWA", "col.NazwaPunktu"),
                                  column("HE_CZAS_CALC", "col.CzasDo"), column("HE_TOLERANCJA_CALC", "col.TolerPkt")});
  dsInfoHarmon_->SetColumns({column("I_KODKARTY", "col.Nr"), column("I_NAZWAKARTY", "col.Nazwa"),
                             column("I_STATUS_CALC", "col.Status"), column("I_NROBCH_CALC", "col.NrObch")});
}
