#pragma once
// The adapter menu's inputs and outputs commands: the current group's
// entries 66 and 67..74 into their editors and, on OK, back into the
// database. They reach the adapter with the next settings write.

class QWidget;

namespace devices::ui {

// "Konfiguracja wejść VXA": entry 66.
void EditAdapterInputsCommand(QWidget* owner);
// "Konfiguracja wyjść VXA": entries 67..74 as the items 1..8 of one array,
// all stored back on OK; Cancel stores nothing.
void EditAdapterOutputsCommand(QWidget* owner);

void InstallAdapterIoCommands();
void RemoveAdapterIoCommands();

}  // namespace devices::ui
