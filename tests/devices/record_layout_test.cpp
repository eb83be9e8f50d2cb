// Device records on the wire: decoding into the record classes and back.
#include "devices/record_layout.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "platform/text/cp1250.h"

using namespace devices;

namespace {

template <size_t N>
std::array<quint8, N> Bytes(const char* hex) {
  const QByteArray b = QByteArray::fromHex(hex);
  std::array<quint8, N> out{};
  EXPECT_EQ(b.size(), static_cast<qsizetype>(N)) << hex;
  std::copy_n(b.constData(), std::min<qsizetype>(b.size(), N), out.begin());
  return out;
}

template <size_t N>
QByteArray HexOf(const std::array<quint8, N>& a) {
  return QByteArray(reinterpret_cast<const char*>(a.data()), N).toHex().toUpper();
}

const EventUnitTexts kUnits{QStringLiteral(" [*C]"), QStringLiteral(" [V]")};

}  // namespace

TEST(FramedEventRecord, TagReadingsAndCodeRecords) {
  const struct {
    const char* record;
    bool tag;
    int status, kind, device;
    const char* code;
    int day, month, year, hour, minute;
    QString parameter;
  } cases[] = {
      // Type 1 in the low nibble of byte 1: a tag reading of kind 2.
      {"0321070325105900070123456789ABCD", true, 3, 2, 7, "0123456789ABCD", 7, 3, 25, 10, 59, {}},
      // Type 0: a code record of kind 2; code 300, parameter 5.
      {"002007032510590007012C0500000000", false, 0, 2, 7, "300", 7, 3, 25, 10, 59, QStringLiteral("5")},
      // The masks drop the bits above the BCD digits.
      {"00F0C7E3254599FFFF00010000000000", false, 0, 15, 65535, "1", 7, 3, 25, 5, 19, QStringLiteral("0")},
      // Code 3: a signed temperature.
      {"0000010125000000010003F600000000", false, 0, 0, 1, "3", 1, 1, 25, 0, 0, QStringLiteral("-10 [*C]")},
      // Code 20: two parameter bytes.
      {"0000010125000000010014012C000000", false, 0, 0, 1, "20", 1, 1, 25, 0, 0, QStringLiteral("300")},
      // Codes 9 and 16: tenths of a volt.
      {"00000101250000000100092400000000", false, 0, 0, 1, "9", 1, 1, 25, 0, 0, QStringLiteral("3.6 [V]")},
      {"00000101250000000100101E00000000", false, 0, 0, 1, "16", 1, 1, 25, 0, 0, QStringLiteral("3 [V]")},
      // Any other code: the parameter byte in decimal.
      {"000001012500000001002AFF00000000", false, 0, 0, 1, "42", 1, 1, 25, 0, 0, QStringLiteral("255")},
  };
  QLocale::setDefault(QLocale::c());
  for (const auto& c : cases) {
    const TEventRecord r = Bytes<16>(c.record);
    ASSERT_EQ(IsTagReading(r), c.tag) << c.record;
    const TOpisZdarzeniaCzytnika e = c.tag ? DecodeTagEventRecord(r) : DecodeCodeEventRecord(r, kUnits);
    EXPECT_EQ(e.status, c.status) << c.record;
    EXPECT_EQ(e.kind, c.kind) << c.record;
    EXPECT_EQ(e.device, c.device) << c.record;
    EXPECT_EQ(e.code, QString::fromLatin1(c.code)) << c.record;
    EXPECT_EQ(e.day, c.day) << c.record;
    EXPECT_EQ(e.month, c.month) << c.record;
    EXPECT_EQ(e.year, c.year) << c.record;
    EXPECT_EQ(e.hour, c.hour) << c.record;
    EXPECT_EQ(e.minute, c.minute) << c.record;
    EXPECT_EQ(e.century, 20) << c.record;
    EXPECT_EQ(e.parameter, c.parameter) << c.record;
  }
}

