#include "data/ui/group_choices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/current_group.h"
#include "data/dm.h"
#include "data/groups.h"
#include "data/kinds.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"

TformKTGRUPA* formKTGRUPA = nullptr;

namespace {

constexpr const char* kChoiceTable = "group_choice";
constexpr const char* kSourceTable = "source_group_choice";

QString Tr(const char* table, const char* key) {
  return platform::lang::Table::Get(table).Text(QString::fromLatin1(key));
}

QListWidget* GroupList(QDialog* dialog) {
  auto* list = new QListWidget(dialog);
  list->setObjectName("edGRUPA");
  // Enter (or a double click) on an entry confirms it.
  QObject::connect(list, &QListWidget::itemActivated, dialog, &QDialog::accept);
  return list;
}

void AddEntry(QListWidget* list, const QString& text, int id) {
  auto* item = new QListWidgetItem(text, list);
  item->setData(Qt::UserRole, id);
}

int IdOf(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  bool ok = false;
  const int id = item ? item->data(Qt::UserRole).toInt(&ok) : -1;
  return ok ? id : -1;
}

QPushButton* Button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

}  // namespace

// --- TformKTGRUPA -------------------------------------------------------------------

TformKTGRUPA::TformKTGRUPA(QWidget* owner) : QDialog(owner) {
  setObjectName("formKTGRUPA");
  setProperty(platform::ui::kOwnTextTableProperty, true);
  lblHeader = new QLabel(this);
  lblHeader->setObjectName("lblHeader");
  lblHarmon = new QLabel(this);
  lblHarmon->setObjectName("lblHarmon");
  lblHarmon->hide();
  edGRUPA = GroupList(this);
  btOK = Button(this, "btOK");
  btANULUJ = Button(this, "btANULUJ");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btOK);
  buttons->addWidget(btANULUJ);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHeader);
  layout->addWidget(lblHarmon);
  layout->addWidget(edGRUPA, 1);
  layout->addLayout(buttons);
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);
  resize(320, 300);
  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformKTGRUPA::Retranslate);
}

TformKTGRUPA::~TformKTGRUPA() {
  if (formKTGRUPA == this) formKTGRUPA = nullptr;
}

void TformKTGRUPA::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kChoiceTable));
}

void TformKTGRUPA::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  edGRUPA->clear();
  auto& q = dm->tbGRUPYCZ;
  q.Close();
  q.SetSql(data::GroupQueryText());
  q.Open();
  const int current = data::GetCurrentGroup();
  int selected = 0;
  for (int row = 0; row < q.RecordCount(); ++row) {
    const int id = q.Value(row, q.FieldIndex(QStringLiteral("GRUPA_ID"))).toInt();
    AddEntry(edGRUPA, q.Value(row, q.FieldIndex(QStringLiteral("G_NAZWA"))).toString(), id);
    if (id == current) selected = row;
  }
  if (edGRUPA->count() > 0) edGRUPA->setCurrentRow(selected);
  edGRUPA->setFocus();
}

int TformKTGRUPA::SelectedGroup() const { return IdOf(edGRUPA); }

QString TformKTGRUPA::SelectedGroupText() const {
  return edGRUPA->currentItem() ? edGRUPA->currentItem()->text() : QString();
}

void TformKTGRUPA::done(int result) {
  data::RestoreGroupQuery();
  QDialog::done(result);
}

namespace {
// The report form of the current-group choice, for as long as it lives.
class ReportForm {
 public:
  explicit ReportForm(TformKTGRUPA& dialog) : dialog_(dialog) { Show(true); }
  ~ReportForm() { Show(false); }
  ReportForm(const ReportForm&) = delete;
  ReportForm& operator=(const ReportForm&) = delete;

 private:
  void Show(bool report) {
    dialog_.lblHeader->setVisible(!report);
    dialog_.lblHarmon->setVisible(report);
  }
  TformKTGRUPA& dialog_;
};
}  // namespace

std::optional<ReportGroup> ChooseReportGroup() {
  if (!formKTGRUPA) return std::nullopt;
  ReportForm form(*formKTGRUPA);
  if (platform::ui::ExecDialog(formKTGRUPA) != QDialog::Accepted) return std::nullopt;
  const int id = formKTGRUPA->SelectedGroup();
  if (id == -1) return std::nullopt;
  return ReportGroup{id, formKTGRUPA->SelectedGroupText()};
}

// --- TformZKTGRUPY -------------------------------------------------------------------

TformZKTGRUPY::TformZKTGRUPY(QWidget* owner) : QDialog(owner) {
  setObjectName("formZKTGRUPY");
  setProperty(platform::ui::kOwnTextTableProperty, true);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  edGRUPA = GroupList(this);
  btOK = Button(this, "btOK");
  btOK->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btOK);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(edGRUPA, 1);
  layout->addLayout(buttons);
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  resize(320, 300);
  Retranslate();
}

void TformZKTGRUPY::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kSourceTable));
  Label1->setText(Tr(kSourceTable, "IDS_4") + u'\n' + Tr(kSourceTable, "IDS_5"));
}

int TformZKTGRUPY::SelectedGroup() const { return IdOf(edGRUPA); }

void TformZKTGRUPY::done(int result) {
  data::RestoreGroupQuery();
  QDialog::done(result);
}

int ChooseSourceGroup(QWidget* owner) {
  TformZKTGRUPY dialog(owner);
  AddEntry(dialog.edGRUPA, Tr(kSourceTable, "IDS_1"), data::kStagingGroup);
  AddEntry(dialog.edGRUPA, Tr(kSourceTable, "IDS_1"), data::kSealTemplateGroup);
  for (const data::GroupEntry& g : data::SourceGroups()) AddEntry(dialog.edGRUPA, g.name, g.id);
  dialog.edGRUPA->setCurrentRow(0);
  dialog.edGRUPA->setFocus();
  platform::ui::ExecDialog(&dialog);
  return dialog.SelectedGroup();
}
