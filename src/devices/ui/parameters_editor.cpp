#include "devices/ui/parameters_editor.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/application.h"
#include "core/message_boxes.h"
#include "data/db_tormic.h"
#include "devices/dnk_file.h"
#include "devices/ui/entry_box.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "reports/template_names.h"

namespace {

constexpr const char* kTable = "parameters_editor";
constexpr int kBoxLength = 96;

QString Text(const char* key) { return platform::lang::Table::Get(kTable).Text(QLatin1String(key)); }

QFileDialog* MakeFileDialog(QWidget* owner, const char* name, bool save) {
  auto* dialog = new QFileDialog(owner);
  dialog->setObjectName(QLatin1String(name));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setDefaultSuffix(QStringLiteral("dnk"));
  dialog->setNameFilters({QStringLiteral("Konfiguracja Velmara (*.dnk)"), QStringLiteral("Wszystkie Pliki (*.*)")});
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  return dialog;
}

QString ChosenFile(QFileDialog* dialog) {
  if (platform::ui::ExecDialog(dialog) != QDialog::Accepted) return QString();
  const QStringList files = dialog->selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace

TformKONFIG1::TformKONFIG1(QWidget* owner) : QDialog(owner) {
  setObjectName("formKONFIG1");
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName("ScrollBox1");
  ScrollBox1->setWidgetResizable(true);
  auto* inner = new QWidget;
  auto* grid = new QGridLayout(inner);
  for (int i = 0; i < kBoxes; ++i) {
    Label[i] = new QLabel(inner);
    Label[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    Label[i]->setWordWrap(true);
    Memo[i] = new TEntryBox(inner);
    Memo[i]->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
    Memo[i]->SetMaxLength(kBoxLength);
    Memo[i]->setFixedHeight(Memo[i]->fontMetrics().lineSpacing() * 2);
    Memo[i]->installEventFilter(this);
    grid->addWidget(Label[i], i, 0);
    grid->addWidget(Memo[i], i, 1);
  }
  ScrollBox1->setWidget(inner);
  btIMPORTUJ = new QPushButton(this);
  btIMPORTUJ->setObjectName("btIMPORTUJ");
  btDOMYSLNE = new QPushButton(this);
  btDOMYSLNE->setObjectName("btDOMYSLNE");
  btEKSPORTUJ = new QPushButton(this);
  btEKSPORTUJ->setObjectName("btEKSPORTUJ");
  RxSpeedButton1 = new QPushButton(this);
  RxSpeedButton1->setObjectName("RxSpeedButton1");
  for (QPushButton* b : {btIMPORTUJ, btDOMYSLNE, btEKSPORTUJ, RxSpeedButton1}) b->setAutoDefault(false);
  odIMPORT = MakeFileDialog(this, "odIMPORT", false);
  sdEXPORT = MakeFileDialog(this, "sdEXPORT", true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btIMPORTUJ);
  buttons->addWidget(btDOMYSLNE);
  buttons->addWidget(btEKSPORTUJ);
  buttons->addStretch(1);
  buttons->addWidget(RxSpeedButton1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ScrollBox1);
  layout->addLayout(buttons);
  resize(520, 560);
  connect(btIMPORTUJ, &QPushButton::clicked, this, &TformKONFIG1::btIMPORTUJClick);
  connect(btDOMYSLNE, &QPushButton::clicked, this, &TformKONFIG1::btDOMYSLNEClick);
  connect(btEKSPORTUJ, &QPushButton::clicked, this, &TformKONFIG1::btEKSPORTUJClick);
  connect(RxSpeedButton1, &QPushButton::clicked, this, &QDialog::accept);
  Retranslate();
}

void TformKONFIG1::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
  SetLabels();
}

void TformKONFIG1::SetLabels() {
  for (int i = 0; i < kBoxes; ++i) Label[i]->setText(Text("IDS_3") + u'\n' + QString::number(i + 1));
}

void TformKONFIG1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TformKONFIG1::FormShow() {
  try {
    for (int i = 0; i < kBoxes; ++i) Memo[i]->SetLine(data::GetConfigValue(i + 1, 0));
  } catch (const platform::db::DbError& e) {
    core::ShowWarning(e.message(), this);
  }
  SetLabels();
}

bool TformKONFIG1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F3) {
      btDOMYSLNEClick();
      return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    for (int i = 0; enter && i + 1 < kBoxes; ++i) {
      if (watched != Memo[i]) continue;
      Memo[i + 1]->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TformKONFIG1::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F3) {
    btDOMYSLNEClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TformKONFIG1::btDOMYSLNEClick() {
  if (!core::AskYesNo(Text("IDS_6"), this)) return;
  LoadDefaults(core::ProgramFolder() + reports::DefaultParametersFileName());
}

void TformKONFIG1::LoadDefaults(const QString& path) {
  QStringList lines;
  if (!devices::ReadDnkFile(path, lines, nullptr)) {
    core::ShowPlainMessage(this, Text("IDS_8"));
    lines.clear();
  }
  for (int i = 0; i < kBoxes; ++i) {
    Memo[i]->clear();
    if (i >= lines.size()) {
      core::ShowPlainMessage(this, Text("IDS_11") + QString::number(i) + QStringLiteral("-. 073"));
      return;
    }
    Memo[i]->SetLine(lines[i]);
  }
}

void TformKONFIG1::btIMPORTUJClick() {
  const QString path = ChosenFile(odIMPORT);
  if (!path.isEmpty()) ImportFile(path);
}

void TformKONFIG1::ImportFile(const QString& path) {
  // A short file is refused whole: filling the boxes up to its end would
  // leave the later parameters of the group empty.
  QStringList lines;
  if (!devices::ReadDnkFile(path, lines, nullptr) || lines.size() < kBoxes) {
    core::ShowPlainMessage(this, Text("IDS_5"));
    return;
  }
  for (int i = 0; i < kBoxes; ++i) Memo[i]->SetLine(lines[i]);
  SetLabels();
}

void TformKONFIG1::btEKSPORTUJClick() {
  const QString path = ChosenFile(sdEXPORT);
  if (!path.isEmpty()) ExportFile(path);
}

void TformKONFIG1::ExportFile(const QString& path) {
  QStringList lines;
  for (const TEntryBox* box : Memo) lines << devices::ParameterBoxLines(box->Text());
  if (!devices::WriteDnkFile(path, lines, nullptr)) core::ShowPlainMessage(this, Text("IDS_21"));
}

void TformKONFIG1::StoreEntries() {
  try {
    for (int i = 0; i < kBoxes; ++i) data::SetConfigValue(devices::TrimEntryText(Memo[i]->Text()), i + 1, 0);
  } catch (const platform::db::DbError& e) {
    core::ShowWarning(e.message(), this);
  }
}

void TformKONFIG1::done(int result) {
  StoreEntries();
  QDialog::done(result);
}

void ShowParametersEditor(QWidget* owner) {
  TformKONFIG1 editor(owner);
  platform::ui::ExecDialog(&editor);
}
