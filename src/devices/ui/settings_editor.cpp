#include "devices/ui/settings_editor.h"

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
#include "data/kinds.h"
#include "devices/config_editing.h"
#include "devices/dnk_file.h"
#include "devices/ui/advanced_settings_editor.h"
#include "devices/ui/entry_box.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "reports/template_names.h"

namespace {

constexpr const char* kTable = "settings_editor";

QString Text(const char* key) { return platform::lang::Table::Get(kTable).Text(QLatin1String(key)); }
QString Text(const QString& key) { return platform::lang::Table::Get(kTable).Text(key); }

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

// Length limits of the boxes of entries 61..80 (0: read-only).
int LimitOfEntry(int entry) {
  switch (entry) {
    case 61: return 96;
    case 63: return 22;
    case 62: case 64: case 65: case 66: case 79: case 80: return 0;
    default: return 400;
  }
}

}  // namespace

TformKONFIG2::TformKONFIG2(QWidget* owner) : QDialog(owner) {
  setObjectName("formKONFIG2");
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  auto* inner = new QWidget;
  auto* grid = new QGridLayout(inner);
  for (int i = 0; i < kBoxes; ++i) {
    const int k = kFirstBox + i;
    Label[i] = new QLabel(inner);
    Label[i]->setObjectName(QStringLiteral("Label%1").arg(k));
    Memo[i] = new TEntryBox(inner);
    Memo[i]->setObjectName(QStringLiteral("Memo%1").arg(k));
    const int limit = LimitOfEntry(k + 1);
    Memo[i]->SetMaxLength(limit);
    Memo[i]->setReadOnly(limit == 0);
    Memo[i]->setFixedHeight(Memo[i]->fontMetrics().lineSpacing() * 2);
    grid->addWidget(Label[i], i, 0);
    grid->addWidget(Memo[i], i, 1);
  }
  scroll->setWidget(inner);
  Memo80 = new TEntryBox(this);
  Memo80->setObjectName("Memo80");
  Memo80->hide();
  btnZaawansow = new QPushButton(this);
  btnZaawansow->setObjectName("btnZaawansow");
  btIMPORTUJ = new QPushButton(this);
  btIMPORTUJ->setObjectName("btIMPORTUJ");
  btDOMYSLNE = new QPushButton(this);
  btDOMYSLNE->setObjectName("btDOMYSLNE");
  btEKSPORTUJ = new QPushButton(this);
  btEKSPORTUJ->setObjectName("btEKSPORTUJ");
  RxSpeedButton1 = new QPushButton(this);
  RxSpeedButton1->setObjectName("RxSpeedButton1");
  for (QPushButton* b : {btnZaawansow, btIMPORTUJ, btDOMYSLNE, btEKSPORTUJ, RxSpeedButton1}) b->setAutoDefault(false);
  odIMPORT = MakeFileDialog(this, "odIMPORT", false);
  sdEXPORT = MakeFileDialog(this, "sdEXPORT", true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnZaawansow);
  buttons->addWidget(btIMPORTUJ);
  buttons->addWidget(btDOMYSLNE);
  buttons->addWidget(btEKSPORTUJ);
  buttons->addStretch(1);
  buttons->addWidget(RxSpeedButton1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll);
  layout->addLayout(buttons);
  resize(560, 600);
  connect(btnZaawansow, &QPushButton::clicked, this, &TformKONFIG2::btnZaawansowClick);
  connect(btIMPORTUJ, &QPushButton::clicked, this, &TformKONFIG2::btIMPORTUJClick);
  connect(btDOMYSLNE, &QPushButton::clicked, this, &TformKONFIG2::btDOMYSLNEClick);
  connect(btEKSPORTUJ, &QPushButton::clicked, this, &TformKONFIG2::btEKSPORTUJClick);
  connect(RxSpeedButton1, &QPushButton::clicked, this, &QDialog::accept);
  Retranslate();
}

void TformKONFIG2::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
  AdaptToMode();
}

int TformKONFIG2::ShowForMode(int groupMode) {
  mode_ = groupMode;
  Retranslate();
  return platform::ui::ExecDialog(this);
}

void TformKONFIG2::AdaptToMode() {
  const bool adapter = mode_ == data::kModeAdapter;
  if (adapter || mode_ == data::kModeCollector) {
    Label[63 - kFirstBox]->setText(Text("IDS_13"));
    setWindowTitle(Text("IDS_14") + Text(adapter ? "IDS_15" : "IDS_16"));
  }
  if (adapter) {
    Label[65 - kFirstBox]->setText(Text("IDS_17"));
    for (int k = 66; k <= 73; ++k) Label[k - kFirstBox]->setText(Text(QStringLiteral("IDS_%1").arg(k - 66 + 21)));
    for (int k = 65; k <= 73; ++k) Memo[k - kFirstBox]->setReadOnly(true);
  }
  if (mode_ == data::kModeSeal) setWindowTitle(Text("SealCaption"));
  btnZaawansow->setText(Text(mode_ == data::kModeSeal ? "IDS_30" : "IDS_29"));
}

