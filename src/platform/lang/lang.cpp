/*
 * Parses the per-window translation files into Table objects, caches the compiled-in tables by
 * name, and looks texts up in the Dispatcher's active language. A failed lookup in a cached table
 * is appended, once per table and key, to a process-wide list guarded by a mutex. MissingKeys
 * copies that list and ClearMissingKeys empties it.
 */
#include "platform/lang/lang.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <map>

namespace platform::lang {
namespace {

const std::map<QString, Language>& LanguageCodes() {
  static const std::map<QString, Language> codes = {
      {QStringLiteral("pl"), Language::Polish},  {QStringLiteral("de"), Language::German},
      {QStringLiteral("en"), Language::English}, {QStringLiteral("ru"), Language::Russian},
      {QStringLiteral("it"), Language::Italian}};
  return codes;
}

// "\n" is a line break and "\\" a backslash; any other backslash stays.
QString Unescape(QStringView text) {
  QString out;
  out.reserve(text.size());
  // Example: the text a, backslash, n, b becomes a, line break, b. A backslash followed by t keeps
  // both characters, and so does a trailing backslash.
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\\' && i + 1 < text.size()) {
      if (text[i + 1] == u'n') {
        out += u'\n';
        ++i;
        continue;
      }
      if (text[i + 1] == u'\\') {
        out += u'\\';
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

struct MissingRecord {
  QMutex mutex;
  QList<MissingKey> keys;
};

MissingRecord& Missing() {
  static MissingRecord record;
  return record;
}

void RecordMissing(const QString& table, const QString& key) {
  MissingRecord& record = Missing();
  QMutexLocker lock(&record.mutex);
  const MissingKey missing{table, key};
  if (!record.keys.contains(missing)) record.keys.append(missing);
}

}  // namespace

QList<MissingKey> MissingKeys() {
  MissingRecord& record = Missing();
  QMutexLocker lock(&record.mutex);
  return record.keys;
}

void ClearMissingKeys() {
  MissingRecord& record = Missing();
  QMutexLocker lock(&record.mutex);
  record.keys.clear();
}

Language LanguageFromNumber(int number) {
  // E.g. 0 or 6 from the settings file gives Polish; 3 gives English.
  return number >= 1 && number <= kLanguageCount ? static_cast<Language>(number)
                                                 : Language::Polish;
}

Table Table::Parse(const QByteArray& utf8) {
  Table table;
  QString key;
  const QString text = QString::fromUtf8(utf8);
  for (QStringView line : QStringView(text).split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    const QStringView trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#')) continue;
    // The size test rejects [] so that an empty key is never started. Lines before the first block
    // keep an empty key and are skipped below.
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']') && trimmed.size() > 2) {
      key = trimmed.mid(1, trimmed.size() - 2).toString();
      continue;
    }
    // The text after = is taken untrimmed from the raw line, so pl= x keeps its leading space;
    // only the language code is trimmed.
    const qsizetype eq = line.indexOf(u'=');
    if (key.isEmpty() || eq < 0) continue;
    const auto code = LanguageCodes().find(line.left(eq).trimmed().toString());
    if (code == LanguageCodes().end()) continue;
    table.Set(key, code->second, Unescape(line.mid(eq + 1)));
  }
  return table;
}

const Table& Table::Get(const QString& name) {
  // A node-based map: references handed out stay valid as tables are added.
  static std::map<QString, Table> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    QFile file(QStringLiteral(":/lang/%1.lang").arg(name));
    Table table;
    if (file.open(QIODevice::ReadOnly)) table = Parse(file.readAll());
    // Set even when the resource is missing, so every lookup in such an empty table is recorded as
    // missing.
    table.name_ = name;
    it = cache.emplace(name, std::move(table)).first;
  }
  return it->second;
}

bool Table::Contains(const QString& key) const { return rows_.contains(key); }

QString Table::Text(const QString& key, Language language) const {
  const auto row = rows_.constFind(key);
  if (row == rows_.constEnd()) {
    if (!name_.isEmpty()) RecordMissing(name_, key);
    return QString();
  }
  const QString& text = (*row)[LanguageIndex(language)];
  // Falls back to Polish only when the requested language's text is empty; when Polish is empty
  // too, the result is empty.
  return text.isEmpty() ? (*row)[LanguageIndex(Language::Polish)] : text;
}

QString Table::Text(const QString& key) const {
  return Text(key, Dispatcher::Instance().ActiveLanguage());
}

QStringList Table::Keys() const { return order_; }

void Table::Set(const QString& key, Language language, const QString& text) {
  auto row = rows_.find(key);
  if (row == rows_.end()) {
    // order_ keeps the order of first appearance; a repeated block for the same key overwrites
    // texts per language without moving the key.
    row = rows_.insert(key, {});
    order_.append(key);
  }
  (*row)[LanguageIndex(language)] = text;
}

Dispatcher& Dispatcher::Instance() {
  static Dispatcher dispatcher;
  return dispatcher;
}

void Dispatcher::SetActiveLanguage(Language language) {
  // Setting the same language again emits nothing, so listeners never retranslate when nothing
  // changed.
  if (language == active_) return;
  active_ = language;
  emit LanguageChanged(language);
}

QString Tr(const QString& table, const QString& key) { return Table::Get(table).Text(key); }

}  // namespace platform::lang
