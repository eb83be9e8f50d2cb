#include "data/ui/description_editor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/application.h"
#include "core/message_boxes.h"
#include "data/current_group.h"
#include "data/descriptions.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "data/ui/description_files.h"
#include "data/ui/guarded.h"
#include "data/ui/name_dialogs.h"
#include "data/ui/point_row_colors.h"
#include "platform/dataset/dataset_model.h"
#include "platform/lang/lang.h"
#include "platform/ui/grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "reports/template_names.h"

TformOPISEDIT* formOPISEDIT = nullptr;

namespace {

constexpr const char* kTable = "opis_edit";
// Points below this code get no role.
constexpr int kFirstRoleCode = 32;
constexpr int kLastScheduleNumber = 255;

QString Text(const char* key) { return platform::lang::Table::Get(kTable).Text(QString::fromLatin1(key)); }

QString Str(platform::dataset::Dataset& d, const char* field) {
  return d.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
}
int Int(platform::dataset::Dataset& d, const char* field) {
  return d.FieldByName(QString::fromLatin1(field)).AsInteger();
}

QAction* Item(QMenu* menu, const char* name, bool checkable = false) {
  auto* a = menu->addAction(QString());
  a->setObjectName(QString::fromLatin1(name));
  a->setCheckable(checkable);
  return a;
}

QAction* Separator(QMenu* menu, const char* name) {
  QAction* a = menu->addSeparator();
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

QPushButton* Button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

void Plain(QWidget* owner, const QString& text) { core::ShowPlainMessage(owner, text); }

bool AskWarning(QWidget* owner, const char* key) {
  return platform::ui::ShowMessage(owner, Text("IDS_6"), Text(key), platform::ui::Icon::Warning,
                                   platform::ui::Buttons::YesNo) == platform::ui::Answer::Yes;
}

}  // namespace

TformOPISEDIT::TformOPISEDIT(QWidget* owner) : QDialog(owner) {
  setObjectName("formOPISEDIT");
  setProperty(platform::ui::kOwnTextTableProperty, true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  RxDBGrid1 = new QTableView(this);
  RxDBGrid1->setObjectName("RxDBGrid1");
  platform::ui::SetUpGrid(RxDBGrid1);
  RxDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  RxDBGrid1->installEventFilter(this);
  colours_ = new PointRowColours(nullptr, this);

  pmPRAWYMYSZY = new QMenu(this);
  pmPRAWYMYSZY->setObjectName("pmPRAWYMYSZY");
  Edytujrekord1 = Item(pmPRAWYMYSZY, "Edytujrekord1");
  N1 = Separator(pmPRAWYMYSZY, "N1");
  Odzyskajskasowany1 = Item(pmPRAWYMYSZY, "Odzyskajskasowany1");
  Zaznaczdoskasowania1 = Item(pmPRAWYMYSZY, "Zaznaczdoskasowania1");
  N2 = Separator(pmPRAWYMYSZY, "N2");
  Personalny1 = Item(pmPRAWYMYSZY, "Personalny1", true);
  Obchodowy1 = Item(pmPRAWYMYSZY, "Obchodowy1", true);
  Inicjujacy1 = Item(pmPRAWYMYSZY, "Inicjujacy1", true);
  Incydent1 = Item(pmPRAWYMYSZY, "Incydent1", true);
  Wypozyczeniowy1 = Item(pmPRAWYMYSZY, "Wypozyczeniowy1", true);

  btDOMYSLNE = Button(this, "btDOMYSLNE");
  btIMPORTUJ = Button(this, "btIMPORTUJ");
  btEKSPORTUJ = Button(this, "btEKSPORTUJ");
  RxSpeedButton1 = Button(this, "RxSpeedButton1");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btDOMYSLNE);
  buttons->addWidget(btIMPORTUJ);
  buttons->addWidget(btEKSPORTUJ);
  buttons->addStretch(1);
  buttons->addWidget(RxSpeedButton1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RxDBGrid1, 1);
  layout->addLayout(buttons);

  connect(Edytujrekord1, &QAction::triggered, this, &TformOPISEDIT::Edytujrekord1Click);
  connect(Odzyskajskasowany1, &QAction::triggered, this, &TformOPISEDIT::Odzyskajskasowany1Click);
  connect(Zaznaczdoskasowania1, &QAction::triggered, this, &TformOPISEDIT::Zaznaczdoskasowania1Click);
  connect(Personalny1, &QAction::triggered, this, &TformOPISEDIT::Personalny1Click);
  connect(Obchodowy1, &QAction::triggered, this, &TformOPISEDIT::Obchodowy1Click);
  connect(Inicjujacy1, &QAction::triggered, this, &TformOPISEDIT::Inicjujacy1Click);
  connect(Incydent1, &QAction::triggered, this, &TformOPISEDIT::Incydent1Click);
  connect(Wypozyczeniowy1, &QAction::triggered, this, &TformOPISEDIT::Wypozyczeniowy1Click);
  connect(pmPRAWYMYSZY, &QMenu::aboutToShow, this, &TformOPISEDIT::pmPRAWYMYSZYPopup);
  connect(RxDBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmPRAWYMYSZY->popup(RxDBGrid1->viewport()->mapToGlobal(at)); });
  connect(RxDBGrid1, &QTableView::doubleClicked, this, &TformOPISEDIT::Edytujrekord1Click);
  connect(btDOMYSLNE, &QPushButton::clicked, this, &TformOPISEDIT::btDOMYSLNEClick);
  connect(btIMPORTUJ, &QPushButton::clicked, this, &TformOPISEDIT::btIMPORTUJClick);
  connect(btEKSPORTUJ, &QPushButton::clicked, this, &TformOPISEDIT::btEKSPORTUJClick);
  connect(RxSpeedButton1, &QPushButton::clicked, this, &QDialog::accept);

