#pragma once
// The device records on the wire, both protocols: point slots, event
// records, and the device clock; their decoding into the record classes and
// encoding back. All bytes of these records are laid out here.
//
// Point slot (32 bytes framed; the first 30 travel on the byte protocol):
//   0..6   tag serial, most significant byte first
//   7      flags
//   8..9   point number: framed 16 bits high byte first; byte protocol four
//          BCD digits (8: the two high, 9: the two low)
//   10..29 name, 20 characters, blank-padded, Mazovia when the conversion is on
//   30     schedule number (framed only)      31  reserved, 0 (framed only)
//
// Framed event record (16 bytes, reply data of commands 16 and 17):
//   0 status; 1 low nibble record type (1 tag reading, else code record),
//   high nibble kind; 2 day BCD & 3Fh; 3 month BCD & 1Fh; 4 year BCD;
//   5 hour BCD & 3Fh; 6 minute BCD & 7Fh; 7..8 device, high byte first;
//   tag reading: 9..15 tag serial;
//   code record: 9..10 code high byte first, 11 parameter, 12 low parameter
//   byte of code 20.
//
// Byte-protocol event record (ten data bytes of one record):
//   0 status, 1 device, 2..3 point code as four BCD digits, 4 day, 5 month,
//   6 year, 7 hour, 8 minute, 9 century, all BCD.
//
// Device clock, framed (reply to 9, data of 8): second, minute, hour, day
//   (BCD), weekday (plain), month, year within the century (BCD).
// Device clock, byte protocol (data of one record): second, minute, hour
//   (BCD); 3: day BCD in bits 0..5, year mod 4 in bits 6..7; 4: month BCD in
//   bits 0..4, weekday in bits 5..7; 5..7 zero; 8: 20h; 9: BCD of the year
//   of the century of the leap year at or before the year.

#include <QString>
#include <array>

#include "devices/device_records.h"

namespace devices {

using TPointSlot = std::array<quint8, 32>;
using TEventRecord = std::array<quint8, 16>;
using TByteEventRecord = std::array<quint8, 10>;
using TRecordBody = std::array<quint8, 10>;

constexpr quint8 kTagReadingType = 1;

// Device clock: the year in four digits; the weekday is the device's own
// number, passed through unchanged.
struct TDeviceClock {
  int year = 2000, month = 1, day = 1, weekday = 0, hour = 0, minute = 0, second = 0;
  friend bool operator==(const TDeviceClock&, const TDeviceClock&) = default;
};

// The texts that follow a temperature and a voltage parameter (the main
// window's IDS_364 and IDS_21).
struct EventUnitTexts {
  QString temperature;
  QString voltage;
  static EventUnitTexts FromMainTable();
};

QString TagSerialToHex(const TPointSlot& slot);
QString EventTagSerialToHex(const TEventRecord& record);

// Framed event records of type 1 and of any other type; the caller picks by
// IsTagReading.
bool IsTagReading(const TEventRecord& record);
TOpisZdarzeniaCzytnika DecodeTagEventRecord(const TEventRecord& record);
TOpisZdarzeniaCzytnika DecodeCodeEventRecord(const TEventRecord& record, const EventUnitTexts& units);
TOpisZdarzeniaCzytnika DecodeCodeEventRecord(const TEventRecord& record);
// Either, by the record type.
TOpisZdarzeniaCzytnika DecodeEventRecord(const TEventRecord& record);
TOpisZdarzeniaCzytnika DecodeByteEventRecord(const TByteEventRecord& data);

// Point slots; `mazovia`: the name travels in the Mazovia code page.
TOpisPunktuCzytnika DecodeFramedPointSlot(const TPointSlot& slot, bool mazovia);
TOpisPunktuCzytnika DecodeBytePointSlot(const TPointSlot& slot, bool mazovia);
TPointSlot EncodeFramedPointSlot(const TOpisPunktuCzytnika& point, bool mazovia);
// Bytes 30 and 31 stay 0: they do not travel on the byte protocol.
TPointSlot EncodeBytePointSlot(const TOpisPunktuCzytnika& point, bool mazovia);

// The first 30 bytes of a point slot from / into three record bodies.
TPointSlot JoinPointRecord(const TRecordBody& first, const TRecordBody& second, const TRecordBody& third);
std::array<TRecordBody, 3> SplitPointRecord(const TPointSlot& slot);

std::array<quint8, 7> EncodeFramedClock(const TDeviceClock& clock);
TDeviceClock DecodeFramedClock(const quint8* data);
TRecordBody EncodeByteClock(const TDeviceClock& clock);
// The record carries the year's two low bits and, in byte 9, the leap year
// before it, which this program writes; the year is their sum. A record
// whose byte 9 is not BCD (a device that does not keep it) takes the year
// with those two low bits nearest to currentYear.
TDeviceClock DecodeByteClock(const quint8* data, int currentYear);

}  // namespace devices
