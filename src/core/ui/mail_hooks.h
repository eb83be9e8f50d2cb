#pragma once
// The mail settings window lives in a library above the main window's; the
// program block installs the command that shows it, and the main window's
// menu item runs it.

#include <functional>

class QWidget;

namespace core {

using MailSettingsCommand = std::function<void(QWidget* owner)>;

void SetMailSettingsCommand(MailSettingsCommand command);
// Runs the installed command; nothing when none is installed.
void RunMailSettingsCommand(QWidget* owner);

}  // namespace core
