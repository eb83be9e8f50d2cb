#pragma once
// Puts the texts of a window's translation table on its components.
//
// A component's texts are keyed by its object name: "<name>.Caption" is its
// caption (window title, menu or action text, button, label, group box or
// tool-window title) and "<name>.Hint" its tool tip. Components without a key
// keep what they show, so texts set at run time are not touched.

#include <QString>

class QObject;

namespace platform::lang {
class Table;
enum class Language;
}

namespace platform::ui {

// Set to true on a window that has a table of its own, so that the texts of a
// window it is docked into leave it alone.
inline constexpr const char* kOwnTextTableProperty = "ownTextTable";

// Applies the table to root and its descendants, in the active language or
// in the one given (to measure a window in every language).
void ApplyWindowTexts(QObject* root, const platform::lang::Table& table);
void ApplyWindowTexts(QObject* root, const platform::lang::Table& table, platform::lang::Language language);

// Caption key of a component: "<name>.Caption".
QString CaptionKey(const QString& name);
QString HintKey(const QString& name);

}  // namespace platform::ui
