// What comes back from a device: the framed reply search behind the echo,
// the reply check, and the decoders of point slots, event records and
// clocks, for replies and records of any content.
#include <algorithm>
#include <cstring>

#include "devices/frame.h"
#include "devices/record_layout.h"
#include "fuzz/fuzz_support.h"

using namespace devices;

template <size_t N>
std::array<quint8, N> Take(const uint8_t* data, size_t size) {
  std::array<quint8, N> out{};
  std::memcpy(out.data(), data, std::min(size, N));
  return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int requestLength = data[0] % 40;
  const bool mazovia = data[1] & 1;
  data += 2;
  size -= 2;

  ReplyBuffer buffer = Take<101>(data, size);
  TDeviceFrame request = TDeviceFrame::Request(cmd::kReadEvent, static_cast<quint16>(size), requestLength);
  const QByteArray echo = RequestBytes(request, 0).mid(2);
  const ReplySearch found = FindReplyStart(buffer, requestLength, echo);
  if (found.start >= 0) {
    IsAcceptableReply(buffer.data() + found.start, 101 - found.start, request.addressHigh, request.addressLow);
    std::copy(buffer.begin() + found.start, buffer.end(), buffer.begin());
  }
  TDeviceFrame reply;
  if (ParseReply(buffer, reply)) ReplyChecksum(reply);
  IsAcceptableReply(buffer.data(), static_cast<int>(std::min<size_t>(size, 101)), size > 0 ? data[0] : 0,
                    size > 1 ? data[1] : 0);

  const TPointSlot slot = Take<32>(data, size);
  const TOpisPunktuCzytnika framedPoint = DecodeFramedPointSlot(slot, mazovia);
  const TOpisPunktuCzytnika bytePoint = DecodeBytePointSlot(slot, mazovia);
  EncodeFramedPointSlot(framedPoint, mazovia);
  EncodeBytePointSlot(bytePoint, mazovia);
  TagSerialToHex(slot);
  const auto parts = SplitPointRecord(slot);
  JoinPointRecord(parts[0], parts[1], parts[2]);

  const TEventRecord event = Take<16>(data, size);
  DecodeEventRecord(event);
  DecodeTagEventRecord(event);
  DecodeCodeEventRecord(event, EventUnitTexts{QStringLiteral("°C"), QStringLiteral("V")});
  EventTagSerialToHex(event);
  DecodeByteEventRecord(Take<10>(data, size));

  const auto clock = Take<10>(data, size);
  EncodeFramedClock(DecodeFramedClock(clock.data()));
  EncodeByteClock(DecodeByteClock(clock.data(), 2025));
  return 0;
}
