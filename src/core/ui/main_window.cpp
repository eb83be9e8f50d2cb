// The main window's life cycle: creation, first display and closing, the
// window title and the device panel.

#include "core/ui/main_window.h"
#include "core/ui/command_registry.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include "data/activity_log.h"
#include "core/application.h"
#include "core/ui/device_panel.h"
#include "core/ui/help_viewer.h"
#include "core/rights.h"
#include "core/ui/settings_dialog.h"
#include "data/current_group.h"
#include "data/descriptions.h"
#include "data/dm.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "devices/busy.h"
#include "devices/device_configuration.h"
#include "devices/device_port.h"
#include "devices/byte_protocol.h"
#include "devices/device_model_file.h"
#include "devices/device_state.h"
#include "devices/framed_protocol.h"
#include "devices/point_descriptions.h"
#include "platform/serial/com_port.h"

TformMAIN* formMAIN = nullptr;

namespace {
constexpr const char* kTable = "main_window";

// A time-out as the settings hold it (-1 for the all-ones value).
std::uint32_t Timeout(int ms) {
  return ms < 0 ? platform::serial::ReadTimeouts::kNoWait : static_cast<std::uint32_t>(ms);
}

// The registry's port setup as the serial-port component takes it (the
// enumerations of both list their values in the same order).
void ApplyPortSettings(platform::serial::ComPort& port, const core::PortSettings& s) {
  using platform::serial::FlowControl;
  using platform::serial::Parity;
  using platform::serial::StopBits;
  port.SetPort(s.port);
  platform::serial::LineSettings line;
  line.baudRate = s.baudRate;
  line.dataBits = s.dataBits;
  line.parity = static_cast<Parity>(static_cast<int>(s.parity));
  line.stopBits = static_cast<StopBits>(static_cast<int>(s.stopBits));
  line.flowControl = static_cast<FlowControl>(static_cast<int>(s.flowControl));
  port.SetSettings(line);
  platform::serial::ReadTimeouts timeouts;
  timeouts.interval = Timeout(s.readInterval);
  timeouts.totalConstant = Timeout(s.readTotalConstant);
  timeouts.totalMultiplier = Timeout(s.readTotalMultiplier);
  port.SetTimeouts(timeouts);
}

// What a change of the current group does to this window.
class MainWindowGroupUi : public data::GroupUi {
 public:
  explicit MainWindowGroupUi(TformMAIN* window) : window_(window) {}

  void ApplyMenuStates(const std::vector<data::MenuItemState>& states) override {
    window_->ApplyMenuStates(states);
  }
  void SetReadDescriptionsEnabled(bool enabled) override { window_->btCZPUNKTY->setEnabled(enabled); }
  void ResetMemoryGroup() override { devices::Device().FMemoryGroup = 0; }
  QString DeviceNumberText() override {
    return formCZYTNIKDANE ? formCZYTNIKDANE->lbNUMER->text() : QString();
  }
  // The group choice dialog, installed by the program block.
  std::optional<int> ChooseGroup() override {
    if (const std::optional<data::GroupChoice> choice = data::RunGroupChoice()) return choice->group;
    return std::nullopt;
  }
  void UpdateTitle() override { window_->UpdateTitle(); }

 private:
  TformMAIN* window_;
};
// The device panel as the configuration read fills it.
class MainWindowDevicePanelUi : public devices::DevicePanelUi {
 public:
  explicit MainWindowDevicePanelUi(TformMAIN* window) : window_(window) {}

  void ShowDevicePanel(const devices::DevicePanelTexts& texts) override {
    if (!formCZYTNIKDANE) return;
    formCZYTNIKDANE->ShowTexts(texts);
    PlaceDevicePanel(kDevicePanelHeight);
    formCZYTNIKDANE->repaint();
  }
  void RepaintAfterDialog() override {
    window_->repaint();
    if (formCZYTNIKDANE) formCZYTNIKDANE->repaint();
    if (devices::TransferNotice* notice = devices::InstalledTransferNotice()) {
      if (auto* widget = dynamic_cast<QWidget*>(notice); widget && widget->isVisible()) widget->repaint();
    }
  }

