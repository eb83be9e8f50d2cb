// The adapter's inputs and outputs blocks: every field from its byte to the
// editors' values and back, and the stored texts.

#include <gtest/gtest.h>

#include "devices/adapter_io.h"

namespace {

using devices::AdapterInput;
using devices::AdapterInputs;
using devices::AdapterOutput;
using devices::EventReaction;

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray b;
  for (int v : values) b += static_cast<char>(v);
  return b;
}

struct InputCase {
  const char* name;
  quint8 typeByte, timeByte;
  AdapterInput shown;
  quint8 typeWritten, timeWritten;
};

TEST(AdapterIo, EveryInputFieldGoesFromItsBytesAndBack) {
  using devices::kDisconnecting;
  using devices::kInputNoReaction;
  using devices::kToGround;
  const InputCase cases[] = {
      {"to ground, 5 s", 0, 0x05, {kToGround, {5, false}}, 0, 0x05},
      {"disconnecting, 5 min", 1, 0x85, {kDisconnecting, {5, true}}, 1, 0x85},
      {"to ground, 0 s", 0, 0x00, {kToGround, {0, false}}, 0, 0x00},
      {"120 s", 0, 120, {kToGround, {120, false}}, 0, 120},
      {"120 min", 1, 0xF8, {kDisconnecting, {120, true}}, 1, 0xF8},
      {"no reaction", 255, 0x00, {kInputNoReaction, {0, false}}, 255, 0x00},
      {"any other type is no reaction, its time 0", 7, 0x85, {kInputNoReaction, {5, true}}, 255, 0x00},
      {"type 2 is no reaction", 2, 0x01, {kInputNoReaction, {1, false}}, 255, 0x00},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int input = 0; input < devices::kAdapterInputCount; ++input) {
      QByteArray bytes = devices::InputBytes(AdapterInputs{});
      bytes[2 * input] = static_cast<char>(c.typeByte);
      bytes[2 * input + 1] = static_cast<char>(c.timeByte);
      AdapterInputs inputs;
      devices::ApplyInputBytes(bytes, inputs);
      AdapterInputs expected;
      expected[input] = c.shown;
      EXPECT_EQ(inputs, expected) << "input " << input + 1;
      QByteArray written = devices::InputBytes(AdapterInputs{});
      written[2 * input] = static_cast<char>(c.typeWritten);
      written[2 * input + 1] = static_cast<char>(c.timeWritten);
      EXPECT_EQ(devices::InputBytes(inputs), written) << "input " << input + 1;
    }
  }
}

TEST(AdapterIo, InputsWithoutBytesKeepTheirValuesAndOnlySixteenBytesCount) {
  AdapterInputs inputs;
  inputs[1] = {devices::kDisconnecting, {30, true}};
  // Input 1 whole, the type of input 2.
  devices::ApplyInputBytes(Bytes({1, 0x02, 255}), inputs);
  EXPECT_EQ(inputs[0], (AdapterInput{devices::kDisconnecting, {2, false}}));
  EXPECT_EQ(inputs[1], (AdapterInput{devices::kInputNoReaction, {30, true}}));
  EXPECT_EQ(inputs[2], AdapterInput{});
  QByteArray longer = devices::InputBytes(AdapterInputs{}) + Bytes({1, 1});
  AdapterInputs fromLonger;
  devices::ApplyInputBytes(longer, fromLonger);
  EXPECT_EQ(fromLonger, AdapterInputs{});
}

TEST(AdapterIo, AnEmptyInputsEntryGivesGroundAndOneSecondForEveryInput) {
  AdapterInputs inputs;
  devices::ApplyInputBytes(devices::AdapterBlockBytes(QString()), inputs);
  const QString text = devices::AdapterBlockText(devices::InputBytes(inputs));
  EXPECT_EQ(text, QStringLiteral("\\x00\\x01").repeated(8));
}

TEST(AdapterIo, NoReactionWithThirtyMinutesIsWrittenAsFFAndZero) {
  AdapterInputs inputs;
  inputs[3] = {devices::kInputNoReaction, {30, true}};
  EXPECT_EQ(devices::InputBytes(inputs).mid(6, 2), Bytes({0xFF, 0x00}));
  EXPECT_FALSE(devices::InputTimeEnabled(devices::kInputNoReaction));
  EXPECT_TRUE(devices::InputTimeEnabled(devices::kToGround));
  EXPECT_TRUE(devices::InputTimeEnabled(devices::kDisconnecting));
}

