// The buffers the parameters and settings writes send, byte for byte.

#include <gtest/gtest.h>

#include "data/kinds.h"
#include "devices/config_write.h"
#include "platform/text/text_helpers.h"

namespace {

using Buffer = std::array<quint8, 100>;

// bytes, then `zeros` zero bytes, blanks up to byte 94, zeros after.
Buffer TextLayout(const QByteArray& bytes, int zeros = 2) {
  Buffer b{};
  for (int i = 0; i < bytes.size(); ++i) b[i] = static_cast<quint8>(bytes[i]);
  for (int i = static_cast<int>(bytes.size()) + zeros; i <= 94; ++i) b[i] = ' ';
  return b;
}

QString Escaped(const QByteArray& bytes) { return QString::fromLatin1(platform::text::EscapeAllChars(bytes)); }

TEST(ConfigWrite, EveryFormIsLaidOutAsTheDeviceTakesIt) {
  constexpr int R = data::kModeProgrammedPoints, A = data::kModeAdapter;
  QByteArray every96;
  for (int i = 0; i < 96; ++i) every96 += static_cast<char>((i * 37 + 11) % 256);
  every96[10] = 0;
  every96[50] = 0;
  Buffer adapterOutput{};
  for (int i = 0; i < 96; ++i) adapterOutput[i] = static_cast<quint8>(every96[i]);
  Buffer inputs{};
  for (int i = 0; i < 16; ++i) inputs[i] = static_cast<quint8>(every96[i]);
  QByteArray nameBlock("ABC\r\n", 5);
  nameBlock += QByteArray(59, '\0') + "1234567890123456" + QByteArray(16, '\0');
  struct Case {
    const char* name;
    int entry, mode;
    QString stored;
    bool byteProtocol;
    Buffer expected;
  };
  const Case cases[] = {
      {"parameter", 1, R, "Ab \\x0Dc", false, TextLayout("Ab \rc")},
      {"empty parameter", 50, R, "", false, TextLayout("")},
      {"clock correction -5", 61, R, "-5", false, [] { Buffer b = TextLayout("\x25", 1); return b; }()},
      {"clock correction 0", 61, R, "0", false, TextLayout("\x30", 1)},
      {"clock correction -10", 61, R, "-10", false, TextLayout("\x20", 1)},
      {"tolerance 15", 62, R, "15", false, TextLayout("\x15", 1)},
      {"tolerance 5", 62, R, "5", false, TextLayout("\x05", 1)},
      {"device number", 80, R, "#12#\\x0D", false, TextLayout("#12#\r")},
      {"text setting up to its zero byte", 75, R, "ab\\x00cd", false, TextLayout("ab")},
      {"name block", 63, R, Escaped(nameBlock), false, [&] {
         Buffer b{};
         for (int i = 0; i < 96; ++i) b[i] = static_cast<quint8>(nameBlock[i]);
         return b;
       }()},
      {"seal name alone", 63, data::kModeSeal, "Seal 1", false, TextLayout("Seal 1")},
      {"advanced settings on the byte protocol", 79, R, Escaped(every96), true, TextLayout("")},
      {"adapter output with zero bytes", 67, A, Escaped(every96), false, adapterOutput},
      {"adapter inputs", 66, A, Escaped(every96.left(16)), false, inputs},
      {"reserve 67 outside adapters", 67, R, "ab", false, TextLayout("ab")},
  };
  for (const Case& c : cases) {
    bool tooLong = true;
    const auto e = devices::EntryWriteBuffer(c.entry, c.mode, c.stored, c.byteProtocol, &tooLong);
    EXPECT_EQ(e.buffer, c.expected) << c.name;
    EXPECT_FALSE(tooLong) << c.name;
  }
}

TEST(ConfigWrite, ATextOverAHundredBytesIsSentAsZeros) {
  bool tooLong = false;
  auto e = devices::EntryWriteBuffer(5, 0, QString(101, u'a'), false, &tooLong);
  EXPECT_TRUE(tooLong);
  EXPECT_EQ(e.buffer, Buffer{});
  e = devices::EntryWriteBuffer(5, 0, QString(100, u'a'), false, &tooLong);
  EXPECT_FALSE(tooLong);
  EXPECT_EQ(e.buffer[99], 'a');
  e = devices::EntryWriteBuffer(75, 0, QString(120, u'b'), false, &tooLong);
  EXPECT_TRUE(tooLong);
}

}  // namespace
