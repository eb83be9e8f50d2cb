#pragma once
// Configuration entries, the schedule memory and adapter conditions, moved
// between the device and the program. All bytes of these transfers are laid
// out here.
//
// Configuration memory: entry n (1..80) is three 32-byte blocks.
//   read (25, bank 89): entries 1..80, blocks 3n-3 .. 3n-1
//   write parameters area (24, bank 88): entries 1..50, item k at 3k .. 3k+2
//   write settings area (23, bank 87): entries 61..80, item k at 3k .. 3k+2
//   An entry travels as its first 96 bytes (framed) or 100 bytes in ten
//   records (byte protocol); texts in Mazovia when the conversion is on.
// Schedule memory (30 read, 31 write; bank 94, 95): schedule n (1..16) is
//   the 32 blocks (n-1) x 32 .. (n-1) x 32 + 31 of a 1024-byte image:
//   0..1 element count (high byte first); 2..1021 340 slots of minutes,
//   point code high, low (free slots FFh FFh FFh); 1022..1023 round time.
//   An image whose byte 0 is FFh is an empty slot.
// Condition pairs (30, 31, no bank): conditions f and f+1 (f odd) as their
//   two 48-byte records in the blocks from floor(3f / 2) - 1.
//
// Errors: exchange failures end an operation with false (or ok false) and
// no message; a reply of the wrong length or command is a failed exchange,
// so nothing half-read is stored. The callers report.

#include <QByteArray>
#include <QTime>
#include <array>
#include <functional>
#include <vector>

#include "devices/device_records.h"

namespace devices {

// Entries with a meaning for this layer.
constexpr int kSerialEntry = 51;
constexpr int kToleranceEntry = 62;
constexpr int kRandomSchedulesEntry = 64;
constexpr int kEntryCount = 80;
constexpr int kBlockSize = 32;
constexpr int kFramedEntryBytes = 96;

using Progress = std::function<void(int)>;

// The whole configuration (80 entries; those read before a failure when ok
// is false). Detects and opens the device port as needed.
TListaKonfiguracjiCzytnika ReadConfigurationList(bool& ok, const Progress& progress, bool bank);
// One write area: list items k = 0.. (entries 1 + k, or 61 + k with
// settingsArea). A null list shows IDS_26; an empty one gives false. The
// items' buffers hold the converted texts afterwards.
bool WriteConfigurationList(TListaKonfiguracjiCzytnika* list, const Progress& progress, bool settingsArea, bool bank);

// Framed only, the device port open. False, and text unchanged, when the
// read fails.
bool ReadConfigEntry(int entry, QByteArray& text);
// Settings-area item k (entry 61 + k); "\x" escapes removed first.
bool WriteConfigEntry(int k, const QByteArray& text);
// The 100-byte buffer WriteConfigEntry sends the first 96 bytes of.
std::array<quint8, TKonfiguracjaCzytnika::kSize> ConfigEntryBuffer(const QByteArray& text);

// Entry 62 holds the tolerance as one character whose code is the number
// (the device defines it so): read gives the decimal code of the first
// character ("0" for an empty entry), write puts the number back as one
// character. Entry 64 holds the random-schedule text as it stands. The
// reads leave text unchanged when they fail.
void ReadDeviceTolerance(QString& text);
bool WriteDeviceTolerance(const QString& text);
void ReadDeviceRandomSchedules(QByteArray& text);
bool WriteDeviceRandomSchedules(const QByteArray& text);

// One patrol schedule of a recorder or collector.
struct TDeviceSchedule {
  static constexpr int kMaxElements = 340;
  struct Element {
    quint8 minutes = 0;
    quint16 pointCode = 0;
    friend bool operator==(const Element&, const Element&) = default;
  };
  int number = 0;  // slot 1..16
  int roundTime = 0;
  std::vector<Element> elements;
};
constexpr int kScheduleSlots = 16;
constexpr int kScheduleImageSize = 1024;
using TScheduleImage = std::array<quint8, kScheduleImageSize>;

TScheduleImage EncodeScheduleImage(const TDeviceSchedule& schedule);
// False for an image of more than 340 elements (no schedule record holds it).
bool DecodeScheduleImage(const TScheduleImage& image, TDeviceSchedule& schedule, bool& empty);
// Numbers outside 1..16 are refused (0 would address a negative block).
bool WriteScheduleToDevice(const TDeviceSchedule& schedule, bool bank);
bool ReadScheduleFromDevice(TDeviceSchedule& schedule, int number, bool& empty, bool bank);

// An adapter condition: 48 bytes.
//   0 start day (1..31 day of month, 32..38 Sunday..Saturday); 1, 2 start
//   hour, minute; 3 end day; 4, 5 end hour, minute; 6 low nibble round
//   type, high nibble time type (1 single value, 2 list); 7..38 rounds
//   parameter (type 1: bytes 7, 8; type 2: up to 16 byte pairs); 39..40
//   times parameter (type 1: byte 39; type 2: 39, 40); 41..47 zero.
class TWarunek {
 public:
  static constexpr int kSize = 48;
  TWarunek() { Clear(); }
  void Clear() { bytes_.fill(0); }

  struct Values {
    int startDay = 0, endDay = 0;
    QTime startTime{0, 0}, endTime{0, 0};
    int roundType = 0, timeType = 0;
    QByteArray rounds, times;  // with control characters as "\x" escapes
  };
  void SetValues(const Values& v);
  Values GetValues() const;

  // This condition (number f, odd) and the next one to the device.
  bool WritePair(const TWarunek& second, int first) const;

  const std::array<quint8, kSize>& Bytes() const { return bytes_; }
  std::array<quint8, kSize>& Bytes() { return bytes_; }

 private:
  std::array<quint8, kSize> bytes_{};
};

bool ReadConditionPair(TWarunek& first, TWarunek& second, int firstNumber);
// The first schedule-memory block of the pair that starts with condition f;
// -1 for an f that starts no pair (not odd, or below 1).
int ConditionPairBlock(int firstNumber);

}  // namespace devices