TEST(FramedEventRecord, VoltageUsesTheLocaleSeparator) {
  QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
  const TEventRecord r = Bytes<16>("00000101250000000100092400000000");
  EXPECT_EQ(DecodeCodeEventRecord(r, kUnits).parameter, QStringLiteral("3,6 [V]"));
  QLocale::setDefault(QLocale::c());
}

TEST(FramedEventRecord, TemperatureAndVoltageTakeTheirUnitsFromTheMainWindowsTable) {
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(DecodeEventRecord(Bytes<16>("0000010125000000010003F600000000")).parameter, QStringLiteral("-10 [*C]"));
  EXPECT_EQ(DecodeEventRecord(Bytes<16>("00000101250000000100092400000000")).parameter, QStringLiteral("3.6 [V]"));
}

TEST(ByteEventRecord, BcdFieldsAndTheFourDigitCode) {
  const struct {
    const char* record;
    const char* code;
    int status, device, day, month, year, hour, minute, century;
  } cases[] = {
      {"01070045070325102019", "0045", 1, 7, 7, 3, 25, 10, 20, 19},
      {"00FF9999311299235920", "9999", 0, 255, 31, 12, 99, 23, 59, 20},
      {"00000000000000000000", "0000", 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const TOpisZdarzeniaCzytnika e = DecodeByteEventRecord(Bytes<10>(c.record));
    EXPECT_EQ(e.code, QString::fromLatin1(c.code)) << c.record;
    EXPECT_EQ(e.kind, 0);
    EXPECT_EQ(e.status, c.status) << c.record;
    EXPECT_EQ(e.device, c.device) << c.record;
    EXPECT_EQ(e.day, c.day) << c.record;
    EXPECT_EQ(e.month, c.month) << c.record;
    EXPECT_EQ(e.year, c.year) << c.record;
    EXPECT_EQ(e.hour, c.hour) << c.record;
    EXPECT_EQ(e.minute, c.minute) << c.record;
    EXPECT_EQ(e.century, c.century) << c.record;
    EXPECT_TRUE(e.parameter.isEmpty());
  }
}

TEST(PointSlot, FramedDecodeAndEncode) {
  // "Łódź" in Mazovia, blanks to 20 characters, schedule 3.
  const char* slot = "0123456789ABCD05012C" "9CA264A6" "20202020202020202020202020202020" "0300";
  const TPointSlot bytes = Bytes<32>(slot);
  const TOpisPunktuCzytnika p = DecodeFramedPointSlot(bytes, true);
  EXPECT_EQ(p.code, QStringLiteral("0123456789ABCD"));
  EXPECT_EQ(p.flags, 5);
  EXPECT_EQ(p.number, 300);
  EXPECT_EQ(p.name, QStringLiteral("Łódź                "));
  EXPECT_EQ(p.schedule, 3);
  EXPECT_EQ(HexOf(EncodeFramedPointSlot(p, true)), QByteArray(slot));
  // Without the conversion the bytes are cp1250 as they stand.
  const TOpisPunktuCzytnika raw = DecodeFramedPointSlot(bytes, false);
  EXPECT_EQ(platform::text::ToCp1250(raw.name).left(4).toHex().toUpper(), QByteArray("9CA264A6"));
}

TEST(PointSlot, ByteProtocolNumberIsFourBcdDigits) {
  TOpisPunktuCzytnika p;
  p.code = QStringLiteral("00000000000077");
  p.number = 1234;
  p.schedule = 9;  // not carried
  p.name = QStringLiteral("a name longer than twenty characters");
  const TPointSlot s = EncodeBytePointSlot(p, false);
  // Code, flags, 1234 as BCD 12 34, the name cut to 20 characters, no schedule.
  EXPECT_EQ(HexOf(s), QByteArray("00000000000077" "00" "1234" "61206E616D65206C6F6E676572207468616E2074" "0000"));
  const TOpisPunktuCzytnika back = DecodeBytePointSlot(s, false);
  EXPECT_EQ(back.number, 1234);
  EXPECT_EQ(back.schedule, 0);
  EXPECT_EQ(back.name, QStringLiteral("a name longer than t"));
}

TEST(PointSlot, ErasedSlotAndShortNames) {
  TPointSlot erased;
  erased.fill(0xFF);
  const TOpisPunktuCzytnika free = DecodeFramedPointSlot(erased, true);
  EXPECT_EQ(free.code, QStringLiteral("FFFFFFFFFFFFFF"));
  EXPECT_EQ(free.number, 65535);
  EXPECT_EQ(free.flags, 0xFF);
  EXPECT_EQ(DecodeBytePointSlot(erased, false).number, 165 * 100 + 165);  // FFh as "BCD": the formula as it stands
  TOpisPunktuCzytnika p;
  p.code = QStringLiteral("FFFFFFFFFFFFFF");
  p.name = QStringLiteral("ż");
  const TPointSlot s = EncodeFramedPointSlot(p, true);
  EXPECT_EQ(s[10], 0xA7);
  EXPECT_EQ(s[11], 0x20);
  EXPECT_EQ(s[29], 0x20);
  EXPECT_EQ(s[31], 0);
}

TEST(PointSlot, ThreeRecordBodies) {
  TPointSlot s{};
  for (int i = 0; i < 32; ++i) s[i] = static_cast<quint8>(i + 1);
  const auto bodies = SplitPointRecord(s);
  EXPECT_EQ(bodies[0][0], 1);
  EXPECT_EQ(bodies[1][0], 11);
  EXPECT_EQ(bodies[2][9], 30);
  TPointSlot joined = JoinPointRecord(bodies[0], bodies[1], bodies[2]);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(joined.data()), 30),
            QByteArray(reinterpret_cast<const char*>(s.data()), 30));
  EXPECT_EQ(joined[30], 0);
}

