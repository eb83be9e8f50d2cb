#include "devices/adapter_io.h"

#include <algorithm>

#include "data/config_entries.h"
#include "platform/text/cp1250.h"
#include "platform/text/text_helpers.h"

namespace devices {

namespace {

constexpr quint8 kInputNoReactionByte = 255;
constexpr quint8 kBistableByte = 0;
constexpr quint8 kOnByte = 250;
constexpr quint8 kOffByte = 251;
constexpr quint8 kNoReactionByte = 255;
constexpr quint8 kUnitBit = 0x80;
constexpr quint8 kNumberBits = 0x7F;

quint8 At(const QByteArray& bytes, int index) { return static_cast<quint8>(bytes.at(index)); }

}  // namespace

QByteArray AdapterBlockBytes(const QString& stored) {
  // The same reading as the settings write's, so that the editors show what
  // the adapter receives.
  return platform::text::UnescapeAllChars(platform::text::ToCp1250(stored));
}

QString AdapterBlockText(const QByteArray& bytes) {
  return platform::text::EscapeControlChars(platform::text::FromCp1250(bytes));
}

ReactionTime TimeOfByte(quint8 byte) { return {byte & kNumberBits, (byte & kUnitBit) != 0}; }

quint8 TimeByte(const ReactionTime& time) {
  return static_cast<quint8>((time.number & kNumberBits) | (time.minutes ? kUnitBit : 0));
}

void ApplyInputBytes(const QByteArray& bytes, AdapterInputs& inputs) {
  const int count = std::min<int>(static_cast<int>(bytes.size()), data::config::kInputsBytes);
  for (int i = 0; i < count; ++i) {
    AdapterInput& input = inputs[i / 2];
    const quint8 b = At(bytes, i);
    if (i % 2 == 0)
      input.type = b == 0 ? kToGround : b == 1 ? kDisconnecting : kInputNoReaction;
    else
      input.time = TimeOfByte(b);
  }
}

QByteArray InputBytes(const AdapterInputs& inputs) {
  QByteArray bytes;
  for (const AdapterInput& input : inputs) {
    const quint8 type = input.type == kToGround ? 0 : input.type == kDisconnecting ? 1 : kInputNoReactionByte;
    bytes += static_cast<char>(type);
    bytes += static_cast<char>(type == kInputNoReactionByte ? 0 : TimeByte(input.time));
  }
  return bytes;
}

bool InputTimeEnabled(int typeItem) { return typeItem != kInputNoReaction; }

EventReaction ReactionOfByte(quint8 byte) {
  switch (byte) {
    case kBistableByte: return {kBistable, {}};
    case kOnByte: return {kOn, {}};
    case kOffByte: return {kOff, {}};
    case kNoReactionByte: return {kNoReaction, {}};
    default: break;
  }
  ReactionTime time = TimeOfByte(byte);
  if (time.number < 1 || time.number > kMaxReactionTime) time.number = 1;
  return {kMonostable, time};
}

quint8 ReactionByte(const EventReaction& reaction) {
  switch (reaction.reaction) {
    case kMonostable: {
      // Kept within 1..120 so that it never reads back as another reaction.
      ReactionTime time = reaction.time;
      time.number = std::clamp(time.number, 1, kMaxReactionTime);
      return TimeByte(time);
    }
    case kOn: return kOnByte;
    case kOff: return kOffByte;
    case kNoReaction: return kNoReactionByte;
    default: return kBistableByte;
  }
}

void ApplyOutputBytes(const QByteArray& bytes, AdapterOutput& output) {
  if (bytes.isEmpty()) return;
  output.type = At(bytes, 0) == 1 ? 1 : 0;
  const int count = std::min<int>(static_cast<int>(bytes.size()) - 1, kOutputEventCount);
  for (int n = 0; n < count; ++n) output.events[n] = ReactionOfByte(At(bytes, n + 1));
}

QByteArray OutputBytes(const AdapterOutput& output) {
  QByteArray bytes(1, static_cast<char>(output.type == 1 ? 1 : 0));
  for (const EventReaction& event : output.events) bytes += static_cast<char>(ReactionByte(event));
  return bytes;
}

}  // namespace devices
