#pragma once
// Small conversions shared by the device protocols, the configuration
// entries and the settings: Polish letters between cp1250 and the Mazovia
// code page of the devices, packed BCD, hexadecimal digits and bytes,
// fixed-width filling, and the "\x" notation for control characters
// ("\x" + two upper-case hexadecimal digits of the character's code).
//
// Byte forms work on cp1250 bytes (device buffers, stored texts); the
// QString forms on program texts, where a character's code is its cp1250
// byte.

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace platform::text {

// A text that should be a number and is not.
class ConversionError : public std::invalid_argument {
 public:
  explicit ConversionError(const QString& text)
      : std::invalid_argument(QStringLiteral("'%1' is not a valid hexadecimal value").arg(text).toStdString()) {}
};

// Each character of text found in a (at its first position p) becomes the
// character at position p of b; the others stay. Positions beyond b keep
// the character.
void ReplaceCharsByPosition(QByteArray& text, const QByteArray& a, const QByteArray& b);
void ReplaceCharsByPosition(QString& text, const QString& a, const QString& b);

// The 18 Polish letters between cp1250 and Mazovia; other bytes unchanged.
QByteArray Cp1250ToMazovia(const QByteArray& text);
QByteArray MazoviaToCp1250(const QByteArray& text);

// Packed BCD: (high nibble x 10) + low nibble, and back for 0..99.
int BcdToInt(quint8 b);
quint8 IntToBcd(int value);

// "1".."9" give 1..9, "A".."F" / "a".."f" give 10..15, anything else 0.
int HexDigitValue(QChar c);
// 16 x value of the first character + value of the second (missing: 0).
quint8 HexToByte(const QString& twoChars);
// The text read as a hexadecimal number (up to 8 digits, no sign or prefix);
// throws ConversionError when it is not one.
int HexTextToInt(const QString& text);
// Two upper-case hexadecimal digits ("0A", "FF").
QString ByteToHex(quint8 b);
QString ByteToHexByTable(quint8 b);

// Decimal text left-padded with "0" to width (longer texts unchanged).
QString IntToStrZeroPad(int value, int width);
// Right-padded with blanks to width, or cut to its first width characters.
QString PadRightTo(const QString& text, int width);
QByteArray PadRightTo(const QByteArray& text, int width);

// Every character below 20h written as "\x" + two hex digits.
QString EscapeControlChars(const QString& text);
QByteArray EscapeControlChars(const QByteArray& text);
// Every character written as "\x" + two hex digits.
QString EscapeAllChars(const QString& text);
QByteArray EscapeAllChars(const QByteArray& text);
// The reverse of EscapeControlChars: "\x" with a pair of value 1Fh or less
// becomes that character; with a pair of 20h or more, or a pair that is not
// hexadecimal, only the "\x" is dropped; an incomplete sequence at the end
// is dropped.
QString UnescapeControlChars(const QString& text);
QByteArray UnescapeControlChars(const QByteArray& text);
// Every complete "\x" sequence becomes the character HexToByte of its pair;
// an incomplete one at the end is dropped.
QString UnescapeAllChars(const QString& text);
QByteArray UnescapeAllChars(const QByteArray& text);

}  // namespace platform::text
