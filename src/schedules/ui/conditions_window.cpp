#include "schedules/ui/conditions_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "data/ui/guarded.h"
#include "data/ui/name_dialogs.h"
#include "platform/datapacket/datapacket.h"
#include "platform/dataset/dataset_model.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/serial/com_port.h"
#include "platform/ui/grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_placement.h"
#include "platform/ui/window_texts.h"
#include "schedules/condition_file.h"
#include "schedules/condition_transfer.h"
#include "schedules/conditions.h"
#include "schedules/patrol_schedules.h"
#include "schedules/ui/condition_editor.h"

namespace {

constexpr const char* kTable = "conditions_window";

using platform::dataset::DatasetModel;
using schedules::ConditionImportResult;
using schedules::ConditionTransferResult;

// Restores the cursor when the work is done, however it ends.
struct HourglassCursor {
  HourglassCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~HourglassCursor() { QApplication::restoreOverrideCursor(); }
};

platform::dataset::Dataset& List() { return dm->tbWarunki; }

}  // namespace

TformWarunki::TformWarunki(QWidget* owner, int group) : QDialog(owner), FGroup(group) {
  setObjectName("formWarunki");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const auto button = [this](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };
  const auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    return l;
  };
  dbgRAPORT = new QTableView(this);
  dbgRAPORT->setObjectName("dbgRAPORT");
  platform::ui::SetUpGrid(dbgRAPORT);
  dbgRAPORT->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgRAPORT->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgRAPORT->setSelectionMode(QAbstractItemView::SingleSelection);
  lblTolerancjaOpis = label("lblTolerancjaOpis");
  labTolerancja = label("labTolerancja");
  lblTolerancjaMin = label("lblTolerancjaMin");
  btnZmienTolerancje = button("btnZmienTolerancje");
  btnAddHarmon = button("btnAddHarmon");
  btnEdHarmon = button("btnEdHarmon");
  btnDelHarmon = button("btnDelHarmon");
  btnZapiszDoCzytnika = button("btnZapiszDoCzytnika");
  btnExport = button("btnExport");
  btnImport = button("btnImport");
  btnReadHarmon = button("btnReadHarmon");
  progress = new QProgressBar(this);
  progress->setObjectName("progress");
  progress->setRange(0, schedules::kMaxConditions);
  progress->setValue(0);

  auto* top = new QHBoxLayout;
  top->addWidget(lblTolerancjaOpis);
  top->addWidget(labTolerancja);
  top->addWidget(lblTolerancjaMin);
  top->addWidget(btnZmienTolerancje);
  top->addStretch(1);
  top->addWidget(btnAddHarmon);
  top->addWidget(btnEdHarmon);
  top->addWidget(btnDelHarmon);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(btnZapiszDoCzytnika);
  bottom->addWidget(btnExport);
  bottom->addWidget(btnImport);
  bottom->addWidget(btnReadHarmon);
  bottom->addWidget(progress, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(dbgRAPORT, 1);
  layout->addLayout(bottom);

  connect(btnAddHarmon, &QPushButton::clicked, this, &TformWarunki::btnAddHarmonClick);
  connect(btnEdHarmon, &QPushButton::clicked, this, &TformWarunki::btnEdHarmonClick);
  connect(btnDelHarmon, &QPushButton::clicked, this, &TformWarunki::btnDelHarmonClick);
  connect(btnZmienTolerancje, &QPushButton::clicked, this, &TformWarunki::btnZmienTolerancjeClick);
  connect(btnZapiszDoCzytnika, &QPushButton::clicked, this, &TformWarunki::btnZapiszDoCzytnikaClick);
  connect(btnReadHarmon, &QPushButton::clicked, this, &TformWarunki::btnReadHarmonClick);
  connect(btnExport, &QPushButton::clicked, this, &TformWarunki::btnExportClick);
  connect(btnImport, &QPushButton::clicked, this, &TformWarunki::btnImportClick);
  connect(dbgRAPORT, &QTableView::doubleClicked, this, &TformWarunki::btnEdHarmonClick);

  dbgRAPORT->setModel(&dm->dsWarunki);
  Retranslate();
  List().Close();
  List().SetParam(QStringLiteral("w_grupa"), FGroup);
  List().Open();
  dm->dsWarunki.BindSelection(dbgRAPORT->selectionModel());
  ShowTolerance();
  resize(760, 480);
  if (owner) platform::ui::CentreOn(this, owner);
}

