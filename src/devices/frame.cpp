#include "devices/frame.h"

#include <algorithm>
#include <cstring>

namespace devices {

namespace {

// 255 - (the sum of the bytes mod 256).
quint8 Complement(unsigned sum) { return static_cast<quint8>(255 - (sum & 0xFF)); }

unsigned SumOfBody(quint8 lengthByte, const TDeviceFrame& f, int dataLength) {
  unsigned sum = lengthByte + f.addressHigh + f.addressLow + f.command;
  for (int i = 0; i < dataLength; ++i) sum += f.data[i];
  return sum;
}

int DataLength(const TDeviceFrame& f) { return std::min<int>(f.length, static_cast<int>(f.data.size())); }

}  // namespace

TDeviceFrame TDeviceFrame::Request(quint8 command, quint16 address, quint8 length) {
  TDeviceFrame f;
  f.command = command;
  f.length = length;
  f.SetAddress(address);
  return f;
}

void TDeviceFrame::SetAddress(quint16 address) {
  addressHigh = static_cast<quint8>(address >> 8);
  addressLow = static_cast<quint8>(address & 0xFF);
}

QByteArray TDeviceFrame::Data() const {
  return QByteArray(reinterpret_cast<const char*>(data.data()), DataLength(*this));
}

quint8 FrameChecksum(const TDeviceFrame& frame, int deviceNumber) {
  const quint8 lengthByte = static_cast<quint8>(frame.length + 64 * (deviceNumber & 3));
  return Complement(SumOfBody(lengthByte, frame, DataLength(frame)));
}

quint8 ReplyChecksum(const TDeviceFrame& frame) {
  return Complement(SumOfBody(frame.length, frame, DataLength(frame)));
}

QByteArray RequestBytes(const TDeviceFrame& frame, int deviceNumber) {
  QByteArray out;
  out.reserve(8 + frame.length);
  out += static_cast<char>(kPreamble1);
  out += static_cast<char>(kPreamble2);
  out += static_cast<char>(kFrameStart);
  out += static_cast<char>(frame.length + 64 * (deviceNumber & 3));
  out += static_cast<char>(frame.addressHigh);
  out += static_cast<char>(frame.addressLow);
  out += static_cast<char>(frame.command);
  out += frame.Data();
  out += static_cast<char>(FrameChecksum(frame, deviceNumber));
  return out;
}

ReplySearch FindReplyStart(const ReplyBuffer& buffer, int requestLength, const QByteArray& echo) {
  const int step = requestLength + 6;
  const int size = static_cast<int>(buffer.size());
  ReplySearch result;
  int earliest = 0;  // the first place a reply may start
  if (!echo.isEmpty()) {
    for (int e = 0; e + echo.size() <= size; ++e) {
      if (std::memcmp(buffer.data() + e, echo.constData(), static_cast<size_t>(echo.size())) == 0) {
        result.echoSeen = true;
        earliest = e + static_cast<int>(echo.size());
        break;
      }
    }
  }
  for (int pass = 0; pass < 2 && result.start < 0; ++pass) {
    for (int a = 0; a <= 96 && a + step <= 100; ++a) {
      const int r = a + step;
      if (r >= earliest && buffer[r] == kFrameStart && (pass == 1 || buffer[a] == kFrameStart)) {
        result.start = r;
        break;
      }
    }
  }
  return result;
}

bool IsAcceptableReply(const quint8* at, int available, quint8 addressHigh, quint8 addressLow) {
  if (available < 6 || at[0] != kFrameStart || at[1] > kMaxFrameData) return false;
  const int length = at[1];
  if (available < length + 6) return false;
  if (at[2] != addressHigh || at[3] != addressLow) return false;
  unsigned sum = 0;
  for (int i = 1; i < length + 5; ++i) sum += at[i];
  return at[length + 5] == Complement(sum);
}

bool ParseReply(const ReplyBuffer& buffer, TDeviceFrame& reply) {
  if (buffer[0] != kFrameStart || buffer[1] > kMaxFrameData) return false;
  reply.start = buffer[0];
  reply.length = buffer[1];
  reply.addressHigh = buffer[2];
  reply.addressLow = buffer[3];
  reply.command = buffer[4];
  std::copy_n(buffer.begin() + 5, reply.length, reply.data.begin());
  reply.checksum = buffer[5 + reply.length];
  return true;
}

}  // namespace devices
