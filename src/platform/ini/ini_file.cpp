/*
 * Implements IniFile as a vector of Line records, one per line of the file, each holding its
 * decoded text and, for headers and entries, the parsed name and value. Reads find a section's
 * header with FindSection and search only up to SectionEnd, so the first matching header and the
 * first matching key win. Writes edit or insert Line records in place, and ToBytes joins every
 * stored text, encoded to cp1250, with CRLF. Loading goes through FromBytes and saving through
 * WriteFileAtomically; ParseInteger gives ReadInteger and ReadBool their number rules.
 */
#include "platform/ini/ini_file.h"

#include <QFile>

#include "platform/ini/atomic_write.h"
#include "platform/text/cp1250.h"

namespace platform::ini {
namespace {

bool IsBlank(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\n';
}

QString TrimBlanks(QStringView s) {
  qsizetype begin = 0, end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.mid(begin, end - begin).toString();
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool HasLineBreakOrNul(const QString& s) {
  return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(0));
}

bool IsStorableName(const QString& name) {
  // A name must equal its trimmed form because parsing trims names: " a" would read back as "a".
  return !name.isEmpty() && !HasLineBreakOrNul(name) && TrimBlanks(name) == name;
}

bool IsStorableKey(const QString& key) {
  // A "=" in the key would split the line elsewhere, a leading ";" would make it a comment and a
  // leading "[" could make it a header.
  return IsStorableName(key) && !key.contains(u'=') && !key.startsWith(u';') &&
         !key.startsWith(u'[');
}

int DigitValue(QChar c, int base) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (base == 16 && u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (base == 16 && u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

}  // namespace

bool ParseInteger(const QString& text, int* value) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && text[i] == u' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int base = 10;
  // The sign comes before the prefix, so "-$10" is -16 while "$-10" is invalid.
  if (i < n && text[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  // A text with no digits after sign and prefix, such as "", "-", "$" or "0x", is rejected.
  if (i >= n) return false;
  quint64 magnitude = 0;
  for (; i < n; ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) return false;
    magnitude = magnitude * base + digit;
    // Checked after every digit, so the magnitude never grows past 0xFFFFFFFF * 16 + 15 and cannot
    // overflow the 64-bit value.
    if (magnitude > 0xFFFFFFFFull) return false;
  }
  qint64 result;
  if (base == 16) {
    // Hexadecimal numbers take all 32 bits: $FFFFFFFF is -1.
    result = static_cast<qint32>(static_cast<quint32>(magnitude));
    if (negative) result = -result;
  } else {
    result = negative ? -qint64(magnitude) : qint64(magnitude);
    // Decimal text must fit a signed 32-bit int: "-2147483648" is accepted, "2147483648" rejected.
    if (result < INT32_MIN || result > INT32_MAX) return false;
  }
  *value = static_cast<int>(static_cast<qint32>(result));
  return true;
}

IniFile::IniFile(QString path) : path_(std::move(path)) {
  QFile file(path_);
  // A missing file leaves lines_ empty and error_ empty, so every read returns its default.
  if (!file.exists()) return;
  if (!file.open(QIODevice::ReadOnly)) {
    error_ = file.errorString();
    return;
  }
  // Only the lines of the temporary object are taken; path_ stays the one given.
  lines_ = FromBytes(file.readAll()).lines_;
}

IniFile IniFile::FromBytes(const QByteArray& bytes) {
  IniFile ini;
  // "a\r\nb\r\n" splits into ["a\r", "b\r", ""]; the empty piece after the final LF is dropped,
  // each "\r" is chopped below, and a last line without a line end is kept.
  QList<QByteArray> raw = bytes.split('\n');
  if (!raw.isEmpty() && raw.last().isEmpty()) raw.removeLast();  // the final line end
  ini.lines_.reserve(raw.size());
  for (QByteArray& line : raw) {
    if (line.endsWith('\r')) line.chop(1);
    ini.lines_.push_back(ParseLine(text::FromCp1250(line)));
  }
  return ini;
}

IniFile::Line IniFile::ParseLine(const QString& text) {
  Line line;
  line.text = text;
  const QString trimmed = TrimBlanks(text);
  if (trimmed.startsWith(u'[')) {
    // lastIndexOf makes "[a]b]" the section "a]b"; a "[" line without "]" falls through and may
    // still parse as an entry, so "[a=b" is key "[a".
    const qsizetype close = trimmed.lastIndexOf(u']');
    if (close > 0) {
      line.kind = Kind::Section;
      line.name = TrimBlanks(QStringView(trimmed).mid(1, close - 1));
      return line;
    }
  }
  if (trimmed.startsWith(u';')) return line;
  const qsizetype eq = trimmed.indexOf(u'=');
  // A line without "=" or starting with "=", such as "=x", stays Kind::Other.
  if (eq <= 0) return line;
  line.name = TrimBlanks(QStringView(trimmed).left(eq));
  if (line.name.isEmpty()) return line;
  line.kind = Kind::Entry;
  line.value = TrimBlanks(QStringView(trimmed).mid(eq + 1));
  return line;
}

int IniFile::FindSection(const QString& section) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::Section && Same(lines_[i].name, section)) return int(i);
  return -1;
}

int IniFile::SectionEnd(int header) const {
  size_t i = size_t(header) + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return int(i);
}

int IniFile::FindKey(int header, const QString& key) const {
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i)
    if (lines_[i].kind == Kind::Entry && Same(lines_[i].name, key)) return i;
  return -1;
}

