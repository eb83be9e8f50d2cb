// The commands of the main window's menus and tool buttons. The shell's own
// commands (view, help, about box, logo, program) are complete here; the
// commands of other windows check the rights this window is responsible for
// and call the routine that opens their window.

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QSoundEffect>
#include <QToolButton>
#include <QUrl>

#include "data/kinds.h"
#include "core/ui/about_box.h"
#include "core/ui/activity_log.h"
#include "core/ui/command_registry.h"
#include "core/message_boxes.h"
#include "data/activity_log.h"
#include "core/application.h"
#include "core/ui/help_viewer.h"
#include "core/ui/installation_data_dialog.h"
#include "core/ui/record_deletion_dialog.h"
#include "data/record_deletion.h"
#include "core/message_boxes.h"
#include "platform/db/db_error.h"
#include "reports/mail_sending.h"
#include "core/ui/main_window.h"

#include "data/current_group.h"
#include "data/db_tormic.h"
#include "devices/busy.h"
#include "devices/device_configuration.h"
#include "devices/device_dialogs.h"
#include "devices/device_state.h"
#include "devices/device_port.h"
#include "platform/serial/com_port.h"
#include "core/rights.h"
#include "core/ui/users_window.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"

namespace {

// Help files of the languages 1..5, in the program folder.
const char* const kHelpFiles[] = {"HARVEX.HLP", "HARVEX_GE.HLP", "HARVEX_EN.HLP", "HARVEX_RU.HLP", "HARVEX_IT.HLP"};

const char* kLogoSound = "Velmara2.wav";

}  // namespace

// --- Program menu -----------------------------------------------------------

void TformMAIN::Ustawienia1Click() {
  if (!RequireAdmin()) return;
  ShowSettingsDialog();
  // The dialog could not reconnect: the program ends, writing nothing of
  // this run (no settings, no logout in the activity log). The version check
  // comes after this, since without a connection it could only ask about a
  // database that is not there.
  if (FSession.connection.reconnectFailed) {
    core::EndProgram();
    return;
  }
  if (!CheckDatabaseVersion()) {
    core::EndProgram();
    return;
  }
  if (FSession.connection.reconnected && !Login()) core::EndProgram();
}

void TformMAIN::Zalogujponownie1Click() {
  LogActivity(2);
  if (!Login()) core::EndProgram();
}

void TformMAIN::Wyj1Click() { close(); }
void TformMAIN::ToolbarButton972Click() { close(); }

void TformMAIN::Ustawieniaportu1Click() {
  if (!RequireAdmin()) return;
  devices::CloseDeviceSession();
  const auto& choose = devices::InstalledDeviceDialogs().selectComPort;
  QString name = ComPort->Port();
  if (choose && choose(this, name)) {
    ComPort->SetPort(name);
    FSession.settings.port.port = name;
  }
  try {
    devices::OpenDeviceSession();
  } catch (const platform::serial::SerialError&) {
    core::ShowPlainMessage(this, Text("IDS_58") + QStringLiteral("\n\n") + Text("IDS_59"));
  }
}

void TformMAIN::Uytkownicy1Click() {
  if (!RequireAdmin()) return;
  ShowUsers(this);
}

void TformMAIN::Danebazy1Click() {
  if (!RequireAdmin()) return;
  QString name, location, company;
  try {
    if (AskInstallationData(this, name, location, company)) data::StoreInstallationData({name, location, company});
  } catch (const platform::db::DbError& e) {
    core::ShowPlainMessage(this, e.message());
  }
}

void TformMAIN::Kasujzdarzenia1Click() {
  if (!RequireAdmin()) return;
  try {
    if (!DeleteRecordsDialog(this, FSession.user.password)) return;
  } catch (const platform::db::DbError& e) {
    // What already ran stays deleted; nothing is logged.
    core::ShowPlainMessage(this, e.message());
    return;
  }
  LogActivity(data::kOperationDeleteRecords);
  core::ShowPlainMessage(this, Text("IDS_397"));
}

void TformMAIN::mnWysylanieodczytowClick() { core::RunCommand(core::MainCommand::MailSettings); }

void TformMAIN::btnSendClick() {
  QString error;
  bool sent = false;
  {
    // No second command may start while the files go out; the connection
    // window's Cancel stays usable. The result comes after the busy state.
    devices::BusyScope busy;
    try {
      sent = reports::SendQueuedFiles(this, &error);
    } catch (const platform::db::DbError& e) {
      error = e.message();
    }
  }
  if (sent)
    core::ShowInfo(Text("IDS_525"), this);
  else
    core::ShowWarning(Text("IDS_526") + u'\r' + error, this);
}

