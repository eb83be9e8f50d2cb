#pragma once
// The three shared message boxes, captioned from the main window's
// translation table: a yes/no question ("Potwierdź."), a warning and an
// information box ("Uwaga!"). They show through platform::ui::ShowMessage,
// so tests answer them with a Responder.
//
// While a warning is open the busy notice (the transfer notice window shown
// during device transfers) is hidden, and shown again afterwards when it
// was visible: the warning must not sit behind it.

#include <QString>

class QWidget;

namespace core {

// Name of the main window's translation table (":/lang/main_window.lang",
// beside this file): the message texts of the shared boxes, the rights
// checks, the device protocol, the read-out and mail come from it, so it
// lives with the logic of the lowest layer that uses it.
inline constexpr const char* kMainWindowTable = "main_window";

// True when the user answers Yes.
bool AskYesNo(const QString& text, QWidget* owner = nullptr);
void ShowWarning(const QString& text, QWidget* owner = nullptr);
void ShowInfo(const QString& text, QWidget* owner = nullptr);

// The window ShowWarning hides while it is open (nullptr: none). The busy
// notice sets itself here when it is created.
void SetBusyNoticeWindow(QWidget* notice);
QWidget* BusyNoticeWindow();

}  // namespace core