QString IniFile::ReadString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
  const int header = FindSection(section);
  if (header < 0) return defaultValue;
  const int at = FindKey(header, key);
  return at < 0 ? defaultValue : lines_[at].value;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
  int value;
  // A missing key passes an empty string, which ParseInteger rejects, so the default is returned.
  return ParseInteger(ReadString(section, key, QString()), &value) ? value : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
  // "2" reads as true and "0x0" as false, while "yes" is not a number and gives the default.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  // Every check comes before any change, so a refused write leaves the lines as they were.
  if (!IsStorableName(section) || !IsStorableKey(key) || HasLineBreakOrNul(value)) return false;
  // What lands in the file is the cp1250 form; keep the model equal to it.
  const QString stored = text::FromCp1250(text::ToCp1250(value));
  int header = FindSection(section);
  if (header < 0) {
    // The blank separator is added only when the file is non-empty and its last line is not
    // already blank.
    if (!lines_.empty() && !TrimBlanks(lines_.back().text).isEmpty())
      lines_.push_back(Line{});  // a blank line between sections
    lines_.push_back(ParseLine(QLatin1Char('[') + section + QLatin1Char(']')));
    header = int(lines_.size()) - 1;
  }
  const int at = FindKey(header, key);
  if (at >= 0) {
    Line& line = lines_[at];
    // The line is rebuilt from the stored name spelling, so "Key = old" becomes "Key=new".
    line.text = line.name + QLatin1Char('=') + stored;
    // Blank-edged values are accepted but kept trimmed, exactly as they would read back after a
    // save.
    line.value = TrimBlanks(stored);
    return true;
  }
  // The new key follows the last entry of its section, or the header when there is none; with keys
  // at 1 and 2 and a comment at 3, insertAt is 3, so trailing comments stay after it.
  int insertAt = header + 1;
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i)
    if (lines_[i].kind == Kind::Entry) insertAt = i + 1;
  Line line;
  line.kind = Kind::Entry;
  line.name = key;
  line.value = TrimBlanks(stored);
  line.text = key + QLatin1Char('=') + stored;
  lines_.insert(lines_.begin() + insertAt, std::move(line));
  return true;
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
  // A refused section or key name is dropped silently, because the result of WriteString is
  // ignored.
  WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::SectionExists(const QString& section) const { return FindSection(section) >= 0; }

bool IniFile::ValueExists(const QString& section, const QString& key) const {
  const int header = FindSection(section);
  return header >= 0 && FindKey(header, key) >= 0;
}

QStringList IniFile::SectionNames() const {
  QStringList names;
  for (const Line& line : lines_)
    if (line.kind == Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
      names.append(line.name);
  return names;
}

QStringList IniFile::KeyNames(const QString& section) const {
  QStringList names;
  const int header = FindSection(section);
  if (header < 0) return names;
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i)
    if (lines_[i].kind == Kind::Entry && !names.contains(lines_[i].name, Qt::CaseInsensitive))
      names.append(lines_[i].name);
  return names;
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
  const int header = FindSection(section);
  if (header < 0) return;
  const int at = FindKey(header, key);
  // Only the first matching key is removed; a later duplicate in the same section then becomes the
  // one that is read.
  if (at >= 0) lines_.erase(lines_.begin() + at);
}

void IniFile::EraseSection(const QString& section) {
  for (int header = FindSection(section); header >= 0; header = FindSection(section))
    lines_.erase(lines_.begin() + header, lines_.begin() + SectionEnd(header));
}

QByteArray IniFile::ToBytes() const {
  QByteArray bytes;
  for (const Line& line : lines_) {
    bytes += text::ToCp1250(line.text);
    // Every line, the last included, ends in CRLF; a file with no lines gives no bytes.
    bytes += "\r\n";
  }
  return bytes;
}

bool IniFile::Save(QString* error) const {
  if (path_.isEmpty()) {
    if (error) *error = QStringLiteral("no file name");
    return false;
  }
  return WriteFileAtomically(path_, ToBytes(), error);
}

bool IniFile::StoresExactly(const QString& value) {
  return !HasLineBreakOrNul(value) && TrimBlanks(value) == value;
}

}  // namespace platform::ini