TformWarunki::~TformWarunki() { List().Close(); }

QString TformWarunki::Text(const char* key) const {
  return platform::lang::Table::Get(QLatin1String(kTable)).Text(QLatin1String(key));
}

void TformWarunki::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(QLatin1String(kTable)));
  // The list is ordered by start day and start time: their heads carry the mark.
  const QString sorted = QStringLiteral(" \u25B4");
  dm->dsWarunki.SetColumns({{QStringLiteral("W_DZIENOD_CALC"), Text("col.DzienOd") + sorted},
                            {QStringLiteral("W_GODZINAOD"), Text("col.GodzinaOd") + sorted},
                            {QStringLiteral("W_DZIENDO_CALC"), Text("col.DzienDo")},
                            {QStringLiteral("W_GODZINADO"), Text("col.GodzinaDo")},
                            {QStringLiteral("W_TYPOBCHODU_CALC"), Text("col.TypObchodu")},
                            {QStringLiteral("W_TYPCZASU_CALC"), Text("col.TypCzasu")}});
  platform::ui::FitGridColumns(dbgRAPORT);
}

void TformWarunki::ShowTolerance() {
  data_ui::Guarded(this, [this] { labTolerancja->setText(schedules::ReadGroupTolerance(FGroup)); });
}

void TformWarunki::ReopenList(int currentId) {
  data_ui::Guarded(this, [&] {
    data::ReopenQuery(List());
    if (currentId != 0) List().Locate(QStringLiteral("WARUNKI_ID"), currentId);
  });
}

int TformWarunki::SelectedId() const {
  if (!List().Active() || List().IsEmpty()) return 0;
  return List().FieldByName(QStringLiteral("WARUNKI_ID")).AsInteger();
}

void TformWarunki::btnAddHarmonClick() {
  int id = 0;
  data_ui::Guarded(this, [&] {
    if (schedules::ConditionCount(FGroup) >= schedules::kMaxConditions) {
      core::ShowWarning(Text("IDS_36"), this);
      return;
    }
    devices::TWarunek record;
    if (!EditCondition(this, record, schedules::GroupDayMode(FGroup), 0, true, FGroup)) return;
    const schedules::ConditionValues values = record.GetValues();
    if (values.startDay != 0) id = schedules::InsertCondition(values, FGroup);
  });
  ReopenList(id);
}

void TformWarunki::btnEdHarmonClick() {
  const int id = SelectedId();
  if (id == 0) return;
  data_ui::Guarded(this, [&] {
    devices::TWarunek record;
    record.SetValues(schedules::LoadCondition(id));
    if (!EditCondition(this, record, schedules::GroupDayMode(FGroup), id, false, FGroup)) return;
    schedules::UpdateCondition(id, record.GetValues(), FGroup);
  });
  ReopenList(id);
}

void TformWarunki::btnDelHarmonClick() {
  const int id = SelectedId();
  if (id == 0 || !core::AskYesNo(Text("IDS_33"), this)) return;
  data_ui::Guarded(this, [&] { schedules::DeleteCondition(id); });
  ReopenList();
}

void TformWarunki::btnZmienTolerancjeClick() {
  bool number = false;
  int value = labTolerancja->text().trimmed().toInt(&number);
  if (!number) value = 0;
  value = std::clamp(value, 0, schedules::kMaxConditionTolerance);
  if (!AskNumber(this, value, Text("IDS_34"), 0, schedules::kMaxConditionTolerance)) return;
  data_ui::Guarded(this, [&] {
    schedules::ChangeGroupTolerance(value, FGroup);
    labTolerancja->setText(QString::number(value));
  });
}

template <typename F>
void TformWarunki::Transfer(F&& work) {
  FBusy = true;
  QList<QWidget*> controls = {dbgRAPORT};
  for (QPushButton* b : findChildren<QPushButton*>()) controls.append(b);
  for (QWidget* c : controls) c->setEnabled(false);
  {
    HourglassCursor hourglass;
    work();
  }
  for (QWidget* c : controls) c->setEnabled(true);
  FBusy = false;
}

