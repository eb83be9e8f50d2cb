#include "devices/ui/adapter_io_commands.h"

#include "core/application.h"
#include "core/ui/command_registry.h"
#include "core/ui/main_window.h"
#include "data/config_entries.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/string_array.h"
#include "devices/ui/adapter_io_editors.h"
#include "platform/db/db_error.h"

namespace devices::ui {

namespace {

using data::config::kInputsEntry;

}  // namespace

void EditAdapterInputsCommand(QWidget* owner) {
  try {
    const int group = data::GetCurrentGroup();
    QString text = data::GetConfigValue(kInputsEntry, group);
    if (AdapterInputsEditor(owner, text)) data::SetConfigValue(text, kInputsEntry, group);
  } catch (const platform::db::DbError& e) {
    core::ShowPlainMessage(owner, e.message());
  }
}

void EditAdapterOutputsCommand(QWidget* owner) {
  try {
    const int group = data::GetCurrentGroup();
    TStringArray outputs(kAdapterOutputCount);
    for (int k = 1; k <= kAdapterOutputCount; ++k)
      outputs.SetItem(k, data::GetConfigValue(kInputsEntry + k, group));
    if (!AdapterOutputsEditor(owner, outputs)) return;
    for (int k = 1; k <= kAdapterOutputCount; ++k) {
      QString text;
      outputs.GetItem(k, text);
      data::SetConfigValue(text, kInputsEntry + k, group);
    }
  } catch (const platform::db::DbError& e) {
    core::ShowPlainMessage(owner, e.message());
  }
}

void InstallAdapterIoCommands() {
  core::RegisterCommand(core::MainCommand::EditAdapterInputs, [] { EditAdapterInputsCommand(formMAIN); });
  core::RegisterCommand(core::MainCommand::EditAdapterOutputs, [] { EditAdapterOutputsCommand(formMAIN); });
}

void RemoveAdapterIoCommands() {
  core::RegisterCommand(core::MainCommand::EditAdapterInputs, {});
  core::RegisterCommand(core::MainCommand::EditAdapterOutputs, {});
}

}  // namespace devices::ui
