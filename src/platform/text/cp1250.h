#pragma once
// The cp1250 (Windows Central European) code page, our own table.
//
// Device texts, the settings files and the database carry cp1250 bytes; a
// QString exists only inside the program. The conversion is lossless for all
// 256 bytes: the five bytes cp1250 leaves undefined (81h, 83h, 88h, 90h, 98h)
// map to the C1 code points of the same value (U+0081 ...) and back, so any
// byte string survives FromCp1250 followed by ToCp1250 unchanged (enciphered
// passwords rely on that).

#include <QByteArray>
#include <QString>

namespace platform::text {

// The Unicode character of one cp1250 byte.
char16_t Cp1250ToUnicode(unsigned char byte);

// The cp1250 byte of a Unicode code point, or -1 when cp1250 has none.
int UnicodeToCp1250(char32_t codePoint);

QString FromCp1250(const QByteArray& bytes);

// Characters with no cp1250 byte become '?' (a surrogate pair counts as one
// character).
QByteArray ToCp1250(const QString& text);

// True when every character of text has a cp1250 byte.
bool IsCp1250Encodable(const QString& text);

}  // namespace platform::text
