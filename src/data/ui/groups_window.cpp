#include "data/ui/groups_window.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/application.h"
#include "core/message_boxes.h"
#include "core/rights.h"
#include "data/current_group.h"
#include "data/descriptions.h"
#include "data/dm.h"
#include "data/groups.h"
#include "data/kinds.h"
#include "data/ui/group_dialogs.h"
#include "data/ui/guarded.h"
#include "platform/dataset/dataset_model.h"
#include "platform/lang/lang.h"
#include "platform/ui/grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "reports/template_names.h"

TformGRUPYCZ* formGRUPYCZ = nullptr;

namespace {

constexpr const char* kTable = "groups_window";

QString Text(const char* key) { return platform::lang::Table::Get(kTable).Text(QString::fromLatin1(key)); }

QPushButton* Button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

QAction* Item(QMenu* menu, const char* name) {
  auto* a = menu->addAction(QString());
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

QTableView* Grid(QWidget* parent, const char* name, QAbstractItemModel* model) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setModel(model);
  platform::ui::SetUpGrid(grid);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  return grid;
}

void Plain(QWidget* owner, const QString& text) { core::ShowPlainMessage(owner, text); }

}  // namespace

QString DefaultFileNameOfMode(int mode) {
  return reports::DefaultDescriptionFileName(data::GroupTypeOfMode(mode));
}

void SeedGroupDescriptions(QWidget* owner, int group, int mode) {
  std::vector<data::DefaultDescription> lines;
  if (!data::ReadDefaultDescriptions(core::ProgramFolder() + DefaultFileNameOfMode(mode), &lines)) {
    Plain(owner, platform::lang::Tr(QStringLiteral("opis_edit"), QStringLiteral("IDS_8")));
    return;
  }
  try {
    data::SeedSystemEvents(mode, lines);
  } catch (const platform::db::DbError&) {
    // Rolled back: the group stays without seeded texts, as with no file.
    return;
  }
  auto& info = dm->tbINFO;
  info.Close();
  info.SetParam(QStringLiteral("iwer"), data::kWorkingVersion);
  info.SetParam(QStringLiteral("i_grupa"), group);
  info.Open();
  if (dm->tbINFOSYS.Active()) dm->tbINFOSYS.Reopen();
}

TformGRUPYCZ::TformGRUPYCZ(QWidget* owner) : QDialog(owner) {
  setObjectName("formGRUPYCZ");
  setProperty(platform::ui::kOwnTextTableProperty, true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  dbgGRUPYCZ = Grid(this, "dbgGRUPYCZ", &dm->dsGRUPYCZ);
  dm->dsGRUPYCZ.BindSelection(dbgGRUPYCZ->selectionModel());
  dbgGRUPYCZ->installEventFilter(this);
  btnAddHarmon = Button(this, "btnAddHarmon");
  btnEdHarmon = Button(this, "btnEdHarmon");
  btnDelHarmon = Button(this, "btnDelHarmon");
  pmGRUPY = new QMenu(this);
  pmGRUPY->setObjectName("pmGRUPY");
  Dodaj2 = Item(pmGRUPY, "Dodaj2");
  Popraw1 = Item(pmGRUPY, "Popraw1");
  Kasuj2 = Item(pmGRUPY, "Kasuj2");

  RxDBGrid1 = Grid(this, "RxDBGrid1", &dm->dsGRUPYCZ_SZCZ);
  dm->dsGRUPYCZ_SZCZ.BindSelection(RxDBGrid1->selectionModel());
  RxDBGrid1->installEventFilter(this);
  RxSpeedButton1 = Button(this, "RxSpeedButton1");
  RxSpeedButton2 = Button(this, "RxSpeedButton2");
  pmCZYTNIKI = new QMenu(this);
  pmCZYTNIKI->setObjectName("pmCZYTNIKI");
  Dodaj1 = Item(pmCZYTNIKI, "Dodaj1");
  Kasuj1 = Item(pmCZYTNIKI, "Kasuj1");
  btOK = Button(this, "btOK");

  auto* left = new QVBoxLayout;
  left->addWidget(dbgGRUPYCZ, 1);
  auto* groupButtons = new QHBoxLayout;
  groupButtons->addWidget(btnAddHarmon);
  groupButtons->addWidget(btnEdHarmon);
  groupButtons->addWidget(btnDelHarmon);
  groupButtons->addStretch(1);
  left->addLayout(groupButtons);
  auto* right = new QVBoxLayout;
  right->addWidget(RxDBGrid1, 1);
  auto* deviceButtons = new QHBoxLayout;
  deviceButtons->addWidget(RxSpeedButton1);
  deviceButtons->addWidget(RxSpeedButton2);
  deviceButtons->addStretch(1);
  right->addLayout(deviceButtons);
  auto* panes = new QHBoxLayout;
  panes->addLayout(left, 1);
  panes->addLayout(right, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(btOK);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(panes, 1);
  layout->addLayout(bottom);

  connect(btnAddHarmon, &QPushButton::clicked, this, &TformGRUPYCZ::AddGroupClick);
  connect(btnEdHarmon, &QPushButton::clicked, this, &TformGRUPYCZ::EditGroupClick);
  connect(btnDelHarmon, &QPushButton::clicked, this, &TformGRUPYCZ::DeleteGroupClick);
  connect(Dodaj2, &QAction::triggered, this, &TformGRUPYCZ::AddGroupClick);
  connect(Popraw1, &QAction::triggered, this, &TformGRUPYCZ::EditGroupClick);
  connect(Kasuj2, &QAction::triggered, this, &TformGRUPYCZ::DeleteGroupClick);
  connect(dbgGRUPYCZ, &QTableView::doubleClicked, this, &TformGRUPYCZ::EditGroupClick);
  connect(RxSpeedButton1, &QPushButton::clicked, this, &TformGRUPYCZ::AddDeviceClick);
  connect(RxSpeedButton2, &QPushButton::clicked, this, &TformGRUPYCZ::RemoveDeviceClick);
  connect(Dodaj1, &QAction::triggered, this, &TformGRUPYCZ::AddDeviceClick);
  connect(Kasuj1, &QAction::triggered, this, &TformGRUPYCZ::RemoveDeviceClick);
  connect(dbgGRUPYCZ, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmGRUPY->popup(dbgGRUPYCZ->viewport()->mapToGlobal(at)); });
  connect(RxDBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmCZYTNIKI->popup(RxDBGrid1->viewport()->mapToGlobal(at)); });
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);

  resize(760, 420);
  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformGRUPYCZ::Retranslate);
}

