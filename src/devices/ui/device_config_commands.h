#pragma once
// The device configuration commands of the main window that open windows of
// this library: the parameters and settings editors. InstallDeviceConfigCommands
// puts them into the main window's command registry; the main window checks
// the rights before it runs them.

namespace devices::ui {

void InstallDeviceConfigCommands();
void RemoveDeviceConfigCommands();

}  // namespace devices::ui
