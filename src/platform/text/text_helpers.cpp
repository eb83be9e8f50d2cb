/*
 * Implements the conversions declared in the header. Compile-time byte tables carry the Polish
 * letters between cp1250 and Mazovia, and the "\x" notation is written once as templates over
 * QString and QByteArray. The overloads CodeOf, CharOf and Ascii give both text types one view of
 * a character as its cp1250 code, so the templates never branch on the type. Unescaping strips one
 * "\x" at a time and lets a callback choose what goes back in its place.
 */
#include "platform/text/text_helpers.h"

#include <array>

#include "platform/text/cp1250.h"

namespace platform::text {

namespace {

// The Polish letters in the order a c e l n o s z z, then the capitals.
constexpr std::array<quint8, 18> kCp1250Letters = {0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0x9C, 0x9F, 0xBF,
                                                   0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0x8F, 0xAF};
constexpr std::array<quint8, 18> kMazoviaLetters = {0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2, 0x9E, 0xA6, 0xA7,
                                                    0x8F, 0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA0, 0xA1};

using ByteMap = std::array<quint8, 256>;

// One table per direction, so that each byte is looked at once: replacing
// letter after letter would turn letters already converted into others
// (Mazovia's 9Ch is cp1250's s-acute, for one).
constexpr ByteMap MakeMap(const std::array<quint8, 18>& from, const std::array<quint8, 18>& to) {
  // The map starts as the identity, so every byte outside the 18 letters maps to itself; the
  // letters then overwrite their own entries.
  ByteMap map{};
  for (int i = 0; i < 256; ++i) map[i] = static_cast<quint8>(i);
  for (size_t i = 0; i < from.size(); ++i) map[from[i]] = to[i];
  return map;
}

constexpr ByteMap kToMazovia = MakeMap(kCp1250Letters, kMazoviaLetters);
constexpr ByteMap kToCp1250 = MakeMap(kMazoviaLetters, kCp1250Letters);

QByteArray MapBytes(const QByteArray& text, const ByteMap& map) {
  QByteArray out(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) out[i] = static_cast<char>(map[static_cast<quint8>(text[i])]);
  return out;
}

bool IsHexDigit(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// '0' has no branch of its own and falls through to the final 0, which is its value anyway; any
// non-digit also gives 0, with no error.
int HexDigitValueOf(int c) {
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Element access shared by the QString and QByteArray forms.
int CodeOf(QChar c) {
  // A character with no cp1250 byte counts as '?', so EscapeAllChars writes it as "\x3F" while
  // EscapeControlChars keeps the original character.
  const int byte = platform::text::UnicodeToCp1250(c.unicode());
  return byte < 0 ? '?' : byte;
}
int CodeOf(char c) { return static_cast<quint8>(c); }
// The unused first argument only picks the overload from the type of text being built; the QString
// form gives the character of that cp1250 byte.
QChar CharOf(const QString&, int code) { return QChar(platform::text::Cp1250ToUnicode(static_cast<quint8>(code))); }
char CharOf(const QByteArray&, int code) { return static_cast<char>(code); }
int Ascii(QChar c) { return c.unicode() < 128 ? c.unicode() : 0; }
int Ascii(char c) { return static_cast<quint8>(c) < 128 ? c : 0; }

template <typename Text>
Text EscapeWhere(const Text& text, bool all) {
  Text out;
  out.reserve(text.size() * 2);
  for (auto c : text) {
    const int code = CodeOf(c);
    // Example: a tab (09h) becomes "\x09"; 'A' (41h) is kept unless all is set, in which case it
    // becomes "\x41".
    if (all || code < 0x20) {
      out += CharOf(out, '\\');
      out += CharOf(out, 'x');
      out += CharOf(out, kHexDigits[code >> 4]);
      out += CharOf(out, kHexDigits[code & 15]);
    } else {
      out += c;
    }
  }
  return out;
}

// The loop of the notation: the first "\x" is taken out with up to two
// characters after it, and what replaces them is decided by `replace`
// (nothing, one character, or the pair back), until no "\x" is left.
template <typename Text, typename Replace>
Text UnescapeLoop(Text text, Replace replace) {
  Text marker;
  marker += CharOf(marker, '\\');
  marker += CharOf(marker, 'x');
  // Each search restarts at the front, so text put back can join what follows into a new marker.
  // With control unescaping, "\x\x1F" first loses its outer "\x" (the pair "\x" is not hexadecimal
  // and goes back), and the resulting "\x1F" then becomes the one character 1Fh. Each pass shrinks
  // the text, so the loop ends.
  for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker)) {
    const Text pair = text.mid(at + 2, 2);
    text.remove(at, 2 + pair.size());
    // A pair cut short by the end of the text is removed with its marker: "ab\xF" gives "ab".
    if (pair.size() == 2) text.insert(at, replace(pair));
  }
  return text;
}

template <typename Text>
Text UnescapeControl(const Text& text) {
  return UnescapeLoop(text, [](const Text& pair) {
    const int hi = Ascii(pair[0]), lo = Ascii(pair[1]);
    if (!IsHexDigit(hi) || !IsHexDigit(lo)) return pair;
    // Example: "1F" gives 1 x 16 + 15 = 31, which is under 20h, so it becomes that character; "41"
    // gives 65 and is returned as the pair, leaving "41" in the text.
    const int value = HexDigitValueOf(hi) * 16 + HexDigitValueOf(lo);
    if (value >= 0x20) return pair;
    Text one;
    one += CharOf(one, value);
    return one;
  });
}

template <typename Text>
Text UnescapeAll(const Text& text) {
  return UnescapeLoop(text, [](const Text& pair) {
    Text one;
    // Characters that are not hex digits count as 0 here, so "\xZZ" gives the character of code 0
    // and "\x4G" the character of 40h.
    one += CharOf(one, HexDigitValueOf(Ascii(pair[0])) * 16 + HexDigitValueOf(Ascii(pair[1])));
    return one;
  });
}

}  // namespace

void ReplaceCharsByPosition(QByteArray& text, const QByteArray& a, const QByteArray& b) {
  for (auto& c : text) {
    // Each character is replaced at most once, so with a = "ab" and b = "ba" the text "ab" becomes
    // "ba" rather than swapping back.
    const qsizetype p = a.indexOf(c);
    if (p >= 0 && p < b.size()) c = b[p];
  }
}

void ReplaceCharsByPosition(QString& text, const QString& a, const QString& b) {
  for (auto& c : text) {
    const qsizetype p = a.indexOf(c);
    if (p >= 0 && p < b.size()) c = b[p];
  }
}

QByteArray Cp1250ToMazovia(const QByteArray& text) { return MapBytes(text, kToMazovia); }
QByteArray MazoviaToCp1250(const QByteArray& text) { return MapBytes(text, kToCp1250); }

// Example: 42h gives 4 x 10 + 2 = 42; a nibble above 9 adds as it stands, so 1Ah gives 20.
int BcdToInt(quint8 b) { return (b >> 4) * 10 + (b & 15); }

quint8 IntToBcd(int value) { return static_cast<quint8>((value / 10) * 16 + value % 10); }

int HexDigitValue(QChar c) { return HexDigitValueOf(Ascii(c)); }

quint8 HexToByte(const QString& twoChars) {
  // A single "A" gives A0h because the missing low digit counts as 0; an empty text gives 0.
  const int hi = twoChars.size() > 0 ? HexDigitValue(twoChars[0]) : 0;
  const int lo = twoChars.size() > 1 ? HexDigitValue(twoChars[1]) : 0;
  return static_cast<quint8>(hi * 16 + lo);
}

int HexTextToInt(const QString& text) {
  // Eight hexadecimal digits always fit the unsigned 32-bit accumulator, so the loop cannot
  // overflow.
  if (text.isEmpty() || text.size() > 8) throw ConversionError(text);
  quint32 value = 0;
  for (QChar c : text) {
    const int a = Ascii(c);
    if (!IsHexDigit(a)) throw ConversionError(text);
    value = value * 16 + static_cast<quint32>(HexDigitValueOf(a));
  }
  return static_cast<int>(value);
}

// QString::arg with base 16 writes lower-case digits, hence toUpper: 0Ah gives "0a", then "0A".
QString ByteToHex(quint8 b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

QString ByteToHexByTable(quint8 b) {
  QString out;
  out += QLatin1Char(kHexDigits[b >> 4]);
  out += QLatin1Char(kHexDigits[b & 15]);
  return out;
}

QString IntToStrZeroPad(int value, int width) {
  // rightJustified does not cut, so 7 at width 3 gives "007" and 1234 stays "1234".
  return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

QString PadRightTo(const QString& text, int width) {
  // The true argument makes leftJustified cut: "abc" at width 5 gives "abc  ", and "abcdef" at
  // width 4 gives "abcd".
  return text.leftJustified(width, QLatin1Char(' '), true);
}

QByteArray PadRightTo(const QByteArray& text, int width) { return text.leftJustified(width, ' ', true); }

QString EscapeControlChars(const QString& text) { return EscapeWhere(text, false); }
QByteArray EscapeControlChars(const QByteArray& text) { return EscapeWhere(text, false); }
QString EscapeAllChars(const QString& text) { return EscapeWhere(text, true); }
QByteArray EscapeAllChars(const QByteArray& text) { return EscapeWhere(text, true); }
QString UnescapeControlChars(const QString& text) { return UnescapeControl(text); }
QByteArray UnescapeControlChars(const QByteArray& text) { return UnescapeControl(text); }
QString UnescapeAllChars(const QString& text) { return UnescapeAll(text); }
QByteArray UnescapeAllChars(const QByteArray& text) { return UnescapeAll(text); }

}  // namespace platform::text