 private:
  static constexpr int kDevicePanelHeight = 155;
  TformMAIN* window_;
};
}  // namespace

TformMAIN::TformMAIN(core::Session& session, QWidget* parent) : QMainWindow(parent), FSession(session) {
  setObjectName("formMAIN");
  setWindowIcon(core::MakeShellIcon(core::ShellIcon::Application));
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
  BuildMenus();
  BuildToolWindows();
  BuildStatusBar();
  BuildClientArea();
  // The layout of a window without a current group: that of mode 0.
  ApplyGroupMode(0);
  AdaptLoanItems(0, true);
  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformMAIN::siLang1ChangeLanguage);
  resize(1180, 720);
  groupUi_ = std::make_unique<MainWindowGroupUi>(this);
  data::SetGroupUi(groupUi_.get());
  devicePanelUi_ = std::make_unique<MainWindowDevicePanelUi>(this);
  devices::SetDevicePanelUi(devicePanelUi_.get());
  ComPort = std::make_unique<platform::serial::ComPort>();
  ComPort->SetAfterOpen([](platform::serial::ComPort& port) {
    port.SetDtr(true);
    port.SetRts(true);
  });
  InstallBusyUi();
  FormCreate();
}

TformMAIN::~TformMAIN() {
  UninstallBusyUi();
  if (devices::ByteProtocolPort() == ComPort.get()) {
    devices::SetByteProtocolPort(nullptr);
    devices::FramedPort().SetComPort(nullptr);
  }
  if (data::InstalledGroupUi() == groupUi_.get()) data::SetGroupUi(nullptr);
  if (devices::InstalledDevicePanelUi() == devicePanelUi_.get()) devices::SetDevicePanelUi(nullptr);
  if (formMAIN == this) formMAIN = nullptr;
}

QString TformMAIN::Text(const QString& key) const { return platform::lang::Table::Get(kTable).Text(key); }

QString TformMAIN::ProgramFile(const QString& name) const { return FAppDir + name; }

bool TformMAIN::HasRight(QChar letter) const { return FSession.user.rights.contains(letter); }

void TformMAIN::FormCreate() {
  ResetPortState();
  FAppDir = core::ProgramFolder();
  LoadSettingsAtCreate();
  if (!ConnectDatabase()) {
    // The cause (file missing, not a database, host unknown, login refused)
    // goes under the fixed text, so that the user can tell them apart.
    core::ShowPlainMessage(this, Text("IDS_326") + QLatin1Char('\n') + data::LastConnectError());
    FSession.connection.failed = true;
  }
}

void TformMAIN::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  // The first-display steps run from the event loop, so that ending the
  // program in any of them leaves the loop at once.
  QMetaObject::invokeMethod(this, &TformMAIN::FormShow, Qt::QueuedConnection);
}

void TformMAIN::FormShow() {
  if (core::ProgramEnding()) return;
  lVersionTest->clear();
  RegisterReportFunctions();

  if (FSession.connection.failed) {
    if (!RunSettingsDialogAfterFailedConnection() || FSession.connection.reconnectFailed) {
      try {
        CloseDevicePort();
      } catch (const platform::serial::SerialError&) {
        // The program ends here; a port that does not close changes nothing.
      }
      core::EndProgram();
      return;
    }
    FSession.connection.failed = false;
  }

  const ShowSettings stored = ReadSettingsAtShow();
  RestoreCurrentGroup(stored.group);
  if (stored.deviceSerial.contains(QLatin1String("10S0")) && formCZYTNIKDANE) {
    formCZYTNIKDANE->Temperatura->hide();
    formCZYTNIKDANE->labTryb->hide();
    formCZYTNIKDANE->Label5->hide();
  }

  const auto language = platform::lang::LanguageFromNumber(SettingsLanguageChoice() + 1);
  auto& dispatcher = platform::lang::Dispatcher::Instance();
  if (dispatcher.ActiveLanguage() != language) dispatcher.SetActiveLanguage(language);

  FillDevicePanel();
  PlaceDevicePanel(155);
  if (formCZYTNIKDANE) formCZYTNIKDANE->show();

  HandPortToByteProtocol();
  FConfigEdited = false;

  UpdateTitle();
  titleShown_ = true;

  if (!Login()) {  // also shows the items the user's rights allow
    core::EndProgram();
    return;
  }
  if (!CheckDatabaseVersion()) {
    core::EndProgram();
    return;
  }
  try {
    OpenDevicePort();
  } catch (const platform::serial::SerialError&) {
    // A port that does not open is only reported, in the window's own two
    // texts; the user opens it later from the Program menu.
    core::ShowPlainMessage(this, Text("IDS_58") + QStringLiteral("\n\n") + Text("IDS_59"));
  }
  if (!PrepareWorkingDescriptions()) {
    core::EndProgram();
    return;
  }
  DeleteTempDescriptions();
  AdaptLoanItems(CurrentGroupMode(), true);
}

