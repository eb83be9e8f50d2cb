#pragma once
// The rules of the parameters and settings editors that do not depend on
// their windows: the name block (entry 63) as the settings editor splits and
// composes it, which entries the editors store untrimmed, and the check of
// the default tolerance.
//
// Name block: the name box's text (its lines, each ended by CR LF) padded
// with NUL to 64 characters, then the extra text (the code of
// variable-code points), the whole padded with NUL to 96. Seal groups store
// the trimmed name alone.

#include <QString>
#include <QStringList>

#include "data/config_entries.h"

namespace devices {

constexpr int kNameLength = 64;

// text followed by NUL characters up to length (a longer text unchanged).
QString PadWithNul(const QString& text, int length);
// The lines joined without separators and trimmed.
QString JoinLines(const QStringList& lines);

// The stored text before its first "\x0", trimmed.
QString NameBlockName(const QString& stored);
// The stored text from its first "\x00" on without its NUL escapes
// ("\x00", then the remains "x00" and "\x0"), trimmed; "" when the text
// holds no "\x00".
QString NameBlockExtraText(const QString& stored);
// The name block (unescaped characters) of a name box and the extra text.
QString ComposeNameBlock(const QString& nameBoxText, const QString& extraText);

// Entries whose characters are bytes of a block: they are stored exactly as
// their boxes hold them, never trimmed. The inputs and outputs (66 to 74)
// are blocks in adapter groups only.
bool IsRawSettingsEntry(int entry, int groupMode);

// The default tolerance box: its trimmed text as a number in 0..60, else -1.
int ToleranceOfBox(const QString& text);

}  // namespace devices