void TformWarunki::btnZapiszDoCzytnikaClick() {
  ConditionTransferResult result = ConditionTransferResult::Failed;
  QString error;
  Transfer([&] {
    progress->setValue(0);
    try {
      result = schedules::WriteConditionsToDevice(FGroup, [this](int done) { progress->setValue(done); });
    } catch (const platform::serial::SerialError& e) {
      error = e.Text();
    } catch (const platform::db::DbError& e) {
      error = e.message();
    }
  });
  if (result == ConditionTransferResult::Done) {
    progress->setValue(progress->maximum());
    core::ShowInfo(Text("IDS_61"), this);
  } else if (result == ConditionTransferResult::NotAdapter) {
    core::ShowWarning(Text("IDS_55"), this);
  } else {
    core::ShowWarning(Text("IDS_54") + (error.isEmpty() ? QString() : QLatin1Char('\n') + error), this);
  }
}

void TformWarunki::btnReadHarmonClick() {
  ConditionTransferResult result = ConditionTransferResult::Failed;
  QString error;
  Transfer([&] {
    progress->setValue(0);
    try {
      result = schedules::ReadConditionsFromDevice(FGroup, [this](int done) { progress->setValue(done); });
    } catch (const platform::serial::SerialError& e) {
      error = e.Text();
    } catch (const platform::db::DbError& e) {
      error = e.message();
    }
  });
  ReopenList();
  if (result == ConditionTransferResult::Done) {
    progress->setValue(progress->maximum());
    core::ShowInfo(Text("IDS_65"), this);
  } else if (result == ConditionTransferResult::NotAdapter) {
    core::ShowWarning(Text("IDS_55"), this);
  } else if (result == ConditionTransferResult::StagedElsewhere) {
    core::ShowWarning(Text("StagedElsewhere"), this);
  } else {
    core::ShowWarning(Text("IDS_62") + (error.isEmpty() ? QString() : QLatin1Char('\n') + error), this);
  }
}

QString TformWarunki::AskXmlFile(bool save) {
  QFileDialog dialog(this);
  dialog.setObjectName(save ? QStringLiteral("saveDlg") : QStringLiteral("openDlg"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(Text("XmlFilter") + QStringLiteral(" (*.xml)"));
  if (save) dialog.setDefaultSuffix(QStringLiteral("xml"));
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return QString();
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

void TformWarunki::btnExportClick() {
  QString path = AskXmlFile(true);
  if (path.isEmpty()) return;
  if (!path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) path += QStringLiteral(".xml");
  bool saved = false;
  try {
    HourglassCursor hourglass;
    saved = platform::datapacket::SavePacketFile(path, schedules::ConditionExportOfGroup(FGroup));
  } catch (const platform::db::DbError&) {
    saved = false;
  }
  ReopenList(SelectedId());
  if (saved)
    core::ShowInfo(Text("IDS_40"), this);
  else
    core::ShowWarning(Text("IDS_39"), this);
}

void TformWarunki::btnImportClick() {
  const QString path = AskXmlFile(false);
  if (path.isEmpty()) return;
  QFile file(path);
  ConditionImportResult result = ConditionImportResult::Unreadable;
  QString error;
  if (file.open(QIODevice::ReadOnly)) {
    try {
      HourglassCursor hourglass;
      result = schedules::ImportConditionPacket(file.readAll(), FGroup);
    } catch (const platform::db::DbError& e) {
      result = ConditionImportResult::Refused;
      error = e.message();
    }
  }
  ReopenList();
  switch (result) {
    case ConditionImportResult::Done:
      core::ShowInfo(Text("IDS_46"), this);
      break;
    case ConditionImportResult::Unreadable:
      core::ShowWarning(Text("IDS_44") + QLatin1Char('\n') + Text("IDS_45"), this);
      break;
    case ConditionImportResult::StagedElsewhere:
      core::ShowWarning(Text("StagedElsewhere"), this);
      break;
    case ConditionImportResult::Refused:
      core::ShowWarning(Text("IDS_47") + (error.isEmpty() ? QString() : QLatin1Char('\n') + error), this);
      break;
  }
}

void TformWarunki::closeEvent(QCloseEvent* event) {
  if (FBusy) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TformWarunki::reject() {
  if (!FBusy) QDialog::reject();
}

void ShowConditionsWindow(QWidget* owner, int group) {
  data_ui::Guarded(owner, [&] {
    TformWarunki window(owner, group);
    platform::ui::ExecDialog(&window);
  });
}
