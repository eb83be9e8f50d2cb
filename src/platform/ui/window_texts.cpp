/*
 * Fills the captions and hints of a window's whole object tree from a language table, keyed by
 * each object's name. ApplyWindowTexts walks the tree depth-first, parent before children. A child
 * carrying the own-table property is skipped together with everything under it. Objects with no
 * name, and keys the table lacks, keep their current texts.
 */
#include "platform/ui/window_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include "platform/lang/lang.h"

namespace platform::ui {

// Example: an object named "reportsMenu" looks up "reportsMenu.Caption" and "reportsMenu.Hint".
QString CaptionKey(const QString& name) { return name + QStringLiteral(".Caption"); }
QString HintKey(const QString& name) { return name + QStringLiteral(".Hint"); }

namespace {

// Window titles show no mnemonics: "&Reports" reads "Reports", "&&" is "&".
QString WithoutMnemonic(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A lone '&' at the very end has no next character and is kept; "A&B" gives "AB".
    if (text[i] == u'&' && i + 1 < text.size()) ++i;  // "&x" shows "x", "&&" shows "&"
    out += text[i];
  }
  return out;
}

// The QWidget subclasses must be tested before the final plain QWidget branch, which would
// otherwise catch menus, buttons, labels and group boxes and set only their window title.
void ApplyCaption(QObject* object, const QString& text) {
  if (auto* action = qobject_cast<QAction*>(object)) {
    action->setText(text);
  } else if (auto* menu = qobject_cast<QMenu*>(object)) {
    menu->setTitle(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(object)) {
    label->setText(text);
  } else if (auto* box = qobject_cast<QGroupBox*>(object)) {
    box->setTitle(text);
  } else if (auto* widget = qobject_cast<QWidget*>(object)) {
    widget->setWindowTitle(WithoutMnemonic(text));  // windows and tool windows
  }
}

// Actions show the hint both as a tooltip and in the status bar; widgets only as a tooltip.
void ApplyHint(QObject* object, const QString& text) {
  if (auto* action = qobject_cast<QAction*>(object)) {
    action->setToolTip(text);
    action->setStatusTip(text);
  } else if (auto* widget = qobject_cast<QWidget*>(object)) {
    widget->setToolTip(text);
  }
}

void ApplyTo(QObject* object, const platform::lang::Table& table, platform::lang::Language language) {
  const QString name = object->objectName();
  if (name.isEmpty()) return;
  const QString caption = CaptionKey(name);
  if (table.Contains(caption)) ApplyCaption(object, table.Text(caption, language));
  const QString hint = HintKey(name);
  if (table.Contains(hint)) ApplyHint(object, table.Text(hint, language));
}

void ApplyTree(QObject* object, const platform::lang::Table& table, platform::lang::Language language) {
  ApplyTo(object, table, language);
  // Only children are checked for the property, so a window with its own table is still filled
  // when it is itself the root.
  for (QObject* child : object->children()) {
    // A window docked inside another one keeps its own table.
    if (child->property(kOwnTextTableProperty).toBool()) continue;
    ApplyTree(child, table, language);
  }
}

}  // namespace

void ApplyWindowTexts(QObject* root, const platform::lang::Table& table) {
  // The active language is read at the time of the call.
  ApplyTree(root, table, platform::lang::Dispatcher::Instance().ActiveLanguage());
}

void ApplyWindowTexts(QObject* root, const platform::lang::Table& table, platform::lang::Language language) {
  ApplyTree(root, table, language);
}

}  // namespace platform::ui
