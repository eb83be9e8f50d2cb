#pragma once
// The advanced settings block (configuration entry 79): 96 bytes of device
// options, and the values its editor shows for them. Byte numbers below
// count from 1; every byte not listed is 0.
//
// All devices but seals:
//   1  device number for communication, 0..3
//   2  buzzer:   bit 0 no signal on point readings, bit 1 none on full hours,
//                bit 2 none on system events
//   3  vibrator: the same bits
//   4  idle time in minutes / 10
//   5  battery saving: 0 off, else seconds between attempts to read a point
//   6  contact points:   0 fixed code, 1 variable code, 2 either, 255 none
//   7  proximity points: the same
// Seals:
//   2  buzzer: bit 0 no signal of the authorisation time, bit 1 no alarm,
//              bit 2 none on point readings, bit 3 none on system events
//   8  operating mode 0..2
//   9  bit 0 set the clock at every contact, bit 1 read events only after
//      an authorisation
//   10 bits 0..3 read as PC0..PC3, bit 4 read as a recorder (always set)
//   11 alarm time without authorisation, seconds
//   12 authorisation time, seconds
//   13 blocking between authorised opening and closing: 0 off, 255 on
//      without a time limit, 1..149 on with a limit in tens of minutes
//
// A set signal bit switches the signal off: the editor ticks a box for a
// clear bit.

#include <QString>
#include <array>

namespace devices {

constexpr int kAdvancedSettingsSize = 96;
using TAdvancedBlock = std::array<quint8, kAdvancedSettingsSize>;

// Points list items; item 3 is written as 255.
constexpr int kPointsNotRead = 3;
constexpr int kPointsVariableCode = 1;
constexpr int kPointsEither = 2;

// What the editor shows. Signal flags are true when the signal is on.
struct AdvancedSettings {
  // All devices but seals.
  int deviceNumber = 0;
  bool buzzerPoints = true, buzzerHours = true, buzzerSystem = true;
  bool vibratorPoints = true, vibratorHours = true, vibratorSystem = true;
  int idleMinutes = 0;
  bool batterySaving = false;
  int savingSeconds = 0;
  int contactPoints = 0, proximityPoints = 0;  // list items 0..3
  // Seals.
  bool authTimeSignal = true, alarmSignal = true, pointSignal = true, systemSignal = true;
  int operatingMode = 0;
  bool clockAlways = false;
  bool eventsAfterAuthorisation = false;
  std::array<bool, 4> readAsPc{};
  int alarmSeconds = 0;
  int authorisationSeconds = 0;
  bool blocking = false, blockingLimit = false;
  int limitHours = 0, limitMinutes = 0;

  friend bool operator==(const AdvancedSettings&, const AdvancedSettings&) = default;
};

// The block of a stored text: every "\x"HH escape as its byte, every other
// character unchanged; bytes beyond the text are 0.
TAdvancedBlock AdvancedBlockOfText(const QString& text);
// Every byte as "\x"HH (384 characters).
QString AdvancedBlockText(const TAdvancedBlock& block);

// The values of a block for a group mode. emptyText: the stored text held
// nothing (the device number then defaults by the mode).
AdvancedSettings DecodeAdvancedSettings(const TAdvancedBlock& block, int groupMode, bool emptyText);
TAdvancedBlock EncodeAdvancedSettings(const AdvancedSettings& settings, int groupMode);

// Byte 13 of a seal from the blocking values, and back.
quint8 SealBlockingByte(bool blocking, bool limit, int hours, int minutes);
void DecodeSealBlocking(quint8 value, AdvancedSettings& settings);

bool IsSealMode(int groupMode);

}  // namespace devices
