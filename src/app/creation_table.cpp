#include "app/creation_table.h"

#include <QApplication>

#include "core/common.h"
#include "core/session.h"
#include "core/ui/command_registry.h"
#include "core/ui/device_panel.h"
#include "core/ui/main_window.h"
#include "core/ui/settings_dialog.h"
#include "core/ui/user_edit_dialog.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "data/ui/description_editor.h"
#include "data/ui/description_files.h"
#include "data/ui/group_choice_dialog.h"
#include "data/ui/group_choices.h"
#include "data/ui/group_dialogs.h"
#include "data/ui/groups_window.h"
#include "platform/ui/message_box.h"
#include "reports/ui/event_chart_window.h"
#include "reports/ui/event_criteria_dialog.h"
#include "reports/ui/event_list_window.h"
#include "reports/ui/event_reports.h"
#include "reports/ui/loan_reports.h"
#include "reports/ui/connection_window.h"
#include "reports/ui/mail_window.h"
#include "schedules/ui/hourly_schedules_window.h"
#include "schedules/ui/loan_schedules_window.h"
#include "devices/device_dialogs.h"
#include "devices/event_readout.h"
#include "reports/mail_sending.h"
#include "devices/ui/com_dialog.h"
#include "devices/ui/device_config_commands.h"
#include "devices/ui/device_setup_dialog.h"
#include "devices/ui/programming_window.h"
#include "devices/ui/read_method_dialog.h"
#include "devices/ui/set_clock_dialog.h"
#include "devices/ui/transfer_notice.h"
#include "devices/ui/warning_dialog.h"
#include "schedules/ui/element_dialog.h"
#include "schedules/ui/header_dialog.h"
#include "schedules/ui/patrol_schedules_window.h"
#include "schedules/ui/collector_bank_commands.h"
#include "schedules/ui/conditions_window.h"