void TformMAIN::closeEvent(QCloseEvent* event) {
  if (core::ProgramEnding()) {
    event->accept();
    return;
  }
  // A transfer runs synchronously and processes window messages: the
  // window must not close under it.
  if (busy_) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
  // The close is never refused; the program ends with its main window even
  // while a help viewer is still open.
  QCoreApplication::exit(0);
}

void TformMAIN::FormClose() {
  SaveSettingsAtClose();
  LogActivity(2);
}

bool TformMAIN::RunSettingsDialogAfterFailedConnection() {
  return formKONFIG && formKONFIG->ShowOnPage(TformKONFIG::kProgramPage) == QDialog::Accepted;
}

void TformMAIN::ShowSettingsDialog() {
  if (formKONFIG) formKONFIG->ShowOnPage(TformKONFIG::kProgramPage);
}

void TformMAIN::UpdateTitle(const QString&) {
  const QString database = InstallationName();
  const QString group = CurrentGroupName();
  const QString title = QStringLiteral("VELMARA  ") + QStringLiteral("    ") + Text("IDS_7") + QLatin1Char(' ') + group +
                        QStringLiteral(",   ") + Text("IDS_8") + QLatin1Char(' ') + database;
  setWindowTitle(title);
  core::SetApplicationTitle(title);
}

void TformMAIN::FillDevicePanel() {
  TformCZYTNIKDANE* panel = formCZYTNIKDANE;
  if (!panel) return;
  panel->setParent(ClientArea);
  panel->lbNRSER->setText(FLastDeviceSerial);
  panel->lbWERSJA->setText(FLastDeviceVersion);
  panel->lbNAZWA->setText(FLastDeviceName);
  panel->lbNUMER->setText(FLastDeviceNumber);
  if (panel->lbNAZWA->text().trimmed().isEmpty()) panel->lbNAZWA->setText(Text("IDS_57"));
  // The settings were read before the language was set, and the file may
  // hold another language's placeholders.
  panel->ShowPlaceholders();
}

void PlaceDevicePanel(int height) {
  TformCZYTNIKDANE* panel = formCZYTNIKDANE;
  if (!panel || !formMAIN) return;
  // The panel sits in the window's client area, anchored at its right edge.
  QWidget* area = panel->parentWidget() ? panel->parentWidget() : formMAIN->ClientArea;
  panel->setGeometry(area->width() - 280, 50, 270, height);
  panel->raise();
}

bool TformMAIN::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imLOGO && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    imLOGOClick();
    return true;
  }
  if (watched == ClientArea && event->type() == QEvent::Resize && formCZYTNIKDANE &&
      formCZYTNIKDANE->parentWidget() == ClientArea) {
    PlaceDevicePanel(formCZYTNIKDANE->height());
  }
  return QMainWindow::eventFilter(watched, event);
}

void TformMAIN::WeekdayName(int day, QString& text) const {
  static const char* const kKeys[] = {"IDS_51", "IDS_52", "IDS_54", "IDS_61", "IDS_64", "IDS_66", "IDS_69", "IDS_51"};
  if (day >= 0 && day <= 7) text = Text(QString::fromLatin1(kKeys[day]));
}