TformGRUPYCZ::~TformGRUPYCZ() {
  if (formGRUPYCZ == this) formGRUPYCZ = nullptr;
}

void TformGRUPYCZ::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
  dm->dsGRUPYCZ.SetColumns({{QStringLiteral("G_NAZWA"), Text("IDS_20")},
                            {QStringLiteral("G_TRYB_CALC"), Text("IDS_21")}});
  dm->dsGRUPYCZ_SZCZ.SetColumns({{QStringLiteral("GS_CZYTNIK"), Text("IDS_22")},
                                 {QStringLiteral("GS_NAZWA"), Text("IDS_23")}});
}

void TformGRUPYCZ::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const bool admin = core::HoldsAdmin(core::LoggedInRights());
  for (QAction* a : {Dodaj2, Popraw1, Kasuj2, Dodaj1, Kasuj1}) a->setVisible(admin);
  data_ui::Guarded(this, [this] { ReopenGroups(); });
}

bool TformGRUPYCZ::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == dbgGRUPYCZ) {
      if (key == Qt::Key_Return || key == Qt::Key_Enter) EditGroupClick();
      else if (key == Qt::Key_Insert) AddGroupClick();
      else if (key == Qt::Key_Delete) DeleteGroupClick();
      else return QDialog::eventFilter(watched, event);
      return true;
    }
    if (watched == RxDBGrid1) {
      if (key == Qt::Key_Insert) AddDeviceClick();
      else if (key == Qt::Key_Delete) RemoveDeviceClick();
      else return QDialog::eventFilter(watched, event);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TformGRUPYCZ::done(int result) {
  data::RestoreGroupQuery();
  QDialog::done(result);
}

int TformGRUPYCZ::SelectedGroup() const {
  auto& g = dm->tbGRUPYCZ;
  if (!g.Active() || g.IsEmpty()) return 0;
  return g.FieldByName(QStringLiteral("GRUPA_ID")).AsInteger();
}

void TformGRUPYCZ::ReopenGroups() {
  data::RestoreGroupQuery();
  dm->tbGRUPYCZ.Reopen();
  platform::ui::FitGridColumns(dbgGRUPYCZ);
}

void TformGRUPYCZ::ReopenDevices() {
  auto& d = dm->tbGRUPYCZ_SZCZ;
  d.Close();
  d.SetParam(QStringLiteral("kgrupa"), SelectedGroup());
  d.Open();
}

void TformGRUPYCZ::AddGroupClick() {
  if (!RequireAdminOrConfigurator()) return;
  data_ui::Guarded(this, [this] {
    formDEGRUPA->edNGRUPY->clear();
    formDEGRUPA->cmbGrupa->setCurrentIndex(0);
    formDEGRUPA->cmbGrupa->setEnabled(true);
    if (platform::ui::ExecDialog(formDEGRUPA) != QDialog::Accepted) return;
    const QString name = formDEGRUPA->edNGRUPY->text();
    const int mode = formDEGRUPA->Mode();
    switch (data::CheckGroupName(name)) {
      case data::GroupNameCheck::Empty:
        core::ShowWarning(Text("IDS_11"));
        return;
      case data::GroupNameCheck::NotUnique:
        core::ShowWarning(Text("IDS_13"));
        return;
      case data::GroupNameCheck::Ok:
        break;
    }
    const int group = data::AddGroup(name, mode);
    dm->trDORNIK.EnsureActive();
    dm->trDORNIK.CommitRetaining();
    ReopenGroups();
    if (data::IsGroupId(group)) SeedGroupDescriptions(this, group, mode);
  });
}

void TformGRUPYCZ::EditGroupClick() {
  if (!RequireAdminOrConfigurator()) return;
  const int group = SelectedGroup();
  if (group == 0) return;
  data_ui::Guarded(this, [this, group] {
    auto& g = dm->tbGRUPYCZ;
    formDEGRUPA->edNGRUPY->setText(g.FieldByName(QStringLiteral("G_NAZWA")).AsString());
    formDEGRUPA->SetMode(g.FieldByName(QStringLiteral("G_TRYB")).AsInteger());
    formDEGRUPA->cmbGrupa->setEnabled(false);
    if (platform::ui::ExecDialog(formDEGRUPA) != QDialog::Accepted) return;
    const QString name = formDEGRUPA->edNGRUPY->text();
    switch (data::CheckGroupName(name, group)) {
      case data::GroupNameCheck::Empty:
        core::ShowWarning(Text("IDS_11"));
        return;
      case data::GroupNameCheck::NotUnique:
        core::ShowWarning(Text("IDS_13"));
        return;
      case data::GroupNameCheck::Ok:
        break;
    }
    data::RenameGroup(group, name);
    ReopenGroups();
    dm->tbGRUPYCZ.Locate(QStringLiteral("GRUPA_ID"), group);
  });
}

void TformGRUPYCZ::DeleteGroupClick() {
  if (!RequireAdminOrConfigurator()) return;
  const int group = SelectedGroup();
  if (group == 0) return;
  if (!core::AskYesNo(Text("IDS_0"))) return;
  data_ui::Guarded(this, [this, group] {
    switch (data::CheckGroupDeletion(group)) {
      case data::GroupDeleteCheck::LastGroup:
        Plain(this, Text("IDS_1"));
        return;
      case data::GroupDeleteCheck::CurrentGroup:
        Plain(this, Text("IDS_2") + u'\n' + Text("IDS_3"));
        return;
      case data::GroupDeleteCheck::HasDevices:
        Plain(this, Text("IDS_5"));
        return;
      case data::GroupDeleteCheck::Ok:
        break;
    }
    dm->trDORNIK.EnsureActive();
    dm->trDORNIK.CommitRetaining();
    data::DeleteGroup(group);
    dm->trDORNIK.CommitRetaining();
    ReopenGroups();
  });
}

void TformGRUPYCZ::AddDeviceClick() {
  if (!RequireAdminOrConfigurator()) return;
  const int group = SelectedGroup();
  if (group == 0) return;
  data_ui::Guarded(this, [this, group] {
    formDECZYTNIKI->edNCZYTNIKA->clear();
    if (platform::ui::ExecDialog(formDECZYTNIKI) != QDialog::Accepted) return;
    const int number = formDECZYTNIKI->Number();
    if (data::DeviceInAnyGroup(number)) {
      Plain(this, Text("IDS_18"));
      return;
    }
    data::AddDeviceToGroup(group, number, formDECZYTNIKI->edNCZYTNIKA->text());
    ReopenDevices();
  });
}

void TformGRUPYCZ::RemoveDeviceClick() {
  if (!RequireAdminOrConfigurator()) return;
  auto& d = dm->tbGRUPYCZ_SZCZ;
  if (!d.Active() || d.IsEmpty()) return;
  if (!core::AskYesNo(Text("IDS_8"))) return;
  data_ui::Guarded(this, [this, &d] {
    data::RemoveDeviceRow(d.FieldByName(QStringLiteral("GRUPSZCZ_ID")).AsInteger());
    ReopenDevices();
  });
}
