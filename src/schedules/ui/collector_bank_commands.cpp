#include "schedules/ui/collector_bank_commands.h"

#include <QApplication>
#include <utility>

#include "core/ui/command_registry.h"
#include "data/ui/group_choices.h"
#include "schedules/collector_bank.h"

namespace schedules::ui {

namespace {

using core::MainCommand;

constexpr std::pair<MainCommand, BankCommand> kBankCommands[] = {
    {MainCommand::WriteBankPoints, BankCommand::WritePoints},
    {MainCommand::ReadBankPoints, BankCommand::ReadPoints},
    {MainCommand::WriteBankStrings, BankCommand::WriteStrings},
    {MainCommand::ReadBankStrings, BankCommand::ReadStrings},
    {MainCommand::WriteBankSchedules, BankCommand::WriteSchedules},
    {MainCommand::ReadBankSchedules, BankCommand::ReadSchedules},
};

}  // namespace

void InstallCollectorBankCommands() {
  core::RegisterCommand(MainCommand::ChooseMemoryGroup,
                        [] { SetMemoryGroup(::ChooseSourceGroup(QApplication::activeWindow())); });
  for (const auto& [main, bank] : kBankCommands)
    core::RegisterCommand(main, [bank = bank] { RunBankCommand(bank, QApplication::activeWindow()); });
}

void RemoveCollectorBankCommands() {
  core::RegisterCommand(MainCommand::ChooseMemoryGroup, {});
  for (const auto& entry : kBankCommands) core::RegisterCommand(entry.first, {});
}

}  // namespace schedules::ui
