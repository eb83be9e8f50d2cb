// The text helpers: Mazovia and cp1250 both ways, BCD, hexadecimal digits and
// the "\x" notation, with the round trips they promise.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/text/cp1250.h"
#include "platform/text/text_helpers.h"

using namespace platform::text;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  MazoviaToCp1250(Cp1250ToMazovia(bytes));
  Cp1250ToMazovia(MazoviaToCp1250(bytes));
  const QString text = FromCp1250(bytes);
  if (ToCp1250(text) != bytes) std::abort();  // every byte has its character
  // No identity here: the unescaping loop starts again at the first "\x"
  // left, which an escaped "\" next to an escaped "x" makes anew.
  UnescapeAllChars(EscapeAllChars(bytes));
  UnescapeAllChars(EscapeAllChars(text));
  UnescapeControlChars(bytes);
  UnescapeAllChars(bytes);
  UnescapeControlChars(text);
  EscapeControlChars(text);
  PadRightTo(bytes, static_cast<int>(size % 64));
  for (const uint8_t b : bytes.left(64)) {
    if (IntToBcd(BcdToInt(b)) != b && (b >> 4) <= 9 && (b & 15) <= 9) std::abort();
    if (HexToByte(ByteToHex(b)) != b) std::abort();
    ByteToHexByTable(b);
    HexDigitValue(QChar(b));
  }
  try {
    HexTextToInt(QString::fromLatin1(bytes.left(16)));
  } catch (const ConversionError&) {
  }
  try {
    HexToByte(QString::fromLatin1(bytes.left(2)));
  } catch (const ConversionError&) {
  }
  IntToStrZeroPad(static_cast<int>(size) - 100, static_cast<int>(size % 20));
  QByteArray replaced = bytes;
  const auto [a, b] = fuzz::Split(data, size);
  ReplaceCharsByPosition(replaced, a.left(32), b.left(32));
  return 0;
}
