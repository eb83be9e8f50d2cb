#include "devices/ui/device_config_commands.h"

#include "core/ui/command_registry.h"
#include "core/ui/main_window.h"
#include "data/current_group.h"
#include "devices/ui/parameters_editor.h"
#include "devices/ui/settings_editor.h"

namespace devices::ui {

void InstallDeviceConfigCommands() {
  core::RegisterCommand(core::MainCommand::EditDeviceParameters, [] { ShowParametersEditor(formMAIN); });
  core::RegisterCommand(core::MainCommand::EditDeviceSettings,
                        [] { ShowSettingsEditor(formMAIN, data::GetCurrentGroupMode()); });
}

void RemoveDeviceConfigCommands() {
  core::RegisterCommand(core::MainCommand::EditDeviceParameters, {});
  core::RegisterCommand(core::MainCommand::EditDeviceSettings, {});
}

}  // namespace devices::ui