// The device port follows its open flag, so a framed session closes as
// well as the byte protocol's port.
void TformMAIN::PortOtwarty1Click() {
  if (devices::Device().portOpen) {
    devices::CloseDeviceSession();
    return;
  }
  try {
    devices::OpenDeviceSession();
  } catch (const platform::serial::SerialError&) {
    core::ShowPlainMessage(this, Text("IDS_58") + QStringLiteral("\n\n") + Text("IDS_59"));
  }
}

// --- Device menus -----------------------------------------------------------

void TformMAIN::ApplyRightsToMenus() {
  Wszystkichrekordw1->setVisible(HasRight(u'A'));
  Parametryrejestratora1->menuAction()->setVisible(HasRight(u'K'));
  Edycjasystemowych1->setVisible(HasRight(u'A'));
  Edycjaraportw1->setVisible(HasRight(u'K'));
  UpdateShortcuts();
}

void TformMAIN::Funkcje1Click() {
  Wszystkichrekordw1->setVisible(HasRight(u'A'));
  Parametryrejestratora1->menuAction()->setVisible(HasRight(u'K'));
  UpdateShortcuts();
}

void TformMAIN::Odczytpunktw2Click() {
  Edycjasystemowych1->setVisible(HasRight(u'A'));
  UpdateShortcuts();
}

// Description editor: the working descriptions.
void TformMAIN::Edycjaopisw1Click() {
  if (!RequireAdmin()) return;
  core::RunCommand(core::MainCommand::DescriptionEditor);
}
// Description editor: the system-event texts.
void TformMAIN::Edycjasystemowych1Click() {
  if (!CheckNotRestricted()) return;
  core::RunCommand(core::MainCommand::SystemEventsEditor);
}
// Description files: export.
void TformMAIN::Eksportdopliku1Click() { core::RunCommand(core::MainCommand::ExportDescriptions); }
// Description files: import.
void TformMAIN::Importdomy1Click() { core::RunCommand(core::MainCommand::ImportDescriptions); }
// Device clock: read.
void TformMAIN::Datyiczasu1Click() {
  if (!CheckNotRestricted()) return;
  core::RunCommand(core::MainCommand::ReadDeviceClock);
}
// Device clock: set.
void TformMAIN::Ustawieniedatyiczasu1Click() {
  if (!RequireAdmin()) return;
  core::RunCommand(core::MainCommand::SetDeviceClock);
}
// Device configuration: read settings or parameters.
void TformMAIN::Czytaj1Click() { devices::ReadSettingsCommand(); }
// Settings editor. Once either editor was opened, the write commands send
// the stored entries without opening it again.
void TformMAIN::Edytuj2Click() {
  if (!RequireAdmin()) return;
  core::RunCommand(core::MainCommand::EditDeviceSettings);
  FConfigEdited = true;
}
// Device settings: write.
void TformMAIN::Zapisz2Click() {
  if (!RequireAdmin()) return;
  core::RunCommand(core::MainCommand::WriteDeviceSettings);
}
// Device setup of a recorder or seal.
void TformMAIN::Konfiguracjaczytnika1Click() { core::RunCommand(core::MainCommand::SetUpRecorder); }
// Parameters editor.
void TformMAIN::Edytuj1Click() {
  if (!RequireAdmin()) return;
  core::RunCommand(core::MainCommand::EditDeviceParameters);
  FConfigEdited = true;
}
// Device parameters: write.
void TformMAIN::Zapisz1Click() {
  if (!RequireAdmin()) return;
  core::RunCommand(core::MainCommand::WriteDeviceParameters);
}
// Firmware programming.
void TformMAIN::Programowanie1Click() {
  if (!CheckNotRestricted()) return;
  core::RunCommand(core::MainCommand::FirmwareProgramming);
}
// Device setup of a collector.
void TformMAIN::KonfiguracjaVXC1Click() { core::RunCommand(core::MainCommand::SetUpCollector); }
// Device setup of an adapter.
void TformMAIN::Konf1Click() { core::RunCommand(core::MainCommand::SetUpAdapter); }
// Adapter inputs editor.
void TformMAIN::Konfiguracjawej1Click() { core::RunCommand(core::MainCommand::EditAdapterInputs); }
// Adapter outputs editor.
void TformMAIN::Konfigurajawyj1Click() { core::RunCommand(core::MainCommand::EditAdapterOutputs); }
// Adapter conditions window.
void TformMAIN::Warunki1Click() { core::RunCommand(core::MainCommand::AdapterConditions); }
// Collector memory bank: caption of "Wybór grupy" with the chosen group.
void TformMAIN::Rejestrator1Click() {
  const int group = devices::Device().FMemoryGroup;
  QString caption = Text("IDS_487");
  try {
    caption += data::IsGroupId(group) ? Text("IDS_486") + data::GroupName(group) + u']' : Text("IDS_485");
  } catch (const platform::db::DbError& e) {
    core::ShowPlainMessage(this, e.message());
  }
  mnWybrGrupa->setText(caption);
}
// Collector memory bank: choose the group, then the transfers of its data.
void TformMAIN::mnWybrGrupaClick() { core::RunCommand(core::MainCommand::ChooseMemoryGroup); }
void TformMAIN::ZapispunktwClick() { core::RunCommand(core::MainCommand::WriteBankPoints); }
void TformMAIN::OdczytpunktwClick() { core::RunCommand(core::MainCommand::ReadBankPoints); }
void TformMAIN::ZapisstringowClick() { core::RunCommand(core::MainCommand::WriteBankStrings); }
void TformMAIN::OdczytstringwClick() { core::RunCommand(core::MainCommand::ReadBankStrings); }
void TformMAIN::ZapisharmonogramwClick() { core::RunCommand(core::MainCommand::WriteBankSchedules); }
void TformMAIN::OdczytharmonogramwClick() { core::RunCommand(core::MainCommand::ReadBankSchedules); }

