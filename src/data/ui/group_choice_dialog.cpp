#include "data/ui/group_choice_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/common.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "devices/device_configuration.h"
#include "devices/device_model_file.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"

TformWYBIERZGRUPE* formWYBIERZGRUPE = nullptr;

namespace {

constexpr const char* kTable = "group_choice_dialog";
constexpr int kNameLength = 22;
const QString kGroupsSql = QStringLiteral("select * from grupa order by g_nazwa");

}  // namespace

TformWYBIERZGRUPE::TformWYBIERZGRUPE(QWidget* owner) : QDialog(owner) {
  setObjectName("formWYBIERZGRUPE");
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  edNCZYTNIKA = new QLineEdit(this);
  edNCZYTNIKA->setObjectName("edNCZYTNIKA");
  edNCZYTNIKA->setMaxLength(kNameLength);
  edGRUPA = new QListWidget(this);
  edGRUPA->setObjectName("edGRUPA");
  btOK = new QPushButton(this);
  btOK->setObjectName("btOK");
  btOK->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(edNCZYTNIKA);
  layout->addWidget(edGRUPA, 1);
  layout->addWidget(btOK, 0, Qt::AlignRight);

  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(edNCZYTNIKA, &QLineEdit::returnPressed, this, &QDialog::accept);
  edGRUPA->installEventFilter(this);
  Retranslate();
}

void TformWYBIERZGRUPE::Retranslate() { platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable)); }

QString TformWYBIERZGRUPE::AdmissibleModes(int deviceKind) {
  using namespace data;
  switch (deviceKind) {
    case devices::kKindAdapter: return QString::number(kModeAdapter);
    case devices::kKindCollector: return QString::number(kModeCollector);
    case devices::kKindSeal: return QString::number(kModeSeal);
    default: break;
  }
  return QStringLiteral("%1, %2").arg(kModeProgrammedPoints).arg(kModeAnyPoints);
}

void TformWYBIERZGRUPE::Fill() {
  QString name;
  ReplaceLineBreaks(FDeviceName, QString(), name);
  edNCZYTNIKA->setText(name.left(kNameLength));

  edGRUPA->clear();
  auto& groups = dm->tbGRUPYCZ;
  groups.Close();
  // The modes are the program's own numbers.
  groups.SetSql(QStringLiteral("SELECT * FROM GRUPA where G_TRYB IN (%1) ORDER BY G_NAZWA")
                    .arg(AdmissibleModes(devices::ModelGroupFromIni(FModelId))));
  groups.Open();
  for (groups.First(); !groups.Eof(); groups.Next()) {
    auto* item = new QListWidgetItem(groups.FieldByName(QStringLiteral("G_NAZWA")).AsString(), edGRUPA);
    item->setData(Qt::UserRole, groups.FieldByName(QStringLiteral("GRUPA_ID")).AsInteger());
  }
  if (edGRUPA->count() > 0) edGRUPA->setCurrentRow(0);
  edGRUPA->setFocus();
}

void TformWYBIERZGRUPE::RestoreGroupsQuery() {
  dm->tbGRUPYCZ.Close();
  dm->tbGRUPYCZ.SetSql(kGroupsSql);
  dm->tbGRUPYCZ.Open();
}

int TformWYBIERZGRUPE::Execute(bool nameEditable) {
  int result = QDialog::Rejected;
  try {
    Fill();
    edNCZYTNIKA->setEnabled(nameEditable);
    result = platform::ui::ExecDialog(this);
  } catch (const platform::db::DbError&) {
    // The first error is the one the caller reports; a second one while
    // the text is put back would hide it.
    try {
      RestoreGroupsQuery();
    } catch (const platform::db::DbError&) {
    }
    throw;
  }
  RestoreGroupsQuery();
  return result;
}

int TformWYBIERZGRUPE::SelectedGroupId() const {
  const QListWidgetItem* item = edGRUPA->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

QString TformWYBIERZGRUPE::DeviceName() const { return edNCZYTNIKA->text().trimmed(); }

bool TformWYBIERZGRUPE::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edGRUPA && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter moves on to the name; with the name disabled (as every caller
      // has it) it confirms the choice.
      if (edNCZYTNIKA->isEnabled()) {
        edNCZYTNIKA->selectAll();
        edNCZYTNIKA->setFocus();
      } else {
        accept();
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

int ChooseDeviceGroup(QWidget* owner, const QString& modelId, const QString& presetName, QString& deviceName) {
  TformWYBIERZGRUPE* dialog = formWYBIERZGRUPE;
  std::unique_ptr<TformWYBIERZGRUPE> own;
  if (!dialog) {
    own = std::make_unique<TformWYBIERZGRUPE>(owner);
    dialog = own.get();
  }
  dialog->FModelId = modelId;
  dialog->FDeviceName = presetName;
  dialog->Execute(false);
  deviceName = dialog->DeviceName();
  return dialog->SelectedGroupId();
}
