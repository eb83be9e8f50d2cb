#pragma once
// Windows profile files ("harvex2.ini", "czytniki.ini", the registry store),
// read and written byte-exact.
//
// Format, as GetPrivateProfileString reads it:
// - cp1250 bytes, lines end in CRLF (a bare LF is accepted on reading; every
//   line is written back with CRLF).
// - "[name]" starts a section: the name is the text between "[" and the last
//   "]" of the line, blanks around it ignored.
// - "key=value": the key is the text before the first "=", the value the text
//   after it; blanks at the start and end of the line and around that first
//   "=" are not part of either ("a = b" is key "a", value "b"). Nothing else
//   is done to a value: no escapes, no quotes removed, no lists; "=", "\x",
//   quotes and inner blanks stay as they are.
// - Lines starting with ";" and lines without "=" are comments; they, blank
//   lines and lines before the first section are kept as they are.
// - Section and key names compare without regard to case. When a name occurs
//   twice the first one counts.
//
// Rewriting keeps the file as it was except for what was changed: unchanged
// lines are written back byte for byte, a changed key keeps its place (and the
// spelling of its name), a new key goes after the last key of its section, a
// new section at the end of the file. Save() writes a temporary file and
// renames it over the old one, so a crash leaves either the old or the new
// file, never half of one.
//
// Blanks cannot start or end a value in this format (Windows trims them too),
// and a value cannot hold a line break: see StoresExactly.
//
// Errors: reading never fails (a missing file reads as empty, an unreadable
// one too, with ErrorText() set); Save returns false with the system's text
// and leaves
// the old file as it was.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::ini {

// Reads an integer as the Delphi run-time library does: optional blanks and
// sign, then decimal digits or a hexadecimal number after "$" or "0x"; the
// whole text must be the number and fit in 32 bits.
bool ParseInteger(const QString& text, int* value);

class IniFile {
 public:
  // Loads the file; a missing file is an empty one (so every read gives its
  // default). A file that exists but cannot be read leaves the object empty
  // and sets ErrorText().
  explicit IniFile(QString path);
  // A file held only in memory (Save() needs a path).
  IniFile() = default;
  static IniFile FromBytes(const QByteArray& bytes);

  const QString& Path() const { return path_; }
  // Empty unless loading failed.
  const QString& ErrorText() const { return error_; }

  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
  // The value as ParseInteger reads it; a missing key or a value that is not
  // a number gives the default.
  int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
  // As Delphi's TIniFile: ReadInteger(default as 0/1) != 0.
  bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

  // False (and nothing changed) when the name or value cannot be stored in a
  // line: a line break or NUL anywhere, an empty or blank-edged name, a key
  // with "=" or starting with ";" or "[". Characters without a cp1250 byte
  // are stored as '?'.
  bool WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  // "1" or "0", as TIniFile writes them.
  void WriteBool(const QString& section, const QString& key, bool value);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  // In file order, as spelled in the file, each name once.
  QStringList SectionNames() const;
  QStringList KeyNames(const QString& section) const;

  void DeleteKey(const QString& section, const QString& key);
  // Removes the section with its keys and comments.
  void EraseSection(const QString& section);

  // The file as it would be saved.
  QByteArray ToBytes() const;
  // Writes atomically to Path(). On failure the file on disk is unchanged
  // and error (when given) says why.
  bool Save(QString* error = nullptr) const;

  // True when value, once written, reads back exactly: no line break or NUL,
  // no blank at its start or end.
  static bool StoresExactly(const QString& value);

 private:
  enum class Kind { Other, Section, Entry };
  struct Line {
    QString text;  // the whole line without its line end, decoded
    Kind kind = Kind::Other;
    QString name;  // section or key name
    QString value;
  };

  static Line ParseLine(const QString& text);
  // Index of the section's header line, or -1.
  int FindSection(const QString& section) const;
  // End (exclusive) of the section whose header is at index header.
  int SectionEnd(int header) const;
  int FindKey(int header, const QString& key) const;

  QString path_;
  QString error_;
  std::vector<Line> lines_;
};

}  // namespace platform::ini
