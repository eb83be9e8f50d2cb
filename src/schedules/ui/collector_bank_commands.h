#pragma once
// The collector menu's commands in the main window's command registry: the
// choice of the memory-bank group (the group chooser of data/ui) and the six
// bank transfers of schedules/collector_bank.h.

namespace schedules::ui {

void InstallCollectorBankCommands();
void RemoveCollectorBankCommands();

}  // namespace schedules::ui
