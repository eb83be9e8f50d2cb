#pragma once
// The framed protocol's frame, byte by byte, and the search for the reply
// behind the echo of the request. All bytes of the framed wire format are
// laid out here.
//
// Request: 05h FAh ":" length address-high address-low command data checksum
//   length = data length L (0..32) + 64 x device number (0..3)
// Reply:   ":" length address-high address-low command data checksum
//   (no preamble, no device-number bits; accepted by address and checksum,
//   whatever its command byte)
// Checksum: 255 - (sum of length, address bytes, command and data) mod 256.

#include <QByteArray>
#include <array>
#include <cstdint>

namespace devices {

constexpr quint8 kPreamble1 = 0x05;
constexpr quint8 kPreamble2 = 0xFA;
constexpr quint8 kFrameStart = ':';
constexpr int kMaxFrameData = 32;

// Command bytes of the framed protocol.
namespace cmd {
constexpr quint8 kReadPointSlot = 5;
constexpr quint8 kWritePointSlot = 6;
constexpr quint8 kDeviceSetup = 7;
constexpr quint8 kSetClock = 8;
constexpr quint8 kReadClock = 9;
constexpr quint8 kReadReadingMode = 10;
constexpr quint8 kReadNewEvent = 16;
constexpr quint8 kReadEvent = 17;
constexpr quint8 kWriteSettingsBlock = 23;
constexpr quint8 kWriteParametersBlock = 24;
constexpr quint8 kReadConfigBlock = 25;
constexpr quint8 kReadStatus = 26;
constexpr quint8 kReadScheduleBlock = 30;
constexpr quint8 kWriteScheduleBlock = 31;
constexpr quint8 kLoadFirmwareBlock = 60;
constexpr quint8 kFirmwareControl = 61;
// A collector's second memory bank: the same command + 64.
constexpr quint8 kBankOffset = 64;
// Reply codes of an event-slot read.
constexpr quint8 kEventSlotEmpty = 255;
constexpr quint8 kEventSlotSkipped = 254;
}  // namespace cmd

// The frame that callers fill, the exchange sends, and an accepted reply
// overwrites. `length` is the data length without device-number bits.
struct TDeviceFrame {
  std::array<quint8, 2> preamble{kPreamble1, kPreamble2};
  quint8 start = kFrameStart;
  quint8 length = 0;
  quint8 addressHigh = 0;
  quint8 addressLow = 0;
  quint8 command = 0;
  std::array<quint8, 100> data{};
  quint8 checksum = 0;

  // A request with the preamble and start set.
  static TDeviceFrame Request(quint8 command, quint16 address, quint8 length = 0);
  quint16 Address() const { return static_cast<quint16>(addressHigh << 8 | addressLow); }
  void SetAddress(quint16 address);
  QByteArray Data() const;  // the first `length` data bytes
};

// Checksum of a request sent with the given device number in its length byte.
quint8 FrameChecksum(const TDeviceFrame& frame, int deviceNumber);
// Checksum of a reply (its length byte has no device-number bits).
quint8 ReplyChecksum(const TDeviceFrame& frame);
// The request on the wire, preamble to checksum.
QByteArray RequestBytes(const TDeviceFrame& frame, int deviceNumber);

// The receive buffer of one reply: 101 bytes, what was read from index 0.
using ReplyBuffer = std::array<quint8, 101>;

// Where the reply starts in a buffer holding the echoed request and then the
// reply, for a request of data length L:
//   1. the smallest a (a <= 96, a + L + 6 <= 100) with ":" at a and at
//      a + L + 6 (the echo's start, then the reply's), giving a + L + 6;
//   2. else the smallest such a with ":" at a + L + 6;
//   3. else none (start -1): the buffer is checked as it is.
// `echo` is the request from its ":" on. Where it is found in the buffer,
// only a start behind it counts, and with none the attempt has no reply:
// bytes ahead of the echo (a late reply of an earlier attempt) and the echo
// itself are never taken for the reply.
struct ReplySearch {
  int start = -1;
  bool echoSeen = false;
};
ReplySearch FindReplyStart(const ReplyBuffer& buffer, int requestLength, const QByteArray& echo);

// True when the bytes from `at` (of `available`) hold a whole reply with a
// length of at most 32, the given address and a right checksum.
bool IsAcceptableReply(const quint8* at, int available, quint8 addressHigh, quint8 addressLow);

// Reads the reply at the buffer's front into a frame (start, length,
// address, command, data, checksum); false when it is not ":" with a length
// of at most 32.
bool ParseReply(const ReplyBuffer& buffer, TDeviceFrame& reply);

}  // namespace devices