// --- Groups and schedules ---------------------------------------------------

void TformMAIN::Grupy1Click() {
  if (!CheckNotRestricted()) return;
  core::RunCommand(core::MainCommand::DeviceGroups);
}

void TformMAIN::Aktualnagrupa1Click() {
  if (!CheckNotRestricted()) return;
  const std::optional<data::GroupChoice> choice = data::RunGroupChoice();
  if (!choice || !choice->confirmed) return;
  try {
    data::SetCurrentGroup(choice->group);
  } catch (const platform::db::DbError& e) {
    core::ShowPlainMessage(this, e.message());
    return;
  }
  UpdateTitle();
  if (!PrepareWorkingDescriptions()) {
    core::EndProgram();
    return;
  }
  const int mode = CurrentGroupMode();
  AdaptLoanItems(mode, false);
  devices::Device().CurrentGroupClass = mode;
}

void TformMAIN::Danebazy2Click() {
  if (!CheckNotRestricted()) return;
  try {
    ShowInstallationData(this);
  } catch (const platform::db::DbError& e) {
    core::ShowPlainMessage(this, e.message());
  }
}

void TformMAIN::Harmonogramyobchodowe1Click() {
  if (!CheckNotRestricted()) return;
  core::RunCommand(core::MainCommand::PatrolSchedules);
}

void TformMAIN::Harmonogramygodzinowe2Click() {
  if (!CheckNotRestricted()) return;
  core::RunCommand(core::MainCommand::HourlySchedules);
}

void TformMAIN::Harmonogramywypoyczeniowe2Click() {
  if (!CheckNotRestricted()) return;
  core::RunCommand(core::MainCommand::LoanSchedules);
}

// --- Reports ----------------------------------------------------------------

void TformMAIN::Bazy1Click() {
  if (IsRestrictedOnly()) {
    platform::ui::ShowMessage(this, Text("IDS_539"), Text("IDS_191"), platform::ui::Icon::Warning,
                              platform::ui::Buttons::Ok);
    return;
  }
  Edycjaraportw1->setVisible(HasRight(u'K'));
  const int mode = CurrentGroupMode();
  mnRapKonf->setText(Text(mode == data::kModeAdapter ? "IDS_193" : mode == data::kModeCollector ? "IDS_194" : "IDS_195"));
  UpdateShortcuts();
}

