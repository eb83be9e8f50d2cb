#include "devices/record_layout.h"

#include <QLocale>
#include <algorithm>

#include "platform/text/text_helpers.h"
#include "devices/device_messages.h"
#include "platform/lang/lang.h"
#include "platform/text/cp1250.h"

namespace devices {

using platform::text::BcdToInt;
using platform::text::IntToBcd;

namespace {

constexpr int kNameAt = 10;
constexpr int kNameSize = 20;

QString HexOf(const quint8* bytes, int n) {
  QString out;
  out.reserve(2 * n);
  for (int i = 0; i < n; ++i) out += platform::text::ByteToHex(bytes[i]);
  return out;
}

QString NameOf(const TPointSlot& slot, bool mazovia) {
  QByteArray name(reinterpret_cast<const char*>(slot.data() + kNameAt), kNameSize);
  if (mazovia) name = platform::text::MazoviaToCp1250(name);
  return platform::text::FromCp1250(name);
}

// Bytes 0..29 except the number, which differs between the protocols.
TPointSlot EncodeCommon(const TOpisPunktuCzytnika& point, bool mazovia) {
  TPointSlot slot{};
  for (int i = 0; i < 7; ++i) slot[i] = platform::text::HexToByte(point.code.mid(2 * i, 2));
  slot[7] = point.flags;
  QByteArray name = platform::text::ToCp1250(point.name);
  if (mazovia) name = platform::text::Cp1250ToMazovia(name);
  name = platform::text::PadRightTo(name, kNameSize);
  std::copy_n(reinterpret_cast<const quint8*>(name.constData()), kNameSize, slot.begin() + kNameAt);
  return slot;
}

// Status, kind, device, date and time: the same in both framed types.
TOpisZdarzeniaCzytnika DecodeFramedCommon(const TEventRecord& r) {
  TOpisZdarzeniaCzytnika e;
  e.status = r[0];
  e.kind = r[1] >> 4;
  e.device = r[7] * 256 + r[8];
  e.day = BcdToInt(r[2] & 0x3F);
  e.month = BcdToInt(r[3] & 0x1F);
  e.year = BcdToInt(r[4]);
  e.hour = BcdToInt(r[5] & 0x3F);
  e.minute = BcdToInt(r[6] & 0x7F);
  e.century = 20;
  return e;
}

bool IsBcd(quint8 b) { return (b >> 4) <= 9 && (b & 15) <= 9; }

}  // namespace

EventUnitTexts EventUnitTexts::FromMainTable() {
  const QString table = QLatin1String(kMainWindowTable);
  return {platform::lang::Tr(table, QStringLiteral("IDS_364")), platform::lang::Tr(table, QStringLiteral("IDS_21"))};
}

QString TagSerialToHex(const TPointSlot& slot) { return HexOf(slot.data(), 7); }

QString EventTagSerialToHex(const TEventRecord& record) { return HexOf(record.data() + 9, 7); }

bool IsTagReading(const TEventRecord& record) { return (record[1] & 0x0F) == kTagReadingType; }

TOpisZdarzeniaCzytnika DecodeTagEventRecord(const TEventRecord& record) {
  TOpisZdarzeniaCzytnika e = DecodeFramedCommon(record);
  e.code = EventTagSerialToHex(record);
  return e;
}

TOpisZdarzeniaCzytnika DecodeCodeEventRecord(const TEventRecord& r, const EventUnitTexts& units) {
  TOpisZdarzeniaCzytnika e = DecodeFramedCommon(r);
  const int code = r[9] * 256 + r[10];
  e.code = QString::number(code);
  switch (code) {
    case 20:
      e.parameter = QString::number(r[11] * 256 + r[12]);
      break;
    case 3:  // a temperature, signed
      e.parameter = QString::number(static_cast<qint8>(r[11])) + units.temperature;
      break;
    case 9:
    case 16:  // a voltage in tenths of a volt
      e.parameter = QLocale().toString(r[11] / 10.0, 'g', 15) + units.voltage;
      break;
    default:
      e.parameter = QString::number(r[11]);
      break;
  }
  return e;
}

TOpisZdarzeniaCzytnika DecodeCodeEventRecord(const TEventRecord& record) {
  return DecodeCodeEventRecord(record, EventUnitTexts::FromMainTable());
}

TOpisZdarzeniaCzytnika DecodeEventRecord(const TEventRecord& record) {
  return IsTagReading(record) ? DecodeTagEventRecord(record) : DecodeCodeEventRecord(record);
}

TOpisZdarzeniaCzytnika DecodeByteEventRecord(const TByteEventRecord& d) {
  TOpisZdarzeniaCzytnika e;
  e.status = d[0];
  e.kind = 0;
  e.device = d[1];
  e.code = platform::text::IntToStrZeroPad(BcdToInt(d[2]), 2) + platform::text::IntToStrZeroPad(BcdToInt(d[3]), 2);
  e.day = BcdToInt(d[4]);
  e.month = BcdToInt(d[5]);
  e.year = BcdToInt(d[6]);
  e.hour = BcdToInt(d[7]);
  e.minute = BcdToInt(d[8]);
  e.century = BcdToInt(d[9]);
  return e;
}

TOpisPunktuCzytnika DecodeFramedPointSlot(const TPointSlot& slot, bool mazovia) {
  TOpisPunktuCzytnika p;
  p.code = TagSerialToHex(slot);
  p.flags = slot[7];
  p.number = slot[8] * 256 + slot[9];
  p.name = NameOf(slot, mazovia);
  p.schedule = slot[30];
  return p;
}

TOpisPunktuCzytnika DecodeBytePointSlot(const TPointSlot& slot, bool mazovia) {
  TOpisPunktuCzytnika p;
  p.code = TagSerialToHex(slot);
  p.flags = slot[7];
  p.number = BcdToInt(slot[8]) * 100 + BcdToInt(slot[9]);
  p.name = NameOf(slot, mazovia);
  p.schedule = 0;
  return p;
}

TPointSlot EncodeFramedPointSlot(const TOpisPunktuCzytnika& point, bool mazovia) {
  TPointSlot slot = EncodeCommon(point, mazovia);
  slot[8] = static_cast<quint8>((point.number >> 8) & 0xFF);
  slot[9] = static_cast<quint8>(point.number & 0xFF);
  slot[30] = static_cast<quint8>(point.schedule);
  slot[31] = 0;
  return slot;
}

TPointSlot EncodeBytePointSlot(const TOpisPunktuCzytnika& point, bool mazovia) {
  TPointSlot slot = EncodeCommon(point, mazovia);
  slot[8] = IntToBcd(point.number / 100 % 100);
  slot[9] = IntToBcd(point.number % 100);
  return slot;
}

TPointSlot JoinPointRecord(const TRecordBody& first, const TRecordBody& second, const TRecordBody& third) {
  TPointSlot slot{};
  std::copy(first.begin(), first.end(), slot.begin());
  std::copy(second.begin(), second.end(), slot.begin() + 10);
  std::copy(third.begin(), third.end(), slot.begin() + 20);
  return slot;
}

std::array<TRecordBody, 3> SplitPointRecord(const TPointSlot& slot) {
  std::array<TRecordBody, 3> bodies{};
  for (int i = 0; i < 3; ++i) std::copy_n(slot.begin() + 10 * i, 10, bodies[i].begin());
  return bodies;
}

std::array<quint8, 7> EncodeFramedClock(const TDeviceClock& c) {
  return {IntToBcd(c.second), IntToBcd(c.minute), IntToBcd(c.hour),         IntToBcd(c.day),
          static_cast<quint8>(c.weekday), IntToBcd(c.month), IntToBcd(c.year % 100)};
}

TDeviceClock DecodeFramedClock(const quint8* d) {
  TDeviceClock c;
  c.second = BcdToInt(d[0]);
  c.minute = BcdToInt(d[1]);
  c.hour = BcdToInt(d[2]);
  c.day = BcdToInt(d[3]);
  c.weekday = d[4];
  c.month = BcdToInt(d[5]);
  c.year = 2000 + BcdToInt(d[6]);
  return c;
}

TRecordBody EncodeByteClock(const TDeviceClock& c) {
  TRecordBody d{};
  d[0] = IntToBcd(c.second);
  d[1] = IntToBcd(c.minute);
  d[2] = IntToBcd(c.hour);
  d[3] = static_cast<quint8>((c.year % 4) * 64 + IntToBcd(c.day));
  d[4] = static_cast<quint8>(c.weekday * 32 + IntToBcd(c.month));
  d[8] = 0x20;
  d[9] = IntToBcd(c.year / 4 * 4 - 2000);
  return d;
}

TDeviceClock DecodeByteClock(const quint8* d, int currentYear) {
  TDeviceClock c;
  c.second = BcdToInt(d[0]);
  c.minute = BcdToInt(d[1]);
  c.hour = BcdToInt(d[2]);
  c.day = BcdToInt(d[3] & 0x3F);
  c.month = BcdToInt(d[4] & 0x1F);
  c.weekday = d[4] >> 5;
  const int lowBits = d[3] >> 6;
  if (IsBcd(d[9])) {
    c.year = 2000 + BcdToInt(d[9]) + lowBits;
  } else {
    // The year with those low bits in currentYear - 2 .. currentYear + 1.
    c.year = currentYear - 2 + ((lowBits - (currentYear - 2)) % 4 + 4) % 4;
  }
  return c;
}

}  // namespace devices
