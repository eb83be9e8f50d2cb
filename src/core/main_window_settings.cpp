// Reading and writing the main window's settings at creation, first display
// and close.

#include "core/main_window.h"

void TformMAIN::LoadSettingsAtCreate() {}

TformMAIN::ShowSettings TformMAIN::ReadSettingsAtShow() { return {}; }

int TformMAIN::SettingsLanguageChoice() const { return 0; }

void TformMAIN::SaveSettingsAtClose() {}