struct ReactionCase {
  int byte;
  EventReaction shown;
  int written;
};

TEST(AdapterIo, EveryReactionByteReadsAsItsRowAndIsWrittenBack) {
  using devices::kBistable;
  using devices::kMonostable;
  using devices::kNoReaction;
  using devices::kOff;
  using devices::kOn;
  const ReactionCase cases[] = {
      {0, {kBistable, {}}, 0},
      {250, {kOn, {}}, 250},
      {251, {kOff, {}}, 251},
      {255, {kNoReaction, {}}, 255},
      {1, {kMonostable, {1, false}}, 1},
      {120, {kMonostable, {120, false}}, 120},
      {0x85, {kMonostable, {5, true}}, 0x85},
      {0xF8, {kMonostable, {120, true}}, 0xF8},
      // Times outside 1..120 read as 1, the unit kept.
      {121, {kMonostable, {1, false}}, 0x01},
      {127, {kMonostable, {1, false}}, 0x01},
      {0x80, {kMonostable, {1, true}}, 0x81},
      {249, {kMonostable, {1, true}}, 0x81},
      {252, {kMonostable, {1, true}}, 0x81},
      {254, {kMonostable, {1, true}}, 0x81},
  };
  for (const ReactionCase& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(devices::ReactionOfByte(static_cast<quint8>(c.byte)), c.shown);
    EXPECT_EQ(devices::ReactionByte(c.shown), c.written);
    for (int n : {0, 47, devices::kOutputEventCount - 1}) {
      QByteArray bytes = devices::OutputBytes(AdapterOutput{});
      bytes[n + 1] = static_cast<char>(c.byte);
      AdapterOutput output;
      devices::ApplyOutputBytes(bytes, output);
      AdapterOutput expected;
      expected.events[n] = c.shown;
      EXPECT_EQ(output, expected) << "event " << n + 1;
      QByteArray written = devices::OutputBytes(AdapterOutput{});
      written[n + 1] = static_cast<char>(c.written);
      EXPECT_EQ(devices::OutputBytes(output), written) << "event " << n + 1;
    }
  }
}

TEST(AdapterIo, AMonostableTimeIsKeptWithinItsRangeWhenWritten) {
  EXPECT_EQ(devices::ReactionByte({devices::kMonostable, {0, false}}), 1);
  EXPECT_EQ(devices::ReactionByte({devices::kMonostable, {125, true}}), 0xF8);
}

TEST(AdapterIo, TheOutputTypeIsItsFirstByte) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 0}, {255, 0}};
  for (const auto& [byte, type] : cases) {
    AdapterOutput output;
    devices::ApplyOutputBytes(Bytes({byte}), output);
    EXPECT_EQ(output.type, type) << byte;
    EXPECT_EQ(devices::OutputBytes(output).size(), 96);
    EXPECT_EQ(static_cast<quint8>(devices::OutputBytes(output).at(0)), type);
  }
}

TEST(AdapterIo, RowsWithoutBytesKeepTheirValuesAndBytesBeyondNinetySixAreIgnored) {
  AdapterOutput output;
  output.type = 1;
  output.events[2] = {devices::kOn, {}};
  devices::ApplyOutputBytes(QByteArray(), output);
  EXPECT_EQ(output.type, 1);
  devices::ApplyOutputBytes(Bytes({0, 251, 0x85}), output);
  EXPECT_EQ(output.type, 0);
  EXPECT_EQ(output.events[0].reaction, devices::kOff);
  EXPECT_EQ(output.events[1], (EventReaction{devices::kMonostable, {5, true}}));
  EXPECT_EQ(output.events[2].reaction, devices::kOn);
  AdapterOutput full;
  devices::ApplyOutputBytes(devices::OutputBytes(AdapterOutput{}) + Bytes({250}), full);
  EXPECT_EQ(full, AdapterOutput{});
}

TEST(AdapterIo, EveryByteValueSurvivesTheStoredText) {
  QByteArray bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  const QString text = devices::AdapterBlockText(bytes);
  EXPECT_TRUE(text.startsWith(QStringLiteral("\\x00\\x01")));
  EXPECT_EQ(devices::AdapterBlockBytes(text), bytes);
  // Every escape reads as its byte, as the settings write sends it.
  EXPECT_EQ(devices::AdapterBlockBytes(QStringLiteral("\\xFA\\x85")), Bytes({0xFA, 0x85}));
}

}  // namespace
