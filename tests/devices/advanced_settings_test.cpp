// The advanced settings block: tick states to bytes and back, per field.

#include <gtest/gtest.h>

#include <functional>

#include "data/kinds.h"
#include "devices/advanced_settings.h"

namespace {

using devices::AdvancedSettings;
using devices::TAdvancedBlock;

struct FieldCase {
  const char* name;
  int mode;
  std::function<void(AdvancedSettings&)> set;  // from the opened state of an empty block
  int byte;                                    // counted from 1
  quint8 value;
};

// The state an empty block opens with, for a mode.
AdvancedSettings Opened(int mode) { return devices::DecodeAdvancedSettings(TAdvancedBlock{}, mode, true); }

TEST(AdvancedSettings, EveryFieldGoesToItsByteAndBack) {
  constexpr int R = data::kModeProgrammedPoints, A = data::kModeAdapter, S = data::kModeSeal;
  const FieldCase cases[] = {
      {"device number 3", A, [](auto& s) { s.deviceNumber = 3; }, 1, 0x03},
      {"device number 1", R, [](auto& s) { s.deviceNumber = 1; }, 1, 0x01},
      {"buzzer off on points", R, [](auto& s) { s.buzzerPoints = false; }, 2, 0x01},
      {"buzzer off on hours", R, [](auto& s) { s.buzzerHours = false; }, 2, 0x02},
      {"buzzer off on both", R, [](auto& s) { s.buzzerPoints = s.buzzerHours = false; }, 2, 0x03},
      {"vibrator off on points", R, [](auto& s) { s.vibratorPoints = false; }, 3, 0x01},
      {"vibrator off on hours", R, [](auto& s) { s.vibratorHours = false; }, 3, 0x02},
      {"vibrator off on system events", R, [](auto& s) { s.vibratorSystem = false; }, 3, 0x04},
      {"idle 2400 minutes", R, [](auto& s) { s.idleMinutes = 2400; }, 4, 240},
      {"idle 130 minutes", R, [](auto& s) { s.idleMinutes = 130; }, 4, 13},
      {"saving every 60 s", R, [](auto& s) { s.batterySaving = true; s.savingSeconds = 60; }, 5, 60},
      {"saving every 1 s", R, [](auto& s) { s.batterySaving = true; s.savingSeconds = 1; }, 5, 1},
      {"contact variable", R, [](auto& s) { s.contactPoints = 1; }, 6, 1},
      {"contact either", R, [](auto& s) { s.contactPoints = 2; }, 6, 2},
      {"contact not read", R, [](auto& s) { s.contactPoints = 3; }, 6, 255},
      {"proximity variable", R, [](auto& s) { s.proximityPoints = 1; }, 7, 1},
      {"proximity not read", R, [](auto& s) { s.proximityPoints = 3; }, 7, 255},
      {"seal no authorisation-time signal", S, [](auto& s) { s.authTimeSignal = false; }, 2, 0x01},
      {"seal no alarm signal", S, [](auto& s) { s.alarmSignal = false; }, 2, 0x02},
      {"seal no point signal", S, [](auto& s) { s.pointSignal = false; }, 2, 0x04},
      {"seal no system signal", S, [](auto& s) { s.systemSignal = false; }, 2, 0x08},
      {"seal mode 1", S, [](auto& s) { s.operatingMode = 1; }, 8, 1},
      {"seal mode 2", S, [](auto& s) { s.operatingMode = 2; }, 8, 2},
      {"seal clock always", S, [](auto& s) { s.clockAlways = true; }, 9, 0x01},
      {"seal events after authorisation", S, [](auto& s) { s.eventsAfterAuthorisation = true; }, 9, 0x02},
      {"seal read as PC0", S, [](auto& s) { s.readAsPc[0] = true; }, 10, 0x11},
      {"seal read as PC3", S, [](auto& s) { s.readAsPc[3] = true; }, 10, 0x18},
      {"seal read as all", S, [](auto& s) { s.readAsPc = {true, true, true, true}; }, 10, 0x1F},
      {"seal alarm 240 s", S, [](auto& s) { s.alarmSeconds = 240; }, 11, 240},
      {"seal authorisation 60 s", S, [](auto& s) { s.authorisationSeconds = 60; }, 12, 60},
      {"seal blocking, no limit", S, [](auto& s) { s.blocking = true; }, 13, 255},
      {"seal blocking 12 h 30", S, [](auto& s) { s.blocking = s.blockingLimit = true; s.limitHours = 12; s.limitMinutes = 30; }, 13, 75},
      {"seal blocking 24 h 50", S, [](auto& s) { s.blocking = s.blockingLimit = true; s.limitHours = 24; s.limitMinutes = 50; }, 13, 149},
      {"seal blocking 0 h 10", S, [](auto& s) { s.blocking = s.blockingLimit = true; s.limitMinutes = 10; }, 13, 1},
  };
  for (const FieldCase& c : cases) {
    AdvancedSettings s = Opened(c.mode);
    c.set(s);
    const TAdvancedBlock block = devices::EncodeAdvancedSettings(s, c.mode);
    TAdvancedBlock expected = devices::EncodeAdvancedSettings(Opened(c.mode), c.mode);
    expected[c.byte - 1] = c.value;
    EXPECT_EQ(block, expected) << c.name;
    EXPECT_EQ(devices::DecodeAdvancedSettings(block, c.mode, false), s) << c.name;
    // Through the stored text as well.
    const QString text = devices::AdvancedBlockText(block);
    EXPECT_EQ(text.size(), 384) << c.name;
    EXPECT_EQ(devices::AdvancedBlockOfText(text), block) << c.name;
  }
}

TEST(AdvancedSettings, AnEmptyBlockOpensWithTheModesDefaults) {
  TAdvancedBlock adapter{};
  adapter[0] = 2;
  EXPECT_EQ(devices::EncodeAdvancedSettings(Opened(data::kModeAdapter), data::kModeAdapter), adapter);
  TAdvancedBlock collector{};
  collector[0] = 3;
  EXPECT_EQ(devices::EncodeAdvancedSettings(Opened(data::kModeCollector), data::kModeCollector), collector);
  EXPECT_EQ(devices::EncodeAdvancedSettings(Opened(data::kModeAnyPoints), data::kModeAnyPoints), TAdvancedBlock{});
  TAdvancedBlock seal{};
  seal[9] = 0x10;  // read as a recorder, always
  EXPECT_EQ(devices::EncodeAdvancedSettings(Opened(data::kModeSeal), data::kModeSeal), seal);
  const AdvancedSettings a = Opened(data::kModeAdapter);
  EXPECT_TRUE(a.buzzerPoints && a.buzzerHours && a.buzzerSystem && a.vibratorPoints);
  EXPECT_FALSE(a.batterySaving);
  EXPECT_EQ(a.contactPoints, 0);
  EXPECT_EQ(a.proximityPoints, 0);
}

TEST(AdvancedSettings, ValuesOutsideTheListsShowAsTheirFirstItem) {
  TAdvancedBlock b{};
  b[0] = 7;     // device number
  b[5] = 9;     // contact points
  b[1] = 0x04;  // system-event buzzer bit: the box stays ticked
  AdvancedSettings s = devices::DecodeAdvancedSettings(b, data::kModeAdapter, false);
  EXPECT_EQ(s.deviceNumber, 0);
  EXPECT_EQ(s.contactPoints, 0);
  EXPECT_TRUE(s.buzzerSystem);
  TAdvancedBlock seal{};
  seal[7] = 5;
  seal[12] = 150;
  s = devices::DecodeAdvancedSettings(seal, data::kModeSeal, false);
  EXPECT_EQ(s.operatingMode, 0);
  EXPECT_FALSE(s.blocking);
  EXPECT_FALSE(s.blockingLimit);
}

TEST(AdvancedSettings, ALimitOfNothingIsWrittenAsOffAndReopensOff) {
  EXPECT_EQ(devices::SealBlockingByte(true, true, 0, 0), 0);
  AdvancedSettings s;
  devices::DecodeSealBlocking(0, s);
  EXPECT_FALSE(s.blocking);
  EXPECT_EQ(devices::SealBlockingByte(false, true, 5, 0), 0);
}

TEST(AdvancedSettings, TextsReadEveryEscapeAndPlainCharacters) {
  // A block as a read-out stores it: some bytes escaped, others plain.
  const TAdvancedBlock b = devices::AdvancedBlockOfText(QStringLiteral("\\x02A\\xFF"));
  EXPECT_EQ(b[0], 0x02);
  EXPECT_EQ(b[1], 'A');
  EXPECT_EQ(b[2], 0xFF);
  EXPECT_EQ(b[3], 0);
  EXPECT_TRUE(devices::AdvancedBlockText(TAdvancedBlock{}).startsWith(QStringLiteral("\\x00\\x00")));
}

}  // namespace
