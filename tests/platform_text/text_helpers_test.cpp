/*
 * Tests the byte and text helpers: Mazovia and cp1250 conversion, positional character
 * replacement, BCD, hexadecimal parsing and formatting, fixed-width padding, and \xHH escaping.
 * Most cases pin down what each helper does with bad or incomplete input, such as invalid digits,
 * truncated escapes or too many digits. A change to that handling should therefore show up here.
 */
#include "platform/text/text_helpers.h"

#include <gtest/gtest.h>

#include "platform/text/cp1250.h"

using namespace platform::text;

namespace {

// Each int is narrowed to char, so values from 80h to FFh keep their bit pattern without needing
// string escapes.
QByteArray B(std::initializer_list<int> bytes) {
  QByteArray out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

}  // namespace

// Position i in one table matches position i in the other, so each direction must turn the whole
// table into the other table; comparing hex strings makes any failure readable.
TEST(Mazovia, EveryPolishLetterBothWays) {
  const QByteArray cp1250 = B({0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0x9C, 0x9F, 0xBF,
                               0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0x8F, 0xAF});
  const QByteArray mazovia = B({0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2, 0x9E, 0xA6, 0xA7,
                                0x8F, 0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA0, 0xA1});
  EXPECT_EQ(Cp1250ToMazovia(cp1250).toHex(), mazovia.toHex());
  EXPECT_EQ(MazoviaToCp1250(mazovia).toHex(), cp1250.toHex());
}

TEST(Mazovia, LodzAndBytesThatAreLettersOfTheOtherPage) {
  // The plain 'd' (64h) must stay as it is, between letters that both pages encode differently.
  const QByteArray lodz = platform::text::ToCp1250(QStringLiteral("Łódź"));
  EXPECT_EQ(Cp1250ToMazovia(lodz), B({0x9C, 0xA2, 0x64, 0xA6}));
  EXPECT_EQ(MazoviaToCp1250(B({0x9C, 0xA2, 0x64, 0xA6})), lodz);
  // Mazovia's Ł (9Ch) is cp1250's ś: converting letter by letter would turn
  // the Ł just made into something else.
  const QByteArray mixed = platform::text::ToCp1250(QStringLiteral("śŁĄŹ"));
  EXPECT_EQ(Cp1250ToMazovia(mixed), B({0x9E, 0x9C, 0x8F, 0xA0}));
  // Converting back must restore the original bytes, so the reverse direction must not reconvert a
  // byte it has just produced either.
  EXPECT_EQ(MazoviaToCp1250(Cp1250ToMazovia(mixed)), mixed);
  // Plain ASCII text comes through unchanged.
  EXPECT_EQ(Cp1250ToMazovia("plain ASCII 123"), QByteArray("plain ASCII 123"));
}

// Each character found in the second argument is replaced by the character at the same index in
// the third. For example, 'a' is at index 1 of "cab", so it becomes 'Y'. With "ąą" only the first
// ą counts, so ą becomes '1'.
TEST(ReplaceCharsByPosition, FirstPositionInAGivesTheCharacterOfB) {
  QByteArray text("abcabc");
  ReplaceCharsByPosition(text, "cab", "XYZ");
  EXPECT_EQ(text, QByteArray("YZXYZX"));
  QString s = QStringLiteral("ąxą");
  ReplaceCharsByPosition(s, QStringLiteral("ąą"), QStringLiteral("12"));
  EXPECT_EQ(s, QStringLiteral("1x1"));
}

// Each decimal digit takes one nibble: 59 becomes 5·16+9, which is 0x59.
TEST(Bcd, BothWays) {
  EXPECT_EQ(IntToBcd(59), 0x59);
  EXPECT_EQ(BcdToInt(0x59), 59);
  EXPECT_EQ(IntToBcd(0), 0x00);
  EXPECT_EQ(IntToBcd(99), 0x99);
  EXPECT_EQ(BcdToInt(0x07), 7);
  // The high nibble 3 times ten plus the low nibble 10 gives 40.
  EXPECT_EQ(BcdToInt(0x3A), 40);  // not BCD: the formula as it stands
}

// Both cases of letters are accepted, and any non-hex character gives 0 rather than an error, so
// 'G' and '0' read the same.
TEST(Hex, DigitValues) {
  const struct {
    char c;
    int value;
  } cases[] = {{'0', 0}, {'1', 1}, {'9', 9}, {'A', 10}, {'f', 15}, {'F', 15}, {'G', 0}, {' ', 0}, {'x', 0}};
  for (const auto& c : cases) EXPECT_EQ(HexDigitValue(QLatin1Char(c.c)), c.value) << c.c;
}

TEST(Hex, BytesAndTexts) {
  EXPECT_EQ(HexToByte(QStringLiteral("0A")), 0x0A);
  EXPECT_EQ(HexToByte(QStringLiteral("ff")), 0xFF);
  // HexToByte takes over the zero for invalid digits, so "ZZ" quietly gives 0.
  EXPECT_EQ(HexToByte(QStringLiteral("ZZ")), 0);
  EXPECT_EQ(ByteToHex(0x0A), QStringLiteral("0A"));
  EXPECT_EQ(ByteToHex(0xFF), QStringLiteral("FF"));
  // The table-based formatter must agree with ByteToHex for every byte value.
  for (int b = 0; b < 256; ++b) EXPECT_EQ(ByteToHexByTable(static_cast<quint8>(b)), ByteToHex(static_cast<quint8>(b)));
  EXPECT_EQ(HexTextToInt(QStringLiteral("1F")), 31);
  EXPECT_EQ(HexTextToInt(QStringLiteral("ff00")), 0xFF00);
  // Eight digits fill 32 bits, so FFFFFFFF wraps to -1 in an int.
  EXPECT_EQ(HexTextToInt(QStringLiteral("FFFFFFFF")), -1);
  // Unlike HexToByte, HexTextToInt throws on empty text, a non-hex digit, a 0x prefix, a leading
  // space or a ninth digit.
  for (const char* bad : {"", "G1", "0x10", " 1", "123456789"})
    EXPECT_THROW(HexTextToInt(QString::fromLatin1(bad)), ConversionError) << bad;
}

TEST(FixedWidth, PaddingAndCutting) {
  // The zero pad sets only a minimum width, so 1234 keeps all four digits; PadRightTo fills with
  // spaces and cuts to exactly the width, for QString and QByteArray alike.
  EXPECT_EQ(IntToStrZeroPad(7, 3), QStringLiteral("007"));
  EXPECT_EQ(IntToStrZeroPad(1234, 3), QStringLiteral("1234"));
  EXPECT_EQ(PadRightTo(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
  EXPECT_EQ(PadRightTo(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
  EXPECT_EQ(PadRightTo(QByteArray("abc"), 5), QByteArray("abc  "));
}

// Only characters below 20h are escaped, as \x and two uppercase hex digits; ł and the space pass
// through.
TEST(Escapes, ControlCharacters) {
  const QString text = QStringLiteral("A\r\n");
  EXPECT_EQ(EscapeControlChars(text), QStringLiteral("A\\x0D\\x0A"));
  EXPECT_EQ(UnescapeControlChars(QStringLiteral("A\\x0D\\x0A")), text);
  EXPECT_EQ(EscapeControlChars(QString(QChar(0x1F))), QStringLiteral("\\x1F"));
  EXPECT_EQ(UnescapeControlChars(QStringLiteral("\\x1F")), QString(QChar(0x1F)));
  EXPECT_EQ(EscapeControlChars(QStringLiteral("ł ")), QStringLiteral("ł "));
  EXPECT_EQ(EscapeControlChars(QByteArray("\x00\x05", 2)), QByteArray("\\x00\\x05"));
}

// Only pairs below 20h become characters; "\x00x" shows that a decoded zero is kept and that the x
// after it is kept as plain text.
TEST(Escapes, UnescapeControlEdgeCases) {
  const struct {
    const char* in;
    QString out;
  } cases[] = {
      {"\\x41", QStringLiteral("41")},     // 20h or more: the pair stays, the \x goes
      {"ab\\x", QStringLiteral("ab")},     // incomplete at the end
      {"ab\\x4", QStringLiteral("ab")},
      {"\\xZZ!", QStringLiteral("ZZ!")},   // not hexadecimal: like a pair of 20h or more
      {"\\x\\x05", QString(QChar(5))},     // the pair "\x" is put back and read again
      {"no escapes", QStringLiteral("no escapes")},
      {"\\x00x", QString(QChar(0)) + QLatin1Char('x')},
  };
  for (const auto& c : cases) EXPECT_EQ(UnescapeControlChars(QString::fromLatin1(c.in)), c.out) << c.in;
}

// Every character is escaped here, not just control ones; when unescaping, an invalid pair becomes
// a zero character and an incomplete escape at the end is dropped.
TEST(Escapes, AllCharacters) {
  EXPECT_EQ(EscapeAllChars(QStringLiteral("AB")), QStringLiteral("\\x41\\x42"));
  EXPECT_EQ(UnescapeAllChars(QStringLiteral("\\x41\\x42")), QStringLiteral("AB"));
  EXPECT_EQ(UnescapeAllChars(QStringLiteral("\\xZZ")), QString(QChar(0)));
  EXPECT_EQ(UnescapeAllChars(QStringLiteral("x\\x4")), QStringLiteral("x"));
  // A character's code is its cp1250 byte.
  EXPECT_EQ(EscapeAllChars(QStringLiteral("ł")), QStringLiteral("\\xB3"));
  EXPECT_EQ(UnescapeAllChars(QStringLiteral("\\xB3\\x9C")), QStringLiteral("łś"));
  const QByteArray all = [] {
    QByteArray b;
    for (int i = 0; i < 256; ++i) b += static_cast<char>(i);
    return b;
  }();
  // Escaping and then unescaping must restore all 256 byte values, for both pairs of functions.
  EXPECT_EQ(UnescapeAllChars(EscapeAllChars(all)), all);
  EXPECT_EQ(UnescapeControlChars(EscapeControlChars(all)), all);
}
