#pragma once
// Commands of the main window that windows of later layers carry out. The
// main window cannot use those windows (they sit above it), so the program
// block registers a handler per command at start, and the menu items and
// tool buttons run the command by its name here. A command with no handler
// does nothing.

#include <functional>

namespace core {

enum class MainCommand {
  RegisterReportFunctions,  // the report engine's variables and functions, at first display
  AllEventsReport,
  SystemEventsReport,
  CheckpointReadingsReport,
  MultipleReadingsReport,
  IncidentReport,
  MailSettings,  // the mail settings window ("Wysyłanie odczytów")
  ScheduleCheckReport,  // "Raport niezgodności z harmonogramami"
  LoanCheckReport,      // "Raport z kontroli niewypożyczonych"
  DeviceGroups,  // the groups window ("Grupy rejestratorów w bazie")
  DescriptionEditor,   // the description editor on the working descriptions
  SystemEventsEditor,  // the description editor on the system-event texts
  ExportDescriptions,  // "&Eksport punktów do pliku"
  ImportDescriptions,  // "Import &domyślnych punktów"
  // Device configuration: the editors of the current group's entries.
  EditDeviceParameters,
  EditDeviceSettings,
  ReadDeviceClock,
  SetDeviceClock,
  WriteDeviceParameters,  // "Zapis parametrów"
  WriteDeviceSettings,    // "Zapis ustawień"
  SetUpRecorder,          // device setup of a recorder or seal
  SetUpAdapter,
  SetUpCollector,
  PatrolSchedules,     // the patrol schedule window ("Harmonogramy obchodowe"), modal
  HourlySchedules,  // the hourly schedules window ("Harmonogramy godzinowe")
  LoanSchedules,    // the loan schedules window ("Harmonogramy wypożyczeniowe")
  // Adapter editors of the current group's inputs and outputs entries.
  EditAdapterInputs,   // "Konfiguracja wejść VXA"
  EditAdapterOutputs,  // "Konfiguracja wyjść VXA"
  // Collector memory bank (menu "Rejestrator"): the choice of the group and
  // the transfers of its data to and from the collector's bank.
  ChooseMemoryGroup,
  WriteBankPoints,
  ReadBankPoints,
  WriteBankStrings,
  ReadBankStrings,
  WriteBankSchedules,
  ReadBankSchedules,
  // Adapter menu: the conditions window of the current group ("Warunki").
  AdapterConditions,
  // Listing reports of "Raporty ustawień", the shift-change report and the
  // report designer.
  PersonalPointsReport,
  DescriptionsReport,
  ConfigurationReport,
  PatrolSchedulesReport,
  HourlySchedulesReport,
  LoanSchedulesReport,
  ShiftChangesReport,
  ReportDesigner,
  // Firmware programming of the device menus ("Programowanie").
  FirmwareProgramming,
  // The event chart.
  EventChart,  // "Prezentacja graficzna zdarzeń"
  // Loan and seal reports.
  LendingsReport,          // "Raport wypożyczeń" (in a seal group the seal report)
  ExceededLendingsReport,  // "Raport przekroczonych czasów wypożyczeń"
  SealReport,              // "Raport plomb"
};

using CommandHandler = std::function<void()>;

// Replaces the command's handler (an empty one removes it).
void RegisterCommand(MainCommand command, CommandHandler handler);
// Runs the command's handler; false when it has none.
bool RunCommand(MainCommand command);

}  // namespace core