  resize(720, 520);
  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformOPISEDIT::Retranslate);
}

TformOPISEDIT::~TformOPISEDIT() {
  if (formOPISEDIT == this) formOPISEDIT = nullptr;
}

void TformOPISEDIT::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
  if (!source_) return;
  source_->SetColumns({{QStringLiteral("I_KODKARTY"), Text("IDS_C0")},
                       {QStringLiteral("I_NAZWAKARTY"), Text("IDS_C1")},
                       {QStringLiteral("I_STATUS_CALC"), Text("IDS_C2")},
                       {QStringLiteral("I_HARMON_CALC"), Text("IDS_C3")},
                       {QStringLiteral("I_MAXCZAS_CALC"), Text("IDS_C4")}});
}

void TformOPISEDIT::SetSource(platform::dataset::DatasetModel* source) {
  source_ = source;
  colours_->SetDataset(source ? source->GetDataset() : nullptr);
  colours_->setSourceModel(source);
  RxDBGrid1->setModel(colours_);
  if (source) source->BindSelection(RxDBGrid1->selectionModel());
  Retranslate();
}

platform::dataset::Dataset* TformOPISEDIT::GridDataset() const {
  return source_ ? source_->GetDataset() : nullptr;
}

int TformOPISEDIT::ShowEditor(bool full, bool goToLast) {
  for (QAction* a : {Personalny1, Obchodowy1, Inicjujacy1, Incydent1, Wypozyczeniowy1, N1}) a->setVisible(full);
  btIMPORTUJ->setVisible(full);
  btEKSPORTUJ->setVisible(full);
  const bool marks = full && !data::IsAnyPointsGroup();
  for (QAction* a : {Zaznaczdoskasowania1, Odzyskajskasowany1, N2}) a->setVisible(marks);
  btDOMYSLNE->setVisible(true);
  if (goToLast && dm->tbINFO.Active()) dm->tbINFO.Last();
  platform::ui::FitGridColumns(RxDBGrid1);
  return platform::ui::ExecDialog(this);
}

bool TformOPISEDIT::RoleItemsVisible() const { return Personalny1->isVisible(); }

