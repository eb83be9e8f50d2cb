#pragma once
// The configuration files ".dnk" and the default configuration files
// ("domyslneK1", "domyslneK2", "domyslne_PLOMBA" + language + ".txt"): plain
// text in cp1250, one line per entry, each ended by CR LF. A line holds the
// entry as the database stores it, control characters as "\x" escapes.
//
// A parameters file has 50 lines (entries 1 to 50), a settings file 20
// (entries 61 to 80; line 3 the device name alone) and may have a 21st, the
// extra text of the name block. An empty box is written as one blank and one
// NUL, so that the lines after it keep their places.
//
// Errors: reading and writing return false with the system's text; a file
// is written whole or not at all.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace devices {

constexpr int kParameterLines = 50;
constexpr int kSettingsLines = 20;

// The line of a box that holds nothing at all.
QString EmptyBoxLine();

// The lines of a file's bytes. Lines end at CR LF, a lone CR or a lone LF
// (as the lists of the Windows system read them); a line break at the end
// starts no further line; NUL is an ordinary character.
QStringList DnkLines(const QByteArray& bytes);
// Every line in cp1250 followed by CR LF.
QByteArray DnkBytes(const QStringList& lines);

bool ReadDnkFile(const QString& path, QStringList& lines, QString* error);
bool WriteDnkFile(const QString& path, const QStringList& lines, QString* error);

// The lines a parameter box exports: every line it holds, or the empty-box
// line when it holds nothing.
QStringList ParameterBoxLines(const QString& boxText);
// The line a settings box exports: its text up to the first line break, or
// the empty-box line when it holds nothing.
QString SettingsBoxLine(const QString& boxText);

// A box's text with leading and trailing blanks and control characters
// removed (what the editors store for text entries).
QString TrimEntryText(const QString& text);

}  // namespace devices
