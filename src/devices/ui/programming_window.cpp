#include "devices/ui/programming_window.h"

#include <QAction>
#include <QFileDialog>
#include <QProgressBar>

#include "core/application.h"
#include "core/ui/command_registry.h"
#include "core/ui/main_window.h"
#include "devices/ui/confirmations_dialog.h"
#include "platform/lang/lang.h"
#include "platform/serial/com_port.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"

namespace {

constexpr const char* kTable = "programming_window";

// The main window's progress bar and "Programowanie" items for one run:
// the items disabled, and the bar's range and position put back at the end.
class MainWindowDuringProgramming {
 public:
  MainWindowDuringProgramming() {
    if (!formMAIN) return;
    bar_ = formMAIN->pbPOSTEP;
    if (bar_) {
      maximum_ = bar_->maximum();
      value_ = bar_->value();
    }
    SetItemsEnabled(false);
  }
  ~MainWindowDuringProgramming() {
    if (!formMAIN) return;
    if (bar_) {
      bar_->setMaximum(maximum_);
      bar_->setValue(std::min(value_, maximum_));
    }
    SetItemsEnabled(true);
  }
  MainWindowDuringProgramming(const MainWindowDuringProgramming&) = delete;
  MainWindowDuringProgramming& operator=(const MainWindowDuringProgramming&) = delete;

 private:
  static void SetItemsEnabled(bool enabled) {
    for (QAction* item : {formMAIN->Programowanie1, formMAIN->Programowanie2, formMAIN->Programowanie3})
      if (item) formMAIN->SetItemEnabled(item, enabled);
  }
  QProgressBar* bar_ = nullptr;
  int maximum_ = 100;
  int value_ = 0;
};

QProgressBar* ProgressBar() { return formMAIN ? formMAIN->pbPOSTEP : nullptr; }

}  // namespace

TformProgramming::TformProgramming(QWidget* owner) : QWidget(owner) {
  setObjectName("formProgramming");
  setWindowFlag(Qt::Window);
  OpenDialog1 = new QFileDialog(this);
  OpenDialog1->setObjectName("OpenDialog1");
  OpenDialog1->setOption(QFileDialog::DontUseNativeDialog, true);
  OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog1->setFileMode(QFileDialog::ExistingFile);
  OpenDialog1->setDefaultSuffix(QStringLiteral("bin"));
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(QLatin1String(kTable)));
  OpenDialog1->setNameFilter(Text("OpenDialog1.Filter"));
}

void TformProgramming::programowanie() {
  MainWindowDuringProgramming mainWindow;
  try {
    devices::RunFirmwareProgramming(*this);
  } catch (const platform::serial::SerialError& e) {
    ShowMessage(e.Text());
  }
}

QString TformProgramming::Text(const char* key) const {
  return platform::lang::Tr(QLatin1String(kTable), QLatin1String(key));
}

int TformProgramming::Confirm(const QStringList& values) {
  return ShowConfirmations(TformConfirmations::kProgrammingStart, values, formMAIN);
}

QString TformProgramming::ChooseFile() {
  if (platform::ui::ExecDialog(OpenDialog1) != QDialog::Accepted) return {};
  const QStringList files = OpenDialog1->selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

bool TformProgramming::AskYesNo(const QString& text) {
  return platform::ui::ShowMessage(formMAIN, Text("AskCaption"), text, platform::ui::Icon::Question,
                                   platform::ui::Buttons::YesNo) == platform::ui::Answer::Yes;
}

void TformProgramming::ShowMessage(const QString& text) { core::ShowPlainMessage(formMAIN, text); }

void TformProgramming::SetProgressMaximum(int maximum) {
  if (QProgressBar* bar = ProgressBar()) {
    bar->setMaximum(maximum);
    bar->setValue(0);
  }
}

void TformProgramming::StepProgress() {
  if (QProgressBar* bar = ProgressBar()) {
    bar->setValue(std::min(bar->value() + 1, bar->maximum()));
    bar->repaint();
  }
}

void ShowProgrammingWindow() {
  TformProgramming window(formMAIN);
  window.programowanie();
}

namespace devices::ui {

void InstallFirmwareCommands() {
  core::RegisterCommand(core::MainCommand::FirmwareProgramming, [] { ShowProgrammingWindow(); });
}

void RemoveFirmwareCommands() { core::RegisterCommand(core::MainCommand::FirmwareProgramming, {}); }

}  // namespace devices::ui