TEST(DeviceClock, FramedLayout) {
  const TDeviceClock c{2025, 3, 7, 5, 10, 20, 30};
  EXPECT_EQ(HexOf(EncodeFramedClock(c)), QByteArray("30201007050325"));
  EXPECT_EQ(DecodeFramedClock(EncodeFramedClock(c).data()), c);
}

TEST(DeviceClock, ByteLayoutAndTheYear) {
  const TDeviceClock c{2025, 3, 7, 4, 10, 20, 30};
  const TRecordBody body = EncodeByteClock(c);
  // Byte 3: 40h (2025 mod 4 = 1) + 07h; byte 4: weekday x 32 + 03h; byte 9: 24h.
  EXPECT_EQ(HexOf(body), QByteArray("30201047830000002024"));
  for (int now : {2025, 2026, 2028, 2031}) EXPECT_EQ(DecodeByteClock(body.data(), now), c) << now;
  for (int year : {2000, 2023, 2024, 2027, 2099}) {
    TDeviceClock y = c;
    y.year = year;
    EXPECT_EQ(DecodeByteClock(EncodeByteClock(y).data(), 2025).year, year);
  }
  // A device that keeps no leap year in byte 9: the year with those two low
  // bits nearest the computer's.
  TRecordBody noBase = body;
  noBase[9] = 0xFF;
  EXPECT_EQ(DecodeByteClock(noBase.data(), 2025).year, 2025);
  EXPECT_EQ(DecodeByteClock(noBase.data(), 2026).year, 2025);
  EXPECT_EQ(DecodeByteClock(noBase.data(), 2024).year, 2025);
}

TEST(ConfigurationEntry, TextUpToTheFirstZero) {
  TKonfiguracjaCzytnika e;
  e.SetText(QByteArray("10C0123"));
  EXPECT_EQ(e.Text(), QByteArray("10C0123"));
  EXPECT_EQ(e.buffer[7], 0);
  e.SetText(QByteArray(150, 'x'));
  EXPECT_EQ(e.Text().size(), 99);
  EXPECT_EQ(e.Bytes(96).size(), 96);
}