void TformKONFIG2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TformKONFIG2::FormShow() {
  try {
    const QString nameBlock = data::GetConfigValue(data::config::kNameBlockEntry, 0);
    extraText_ = devices::NameBlockExtraText(nameBlock);
    Memo80->SetLine(extraText_);
    btnZaawansow->setText(Text(mode_ == data::kModeSeal ? "IDS_30" : "IDS_29"));
    for (int entry = data::config::kFirstSetting; entry <= data::config::kEntryCount; ++entry) {
      const QString value = entry == data::config::kNameBlockEntry ? devices::NameBlockName(nameBlock)
                                                              : data::GetConfigValue(entry, 0);
      BoxOfEntry(entry)->SetLine(value);
    }
  } catch (const platform::db::DbError& e) {
    core::ShowWarning(e.message(), this);
  }
  if (mode_ == data::kModeSeal) {
    BoxOfEntry(data::config::kToleranceEntry)->clear();
    BoxOfEntry(data::config::kRandomSchedulesEntry)->clear();
  }
}

void TformKONFIG2::btnZaawansowClick() {
  if (mode_ == data::kModeProgrammedPoints || mode_ == data::kModeAnyPoints) core::ShowWarning(Text("IDS_12"), this);
  QString block = BoxOfEntry(data::config::kAdvancedEntry)->Text();
  QString code = extraText_;
  if (!EditAdvancedSettings(this, mode_, block, code)) return;
  Memo80->clear();
  BoxOfEntry(data::config::kAdvancedEntry)->SetLine(block);
  if (mode_ != data::kModeSeal) {
    Memo80->SetLine(code);
    extraText_ = code;
  }
}

void TformKONFIG2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F3) {
    btDOMYSLNEClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

QString TformKONFIG2::DefaultFilePath() const {
  return core::ProgramFolder() + (mode_ == data::kModeSeal ? reports::DefaultSealSettingsFileName()
                                                            : reports::DefaultSettingsFileName());
}

void TformKONFIG2::btDOMYSLNEClick() {
  if (!core::AskYesNo(Text("IDS_6"), this)) return;
  LoadDefaults(DefaultFilePath());
}

void TformKONFIG2::LoadDefaults(const QString& path) {
  QStringList lines;
  const bool read = devices::ReadDnkFile(path, lines, nullptr);
  for (int i = 0; i < kBoxes; ++i) {
    Memo[i]->clear();
    if (!read || i >= lines.size()) {
      core::ShowPlainMessage(this, Text("IDS_10"));
      return;
    }
    Memo[i]->SetLine(lines[i]);
  }
}

void TformKONFIG2::btIMPORTUJClick() {
  const QString path = ChosenFile(odIMPORT);
  if (!path.isEmpty()) ImportFile(path);
}

void TformKONFIG2::ImportFile(const QString& path) {
  QStringList lines;
  QString error;
  if (!devices::ReadDnkFile(path, lines, &error)) {
    platform::ui::ShowMessage(this, windowTitle(), error, platform::ui::Icon::Error, platform::ui::Buttons::Ok);
    return;
  }
  for (int i = 0; i < lines.size() && i <= kBoxes; ++i) (i < kBoxes ? Memo[i] : Memo80)->SetLine(lines[i]);
}

void TformKONFIG2::btEKSPORTUJClick() {
  const QString path = ChosenFile(sdEXPORT);
  if (!path.isEmpty()) ExportFile(path);
}

void TformKONFIG2::ExportFile(const QString& path) {
  QStringList lines;
  for (const TEntryBox* box : Memo) lines << devices::SettingsBoxLine(box->Text());
  if (!devices::WriteDnkFile(path, lines, nullptr)) core::ShowPlainMessage(this, Text("IDS_18"));
}

void TformKONFIG2::StoreEntries() {
  const bool seal = mode_ == data::kModeSeal;
  TEntryBox* tolerance = BoxOfEntry(data::config::kToleranceEntry);
  if (!seal && devices::ToleranceOfBox(tolerance->Text()) < 0) {
    core::ShowWarning(Text("IDS_19") + u'\n' + Text("IDS_20"), this);
    tolerance->SetLine(QStringLiteral("0"));
  }
  try {
    for (int entry = data::config::kFirstSetting; entry <= data::config::kEntryCount; ++entry) {
      const QString text = BoxOfEntry(entry)->Text();
      QString value;
      if (entry == data::config::kNameBlockEntry)
        value = seal ? devices::TrimEntryText(text)
                     : devices::ComposeNameBlock(text, devices::JoinLines(Memo80->Text().split(QStringLiteral("\r\n"))));
      else
        value = devices::IsRawSettingsEntry(entry, mode_) ? text : devices::TrimEntryText(text);
      data::SetConfigValue(value, entry, 0);
    }
  } catch (const platform::db::DbError& e) {
    core::ShowWarning(e.message(), this);
  }
}

void TformKONFIG2::done(int result) {
  StoreEntries();
  QDialog::done(result);
}

void ShowSettingsEditor(QWidget* owner, int groupMode) {
  TformKONFIG2 editor(owner);
  editor.ShowForMode(groupMode);
}