void TformMAIN::siLang1ChangeLanguage(platform::lang::Language language) {
  Retranslate();
  // An open help viewer follows with the help file of the new language.
  auto* viewer = findChild<core::HelpViewer*>(QString(), Qt::FindDirectChildrenOnly);
  if (viewer && viewer->isVisible()) Pomoc1Click();
  LoadReportEngineTexts(language);
}

// --- Start-up steps -------------------------------------------------------

// Port layer: no port open, connection type the port was opened with -1.
void TformMAIN::ResetPortState() {
  devices::DeviceState& d = devices::Device();
  d.portOpen = false;
  d.portType = devices::kConnectionUndetermined;
}
// Data module: connect dm.dbDORNIK with the loaded settings and open tbCONFIG.
// The failure's text stays with the data module for the settings dialog.
bool TformMAIN::ConnectDatabase() {
  if (!dm) return false;
  dm->ApplyDatabaseSettings(FSession.settings.database);
  return data::ConnectDatabaseAtStart(FAppDir);
}
// Report engine: register the program's report functions.
void TformMAIN::RegisterReportFunctions() { core::RunCommand(core::MainCommand::RegisterReportFunctions); }
// Port layer: close the device port.
void TformMAIN::CloseDevicePort() { devices::CloseDeviceSession(); }
// Current group: the stored group when it exists, else the first by name.
// A database error is shown as the desktop's error box would.
void TformMAIN::RestoreCurrentGroup(int storedGroup) {
  try {
    data::RestoreCurrentGroupAtStart(storedGroup);
  } catch (const platform::db::DbError& e) {
    core::ShowPlainMessage(this, e.message());
  }
}
// Current group: its id.
int TformMAIN::CurrentGroup() const { return data::GetCurrentGroup(); }
// Current group: its mode (no group current gives mode 0).
int TformMAIN::CurrentGroupMode() const { return data::GetCurrentGroupMode(); }
// Data module: installation name C_NAZWA of tbCONFIG ("" when it cannot be read).
QString TformMAIN::InstallationName() {
  try {
    return data::InstallationName();
  } catch (const platform::db::DbError&) {
    return QString();
  }
}
// Data module: G_NAZWA of the current group in tbGRUPYCZ ("" when it cannot be read).
QString TformMAIN::CurrentGroupName() {
  try {
    return data::CurrentGroupName();
  } catch (const platform::db::DbError&) {
    return QString();
  }
}
// Byte protocol: takes the window's serial-port component.
void TformMAIN::HandPortToByteProtocol() {
  ApplyPortSettings(*ComPort, FSession.settings.port);
  devices::SetByteProtocolPort(ComPort.get());
  devices::Device().modelFilePath = ProgramFile(QString::fromLatin1(devices::kDeviceModelFileName));
}
// Port layer: open the device port; throws when it cannot be opened.
void TformMAIN::OpenDevicePort() { devices::OpenDeviceSession(); }
// Descriptions: rebuild the working copy of the current group and reopen
// dm.tbINFO on it. The program cannot go on without it: false after the
// message, and the caller ends the program.
bool TformMAIN::PrepareWorkingDescriptions() {
  try {
    data::RebuildWorkingDescriptions();
    return true;
  } catch (const platform::db::DbError& e) {
    core::ShowPlainMessage(this, Text("IDS_42") + QLatin1Char('\n') + e.message());
    return false;
  }
}
// Descriptions: delete the staged descriptions of group -999. A failure is
// shown; the staged rows are replaced by the next read of a device's list.
void TformMAIN::DeleteTempDescriptions() {
  try {
    devices::DeleteTempDescriptions();
  } catch (const platform::db::DbError& e) {
    core::ShowPlainMessage(this, e.message());
  }
}
// Report engine: its own interface texts in the language.
void TformMAIN::LoadReportEngineTexts(platform::lang::Language) {}