// Event reports.
void TformMAIN::Przegldaniewpisw1Click() { core::RunCommand(core::MainCommand::AllEventsReport); }
void TformMAIN::Przegldaniezdarzesystemowych1Click() { core::RunCommand(core::MainCommand::SystemEventsReport); }
void TformMAIN::Przegldaniewgczytnikw1Click() { core::RunCommand(core::MainCommand::CheckpointReadingsReport); }
void TformMAIN::Przegldaniezdarzewielokrotnych1Click() { core::RunCommand(core::MainCommand::MultipleReadingsReport); }
void TformMAIN::mnRaportIncydentowClick() { core::RunCommand(core::MainCommand::IncidentReport); }
// Event chart.
void TformMAIN::Prezentacjagraficzna1Click() { core::RunCommand(core::MainCommand::EventChart); }
// Shift-change report.
void TformMAIN::Przegldaniezmianstranikw1Click() { core::RunCommand(core::MainCommand::ShiftChangesReport); }
// Schedule-check report.
void TformMAIN::Raportzgodno1Click() { core::RunCommand(core::MainCommand::ScheduleCheckReport); }
void TformMAIN::Raportbdwwobchodachwypoyczeniowych1Click() { core::RunCommand(core::MainCommand::LoanCheckReport); }
// Loan reports (the seal report in seal groups).
void TformMAIN::Raportwypoycze1Click() { core::RunCommand(core::MainCommand::LendingsReport); }
void TformMAIN::RapprzekwypClick() { core::RunCommand(core::MainCommand::ExceededLendingsReport); }
// Seal report.
void TformMAIN::RaportplombClick() { core::RunCommand(core::MainCommand::SealReport); }
// Listing reports.
void TformMAIN::Reposrtpunkt1Click() { core::RunCommand(core::MainCommand::PersonalPointsReport); }
void TformMAIN::Raportpunktw1Click() { core::RunCommand(core::MainCommand::DescriptionsReport); }
void TformMAIN::mnRapKonfClick() { core::RunCommand(core::MainCommand::ConfigurationReport); }
void TformMAIN::Raportharmonogramwobchodowych1Click() { core::RunCommand(core::MainCommand::PatrolSchedulesReport); }
void TformMAIN::Raportharmonogramwgodzinowych1Click() { core::RunCommand(core::MainCommand::HourlySchedulesReport); }
void TformMAIN::Raportharmonogramwwypoyczeniowych1Click() { core::RunCommand(core::MainCommand::LoanSchedulesReport); }
// Report designer.
void TformMAIN::Edytujraport1Click() { core::RunCommand(core::MainCommand::ReportDesigner); }

void TformMAIN::mnHistCzynnosciClick() {
  if (!CheckNotRestricted()) return;
  ShowActivityLog(this);
}

// --- Tool buttons -----------------------------------------------------------

void TformMAIN::btCZPUNKTYClick() { Opisw1Click(); }
void TformMAIN::btCZZDARZENIAClick() { Nowychzapisw1Click(); }
void TformMAIN::btWSZYSTKIEClick() { Przegldaniewpisw1Click(); }
void TformMAIN::btSYSTEMOWEClick() { Przegldaniezmianstranikw1Click(); }
// Event reports: the checkpoint-readings report.
void TformMAIN::btPUNKTYClick() { Przegldaniewgczytnikw1Click(); }
// Event reports: the report of the big tool window.
void TformMAIN::btRAPORT_DClick() {
  if (IsRestrictedOnly()) {
    core::ShowWarning(Text("IDS_186"), this);
    return;
  }
  Przegldaniewgczytnikw1Click();
}
// Device configuration read: recognise the connected device.
void TformMAIN::ToolbarButton971Click() {
  Czytaj1Click();
  const int mode = data::GetCurrentGroupMode();
  AdaptLoanItems(mode, false);
  devices::Device().CurrentGroupClass = mode;
}

// --- View -------------------------------------------------------------------

void TformMAIN::ToggleToolWindow(QDockWidget* window, QAction* item) {
  const bool show = window->isHidden();
  window->setVisible(show);
  item->setChecked(show);
}

void TformMAIN::Pokapaski1Click() { ToggleToolWindow(toolwinCZYTNIK, Pokapaski1); }
void TformMAIN::Pasekbazy1Click() { ToggleToolWindow(toolwinBAZY, Pasekbazy1); }
void TformMAIN::Pasekdue1Click() { ToggleToolWindow(toolwinDUZE, Pasekdue1); }
void TformMAIN::toolwinCZYTNIKClose() { Pokapaski1->setChecked(false); }
void TformMAIN::toolwinBAZYClose() { Pasekbazy1->setChecked(false); }
void TformMAIN::toolwinDUZEClose() { Pasekdue1->setChecked(false); }

// --- Help, about box, logo --------------------------------------------------

void TformMAIN::Pomoc1Click() {
  const int index = platform::lang::LanguageIndex(platform::lang::Dispatcher::Instance().ActiveLanguage());
  core::SetApplicationHelpFile(ProgramFile(QString::fromLatin1(kHelpFiles[index])));
  core::ShowHelpContents(this);
}

void TformMAIN::Oprogramie1Click() { ShowAboutBox(this); }

void TformMAIN::imLOGOClick() {
  const QString path = ProgramFile(QString::fromLatin1(kLogoSound));
  if (!QFileInfo::exists(path)) return;  // no sound file, no sound
  if (!logoSound_) logoSound_ = new QSoundEffect(this);
  logoSound_->setSource(QUrl::fromLocalFile(path));
  logoSound_->play();
}