void TformOPISEDIT::RefreshGrid() {
  platform::dataset::Dataset* d = GridDataset();
  if (!d) return;
  const int row = d->CurrentRow();
  d->Reopen();
  if (!d->IsEmpty()) d->SetCurrentRow(std::clamp(row, 0, d->RecordCount() - 1));
}

bool TformOPISEDIT::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RxDBGrid1 && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        Edytujrekord1Click();
        return true;
      case Qt::Key_F3:
        RestoreDefaultDescriptions();
        return true;
      case Qt::Key_F4:
        RestorePreviousDescriptions();
        return true;
      case Qt::Key_Delete:
        Zaznaczdoskasowania1Click();
        return true;
      case Qt::Key_Insert:
        Odzyskajskasowany1Click();
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TformOPISEDIT::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F3) {
    btDOMYSLNEClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TformOPISEDIT::Edytujrekord1Click() {
  platform::dataset::Dataset* d = GridDataset();
  if (!d || !d->Active() || d->IsEmpty()) return;
  data_ui::Guarded(this, [this, d] {
    const int code = Int(*d, "I_KODKARTY");
    QString name = d->FieldByName(QStringLiteral("I_NAZWAKARTY")).AsString();
    if (Str(*d, "I_WYPOZYCZENIOWY") == u"T" && code > data::kLastSystemEventCode) {
      int minutes = Int(*d, "I_HARMONOGRAM");
      if (!AskPointNameAndLoanTime(this, name, minutes)) return;
      data::RenamePoint(code, name, minutes);
    } else {
      if (!AskPointName(this, name)) return;
      if (code <= data::kLastSystemEventCode) data::RenameSystemEvent(code, name);
      else data::RenamePoint(code, name);
    }
    RefreshGrid();
  });
}

void TformOPISEDIT::RoleItemClick(data::PointRole role) {
  if (!RoleItemsVisible()) return;
  auto& d = dm->tbINFO;
  if (!d.Active() || d.IsEmpty()) return;
  data_ui::Guarded(this, [this, role, &d] {
    const int code = Int(d, "I_KODKARTY");
    if (code < kFirstRoleCode) {
      core::ShowWarning(Text("IDS_48"), this);
      return;
    }
    if (Str(d, "I_KASOWANIE") == u"T" && !core::AskYesNo(Text("IDS_1"), this)) return;
    const data::PointRole current = data::RoleOfFlags(Str(d, "I_PERSONAL"), Str(d, "I_OBCHODOWY"),
                                                      Str(d, "I_INICJUJACY"), Str(d, "I_INCYDENT"),
                                                      Str(d, "I_WYPOZYCZENIOWY"));
    if (current == role) {
      data::SetPointRole(code, data::PointRole::None);
      RefreshGrid();
      return;
    }
    if (current != data::PointRole::None && !core::AskYesNo(Text("IDS_10"), this)) return;
    int value = 0;
    if (role == data::PointRole::Patrol &&
        !AskNumber(this, value, Text("IDS_84") + u'\n' + Text("IDS_85"), 0, kLastScheduleNumber))
      return;
    if (role == data::PointRole::Loan && !AskTimeSpan(this, value, Text("IDS_105"), 0)) return;
    data::SetPointRole(code, role, value);
    RefreshGrid();
  });
}

void TformOPISEDIT::Personalny1Click() { RoleItemClick(data::PointRole::Personal); }
void TformOPISEDIT::Obchodowy1Click() { RoleItemClick(data::PointRole::Patrol); }
void TformOPISEDIT::Inicjujacy1Click() { RoleItemClick(data::PointRole::Initiating); }
void TformOPISEDIT::Incydent1Click() { RoleItemClick(data::PointRole::Incident); }
void TformOPISEDIT::Wypozyczeniowy1Click() { RoleItemClick(data::PointRole::Loan); }

void TformOPISEDIT::Zaznaczdoskasowania1Click() {
  auto& d = dm->tbINFO;
  if (!Zaznaczdoskasowania1->isVisible() || !d.Active() || d.IsEmpty()) return;
  if (Str(d, "I_KASOWANIE") == u"T") return;
  if (!core::AskYesNo(Text("IDS_42"), this)) return;
  data_ui::Guarded(this, [this, &d] {
    data::SetPointDeleted(Int(d, "I_KODKARTY"), true);
    RefreshGrid();
  });
}

void TformOPISEDIT::Odzyskajskasowany1Click() {
  auto& d = dm->tbINFO;
  if (!Odzyskajskasowany1->isVisible() || !d.Active() || d.IsEmpty()) return;
  if (Str(d, "I_KASOWANIE") != u"T") return;
  const int code = Int(d, "I_KODKARTY");
  if (code == 0) {
    Plain(this, Text("IDS_67"));
    return;
  }
  if (!core::AskYesNo(Text("IDS_104"), this)) return;
  data_ui::Guarded(this, [this, code] {
    data::SetPointDeleted(code, false);
    RefreshGrid();
  });
}

void TformOPISEDIT::pmPRAWYMYSZYPopup() {
  auto& d = dm->tbINFO;
  if (!d.Active() || d.IsEmpty()) return;
  const std::pair<QAction*, const char*> items[] = {{Personalny1, "I_PERSONAL"},
                                                    {Obchodowy1, "I_OBCHODOWY"},
                                                    {Inicjujacy1, "I_INICJUJACY"},
                                                    {Incydent1, "I_INCYDENT"},
                                                    {Wypozyczeniowy1, "I_WYPOZYCZENIOWY"}};
  for (const auto& [action, field] : items) action->setChecked(Str(d, field) == u"T");
}

void TformOPISEDIT::RestoreDefaultDescriptions() {
  if (!AskWarning(this, "IDS_5")) return;
  std::vector<data::DefaultDescription> lines;
  const QString file = reports::DefaultDescriptionFileName(data::GroupTypeOfMode(-1));
  if (!data::ReadDefaultDescriptions(core::ProgramFolder() + file, &lines)) {
    Plain(this, Text("IDS_8"));
    return;
  }
  try {
    data::RestoreDefaultDescriptions(lines, btIMPORTUJ->isVisible());
  } catch (const platform::db::DbError&) {
    Plain(this, Text("IDS_13"));
    return;
  }
  try {
    data::OpenWorkingDescriptions();
    if (dm->tbINFOSYS.Active()) dm->tbINFOSYS.Reopen();
  } catch (const platform::db::DbError&) {
    Plain(this, Text("IDS_17"));
    return;
  }
  Plain(this, Text("IDS_16"));
}

void TformOPISEDIT::btDOMYSLNEClick() {
  RestoreDefaultDescriptions();
  data_ui::Guarded(this, [] { data::OpenWorkingDescriptions(); });
}

void TformOPISEDIT::RestorePreviousDescriptions() {
  if (!AskWarning(this, "IDS_18")) return;
  try {
    data::RestorePreviousDescriptions();
  } catch (const platform::db::DbError&) {
    Plain(this, Text("IDS_23"));
  }
  data_ui::Guarded(this, [] { data::OpenWorkingDescriptions(); });
}

void TformOPISEDIT::btEKSPORTUJClick() { ExportDescriptionFile(this); }

void TformOPISEDIT::btIMPORTUJClick() {
  ImportDescriptionFile(this);
  data_ui::Guarded(this, [this] {
    if (platform::dataset::Dataset* d = GridDataset()) d->Reopen();
  });
}

void ShowDescriptionEditor(TformOPISEDIT* editor, bool points) {
  if (!editor) return;
  bool ready = false;
  data_ui::Guarded(editor, [&] {
    if (points) data::OpenDescriptions();
    else data::OpenSystemTexts();
    ready = true;
  });
  if (!ready) return;
  editor->SetSource(points ? &dm->dsINFO : &dm->dsInfoSys);
  editor->ShowEditor(points, false);
}
