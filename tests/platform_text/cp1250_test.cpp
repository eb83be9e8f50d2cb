/*
 * Checks that cp1250 decoding and encoding match byte for byte over all 256 values. Bytes the code
 * page leaves undefined fall back to C1 code points of the same number. Characters that have no
 * byte become '?' when encoding. Empty input and embedded NUL bytes pass through unchanged.
 */
#include "platform/text/cp1250.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace platform::text;

// Decoding must give exactly one UTF-16 unit per byte, and encoding that text must give back every
// byte.
TEST(Cp1250, EveryByteRoundTrips) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  const QString text = FromCp1250(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(ToCp1250(text), all);
  EXPECT_TRUE(IsCp1250Encodable(text));
}

// The set drops duplicates, so a size of 256 shows that no two bytes decode to the same character.
TEST(Cp1250, EveryByteHasItsOwnCharacter) {
  QSet<char16_t> seen;
  for (int b = 0; b < 256; ++b) seen.insert(Cp1250ToUnicode(static_cast<unsigned char>(b)));
  EXPECT_EQ(seen.size(), 256);
}

// Each of these bytes decodes to the code point with the same number, and that code point encodes
// back to the byte.
TEST(Cp1250, UndefinedBytesMapToC1CodePoints) {
  for (int b : {0x81, 0x83, 0x88, 0x90, 0x98}) {
    EXPECT_EQ(Cp1250ToUnicode(static_cast<unsigned char>(b)), char16_t(b)) << b;
    EXPECT_EQ(UnicodeToCp1250(char32_t(b)), b) << b;
  }
}

TEST(Cp1250, PolishLetters) {
  const QString letters = QString::fromUtf8("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
  const QByteArray bytes("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF");
  EXPECT_EQ(ToCp1250(letters), bytes);
  EXPECT_EQ(FromCp1250(bytes), letters);
}

TEST(Cp1250, OtherSpecialCharacters) {
  EXPECT_EQ(ToCp1250(QString::fromUtf8("€„”–—…")), QByteArray("\x80\x84\x94\x96\x97\x85"));
  EXPECT_EQ(ToCp1250(QString::fromUtf8("\u00A0§°")), QByteArray("\xA0\xA7\xB0"));
}

TEST(Cp1250, CharactersWithoutByteBecomeQuestionMarks) {
  // Cyrillic, a C1 code point cp1250 defines otherwise (U+0080), and a
  // character outside the BMP (one '?', not two).
  EXPECT_EQ(ToCp1250(QString::fromUtf8("aЖb\u0080c😀d")), QByteArray("a?b?c?d"));
  EXPECT_FALSE(IsCp1250Encodable(QString::fromUtf8("Жaba")));
  // UnicodeToCp1250 reports a missing byte as -1; it is ToCp1250 that writes '?' in its place.
  EXPECT_EQ(UnicodeToCp1250(0x0416), -1);
  EXPECT_EQ(UnicodeToCp1250(0x1F600), -1);
}

TEST(Cp1250, EmptyAndNulBytes) {
  EXPECT_TRUE(FromCp1250(QByteArray()).isEmpty());
  EXPECT_TRUE(ToCp1250(QString()).isEmpty());
  // The explicit length of 3 keeps the zero byte, so the round trip also checks that it is not
  // treated as a terminator.
  const QByteArray withNul("a\0b", 3);
  EXPECT_EQ(ToCp1250(FromCp1250(withNul)), withNul);
}
