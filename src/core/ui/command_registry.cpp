#include "core/ui/command_registry.h"

#include <map>

namespace core {

namespace {

std::map<MainCommand, CommandHandler>& Handlers() {
  static std::map<MainCommand, CommandHandler> handlers;
  return handlers;
}

}  // namespace

void RegisterCommand(MainCommand command, CommandHandler handler) {
  if (handler)
    Handlers()[command] = std::move(handler);
  else
    Handlers().erase(command);
}

bool RunCommand(MainCommand command) {
  const auto it = Handlers().find(command);
  if (it == Handlers().end()) return false;
  // A copy: the handler may register again while it runs.
  const CommandHandler handler = it->second;
  handler();
  return true;
}

}  // namespace core
