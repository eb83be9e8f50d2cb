#pragma once
// The blocks of an adapter's inputs (configuration entry 66) and outputs
// (entries 67..74, output k in entry 66 + k), and the values their editors
// show for them. Byte numbers below count from 1.
//
// Inputs, 16 bytes, two per input i (1..8):
//   2i-1  reaction type: 0 connecting to ground, 1 disconnecting,
//         255 no reaction (any other value reads as no reaction)
//   2i    time: bits 0..6 the number, bit 7 the unit (0 seconds, 1 minutes);
//         0 when the type is no reaction
// Output, 96 bytes:
//   1     output type: 0 NO, 1 NC (other values read as NO)
//   n+1   reaction to event n (1..95): 0 bistable, 250 on, 251 off,
//         255 no reaction, any other value monostable with the time in
//         bits 0..6 and the unit in bit 7; a monostable time outside 1..120
//         reads as 1
//
// Stored texts are the bytes as cp1250 characters with control characters
// escaped ("\x"HH); every "\x"HH escape reads back as its byte, as the
// settings write sends it.

#include <QByteArray>
#include <QString>
#include <array>

namespace devices {

constexpr int kAdapterInputCount = 8;
constexpr int kAdapterOutputCount = 8;
constexpr int kOutputEventCount = 95;
constexpr int kMaxReactionTime = 120;

// Items of an input's type list.
enum InputTypeItem { kToGround = 0, kDisconnecting = 1, kInputNoReaction = 2 };
// Items of an event's reaction list.
enum ReactionItem { kBistable = 0, kMonostable = 1, kOn = 2, kOff = 3, kNoReaction = 4 };

// A time with its unit: number 0..127, minutes when the unit is set.
struct ReactionTime {
  int number = 1;
  bool minutes = false;
  friend bool operator==(const ReactionTime&, const ReactionTime&) = default;
};

// One input as its row shows it; the defaults are the row's design values.
struct AdapterInput {
  int type = kToGround;
  ReactionTime time;
  friend bool operator==(const AdapterInput&, const AdapterInput&) = default;
};
using AdapterInputs = std::array<AdapterInput, kAdapterInputCount>;

// One event row of an output; the time counts only when monostable.
struct EventReaction {
  int reaction = kBistable;
  ReactionTime time;
  friend bool operator==(const EventReaction&, const EventReaction&) = default;
};

// One output as its tab shows it (type 0 NO, 1 NC).
struct AdapterOutput {
  int type = 0;
  std::array<EventReaction, kOutputEventCount> events{};
  friend bool operator==(const AdapterOutput&, const AdapterOutput&) = default;
};

// The bytes a stored text stands for (no filling), and back.
QByteArray AdapterBlockBytes(const QString& stored);
QString AdapterBlockText(const QByteArray& bytes);

// A time byte and back: bits 0..6 the number, bit 7 the unit.
ReactionTime TimeOfByte(quint8 byte);
quint8 TimeByte(const ReactionTime& time);

// The inputs with the first 16 bytes at most applied; inputs (or their
// times) without bytes keep what `inputs` holds.
void ApplyInputBytes(const QByteArray& bytes, AdapterInputs& inputs);
// The 16 bytes of the inputs.
QByteArray InputBytes(const AdapterInputs& inputs);
// Whether an input's time and unit are editable.
bool InputTimeEnabled(int typeItem);

EventReaction ReactionOfByte(quint8 byte);
quint8 ReactionByte(const EventReaction& reaction);
// The output with the type byte and up to 95 reaction bytes applied; rows
// without a byte keep what `output` holds.
void ApplyOutputBytes(const QByteArray& bytes, AdapterOutput& output);
// The 96 bytes of an output.
QByteArray OutputBytes(const AdapterOutput& output);

}  // namespace devices
