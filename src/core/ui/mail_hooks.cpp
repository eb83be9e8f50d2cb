#include "core/ui/mail_hooks.h"

#include <utility>

namespace core {
namespace {

MailSettingsCommand& Installed() {
  static MailSettingsCommand command;
  return command;
}

}  // namespace

void SetMailSettingsCommand(MailSettingsCommand command) { Installed() = std::move(command); }

void RunMailSettingsCommand(QWidget* owner) {
  if (Installed()) Installed()(owner);
}

}  // namespace core
