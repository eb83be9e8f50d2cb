#pragma once
// Translation tables and the language dispatcher.
//
// Every window and data module has one table of its own, a file
// "<name>.lang" compiled in as the resource ":/lang/<name>.lang". A table
// maps keys (component captions such as "mnPlik.Caption", hints, run-time
// messages "IDS_<n>") to five texts, one per interface language. Keys are per
// table: the same key means different texts in different tables.
//
// File format (UTF-8, one block per key, blank lines and lines starting with
// "#" ignored; "\n" in a text stands for a line break, "\\" for a backslash):
//
//   [IDS_53]
//   pl=Brak praw administracyjnych
//   de=Keine Administratorrechte
//   en=Admin only
//   ru=Нет прав администратора
//   it=Nessun diritto di amministratore
//
// Lookup: the text of the active language; when that is empty, the Polish
// text; a key the table does not hold gives "". Such a key asked of a
// compiled-in table is recorded (MissingKeys), so that the tests can tell a
// table that lacks a text the code shows.
//
// Errors: none at run time; a missing key or language gives the texts above.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <array>

namespace platform::lang {

// Numbered 1 to 5 as stored in the settings file.
enum class Language { Polish = 1, German = 2, English = 3, Russian = 4, Italian = 5 };

constexpr int kLanguageCount = 5;

// Index 0..4 of a language within a table row.
inline int LanguageIndex(Language l) { return static_cast<int>(l) - 1; }

// Clamps any stored number to a language; out of range gives Polish.
Language LanguageFromNumber(int number);

class Table {
 public:
  Table() = default;
  // Parses the format above; malformed lines are skipped.
  static Table Parse(const QByteArray& utf8);
  // The compiled-in table ":/lang/<name>.lang", loaded once and cached;
  // a missing resource gives an empty table.
  static const Table& Get(const QString& name);

  bool Contains(const QString& key) const;
  // The text in the given language with the Polish fallback.
  QString Text(const QString& key, Language language) const;
  // The text in the dispatcher's active language.
  QString Text(const QString& key) const;
  QStringList Keys() const;

  void Set(const QString& key, Language language, const QString& text);

 private:
  QHash<QString, std::array<QString, kLanguageCount>> rows_;
  QStringList order_;
  QString name_;  // of a compiled-in table; empty for a parsed one
};

// A key asked of a compiled-in table that does not hold it.
struct MissingKey {
  QString table;
  QString key;
  bool operator==(const MissingKey&) const = default;
};

// The missing keys asked for so far in this process, each once, in the
// order first asked. Recording costs only the look-ups that failed.
QList<MissingKey> MissingKeys();
void ClearMissingKeys();

// Holds the active language for the whole program and tells every window to
// retranslate when it changes.
class Dispatcher : public QObject {
  Q_OBJECT
 public:
  static Dispatcher& Instance();
  Language ActiveLanguage() const { return active_; }
  // Emits LanguageChanged when the language differs from the active one.
  void SetActiveLanguage(Language language);

 signals:
  void LanguageChanged(platform::lang::Language language);

 private:
  Dispatcher() = default;
  Language active_ = Language::Polish;
};

// Shorthand: text of key in table, active language.
QString Tr(const QString& table, const QString& key);

}  // namespace platform::lang