namespace app {

namespace {

template <typename T>
void Free(T*& global) {
  delete global;
  global = nullptr;
}

}  // namespace

const std::vector<CreationEntry>& CreationTable() {
  // Windows created after the data module link to its datasets; the
  // settings dialog's creation loads the settings that later windows read.
  static const std::vector<CreationEntry> table = {
      {1, "Tdm", "dm", [](core::Session&) { dm = new Tdm; }, [] { Free(dm); }},
      {2, "TformMAIN", "formMAIN", [](core::Session& s) { formMAIN = new TformMAIN(s); }, [] { Free(formMAIN); }},
      {3, "TformKONFIG", "formKONFIG", [](core::Session& s) { formKONFIG = new TformKONFIG(s, formMAIN); }, [] { Free(formKONFIG); }},
      {4, "TformOPISEDIT", "formOPISEDIT", [](core::Session&) { formOPISEDIT = new TformOPISEDIT(formMAIN); },
       [] { Free(formOPISEDIT); }},
      {5, "TformKTCZYTNIK", "formKTCZYTNIK", [](core::Session&) { formKTCZYTNIK = new TformKTCZYTNIK(formMAIN); },
       [] { Free(formKTCZYTNIK); }},
      {6, "TformRAPORT", "formRAPORT", [](core::Session&) { formRAPORT = new TformRAPORT(formMAIN); },
       [] { Free(formRAPORT); }},
      {7, "TformKOFIGCZYT", "formKOFIGCZYT", [](core::Session&) { formKOFIGCZYT = new TformKOFIGCZYT(formMAIN); },
       [] { Free(formKOFIGCZYT); }},
      {8, "TformUSEREDIT", "formUSEREDIT", [](core::Session&) { formUSEREDIT = new TformUSEREDIT(formMAIN); },
       [] { Free(formUSEREDIT); }},
      {9, "TformCZYTNIKDANE", "formCZYTNIKDANE", [](core::Session&) { formCZYTNIKDANE = new TformCZYTNIKDANE; },
       [] { Free(formCZYTNIKDANE); }},
      {10, "TformUSTAWCZAS", "formUSTAWCZAS", [](core::Session&) { formUSTAWCZAS = new TformUSTAWCZAS(formMAIN); },
       [] { Free(formUSTAWCZAS); }},
      {11, "TformGRUPYCZ", "formGRUPYCZ", [](core::Session&) { formGRUPYCZ = new TformGRUPYCZ(formMAIN); },
       [] { Free(formGRUPYCZ); }},
      {12, "TformDEGRUPA", "formDEGRUPA", [](core::Session&) { formDEGRUPA = new TformDEGRUPA(formMAIN); },
       [] { Free(formDEGRUPA); }},
      {13, "TformDECZYTNIKI", "formDECZYTNIKI", [](core::Session&) { formDECZYTNIKI = new TformDECZYTNIKI(formMAIN); },
       [] { Free(formDECZYTNIKI); }},
      {14, "TformWYBIERZGRUPE", "formWYBIERZGRUPE",
       [](core::Session&) { formWYBIERZGRUPE = new TformWYBIERZGRUPE(formMAIN); }, [] { Free(formWYBIERZGRUPE); }},
      {15, "TformKTGRUPA", "formKTGRUPA", [](core::Session&) { formKTGRUPA = new TformKTGRUPA(formMAIN); },
       [] { Free(formKTGRUPA); }},
      {16, "TformKOMUNIKAT", "formKOMUNIKAT", [](core::Session&) { formKOMUNIKAT = new TformKOMUNIKAT(formMAIN); },
       [] { Free(formKOMUNIKAT); }},
      {17, "TformHarmonogramy", "formHarmonogramy",
       [](core::Session&) { formHarmonogramy = new TformHarmonogramy(formMAIN); }, [] { Free(formHarmonogramy); }},
      {18, "TformHarmoNaglowek", "formHarmoNaglowek",
       [](core::Session&) { formHarmoNaglowek = new TformHarmoNaglowek(formMAIN); }, [] { Free(formHarmoNaglowek); }},
      {19, "TformHarmoElem", "formHarmoElem", [](core::Session&) { formHarmoElem = new TformHarmoElem(formMAIN); },
       [] { Free(formHarmoElem); }},
      {20, "TformPolaczenie", "formPolaczenie", [](core::Session&) { formPolaczenie = new TformPolaczenie(formMAIN); },
       [] { Free(formPolaczenie); }},
      {21, "TCommon", "Common", [](core::Session&) { Common = new TCommon; }, [] { Free(Common); }},
  };
  return table;
}

void CreateLongLivedWindows(core::Session& session) {
  // The main window runs the commands of the windows above it through its
  // command registry; they are in place before it is first shown.
  reports::InstallReportCommands();
  reports::InstallEventChartCommand();
  reports::InstallLoanAndSealReportCommands();
  core::RegisterCommand(core::MainCommand::MailSettings, [] { ShowMailSettings(formMAIN); });
  // The groups window and the current-group choice.
  core::RegisterCommand(core::MainCommand::DeviceGroups, [] { platform::ui::ExecDialog(formGRUPYCZ); });
  core::RegisterCommand(core::MainCommand::DescriptionEditor, [] { ShowDescriptionEditor(formOPISEDIT, true); });
  core::RegisterCommand(core::MainCommand::SystemEventsEditor, [] { ShowDescriptionEditor(formOPISEDIT, false); });
  core::RegisterCommand(core::MainCommand::ExportDescriptions, [] { ExportDescriptionFile(formMAIN); });
  core::RegisterCommand(core::MainCommand::ImportDescriptions, [] { ImportDescriptionFile(formMAIN); });
  data::SetGroupChoice([]() -> std::optional<data::GroupChoice> {
    if (!formKTGRUPA) return std::nullopt;
    const int result = platform::ui::ExecDialog(formKTGRUPA);
    const int group = formKTGRUPA->SelectedGroup();
    if (group == -1) return std::nullopt;
    return data::GroupChoice{group, result == QDialog::Accepted};
  });
  devices::ui::InstallDeviceConfigCommands();
  devices::ui::InstallFirmwareCommands();
  core::RegisterCommand(core::MainCommand::PatrolSchedules, [] {
    if (formHarmonogramy) formHarmonogramy->ShowModal();
  });
  core::RegisterCommand(core::MainCommand::HourlySchedules,
                        [] { schedules::ui::ShowHourlySchedules(formMAIN); });
  core::RegisterCommand(core::MainCommand::LoanSchedules,
                        [] { schedules::ui::ShowLoanSchedules(formMAIN); });
  schedules::ui::InstallCollectorBankCommands();
  core::RegisterCommand(core::MainCommand::AdapterConditions,
                        [] { ShowConditionsWindow(formMAIN, data::GetCurrentGroup()); });
  // The device dialogs that the main window's commands open.
  devices::SetDeviceDialogs({[](QWidget* owner, QString& name) { return SelectComPort(owner, name); },
                             [](QWidget* owner) { return ShowReadMethodDialog(owner); },
                             [](QWidget* owner, int kind) { return ShowWarningDialog(owner, kind); },
                             ChooseDeviceGroup,
                             [](QWidget*, int number) {
                               if (formKOFIGCZYT) devices::ui::ConfigureDeviceWithNumber(formKOFIGCZYT, number);
                             }});
  // The read-out's events file goes to the mail queue; a device number that
  // differs from the configuration's opens the device setup; new points
  // offer the description editor.
  devices::ReadoutHooks readout;
  readout.queueEventsFile = [](const QString& path, QWidget* owner) {
    return reports::QueueAndSendEventsFile(path, owner);
  };
  readout.openDeviceSetup = [](QWidget* owner, int number) {
    if (const auto& setUp = devices::InstalledDeviceDialogs().setUpDeviceWithNumber) setUp(owner, number);
  };
  readout.openDescriptionEditor = [](QWidget*) { core::RunCommand(core::MainCommand::DescriptionEditor); };
  devices::SetReadoutHooks(readout);
  for (const CreationEntry& entry : CreationTable()) entry.create(session);
}

void DestroyLongLivedWindows() {
  reports::RemoveReportCommands();
  reports::RemoveEventChartCommand();
  reports::RemoveLoanAndSealReportCommands();
  devices::ui::RemoveDeviceConfigCommands();
  devices::ui::RemoveFirmwareCommands();
  devices::SetDeviceDialogs({});
  devices::SetReadoutHooks({});
  const auto& table = CreationTable();
  for (auto it = table.rbegin(); it != table.rend(); ++it) it->destroy();
  core::RegisterCommand(core::MainCommand::MailSettings, nullptr);
  core::RegisterCommand(core::MainCommand::DeviceGroups, nullptr);
  core::RegisterCommand(core::MainCommand::DescriptionEditor, nullptr);
  core::RegisterCommand(core::MainCommand::SystemEventsEditor, nullptr);
  core::RegisterCommand(core::MainCommand::ExportDescriptions, nullptr);
  core::RegisterCommand(core::MainCommand::ImportDescriptions, nullptr);
  data::SetGroupChoice(nullptr);
  core::RegisterCommand(core::MainCommand::PatrolSchedules, nullptr);
  core::RegisterCommand(core::MainCommand::HourlySchedules, nullptr);
  core::RegisterCommand(core::MainCommand::LoanSchedules, nullptr);
  schedules::ui::RemoveCollectorBankCommands();
  core::RegisterCommand(core::MainCommand::AdapterConditions, nullptr);
}

}  // namespace app
