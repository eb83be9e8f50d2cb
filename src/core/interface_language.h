#pragma once
// What follows the interface language beside the program's own tables:
// Qt's own texts, the locale of the dates and numbers shown (the user's, or
// the language's when the user's is C) and the datasets' display formats.
// The program block calls FollowInterfaceLanguage once, after the
// application object exists and before any window.

namespace core {

// Applies the active language at once and again at every change of it.
void FollowInterfaceLanguage();

}  // namespace core
