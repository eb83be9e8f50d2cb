#pragma once
// The 80 configuration entries of a device: what each means, its area of
// KONFIGURACJA, and its form on the device and in the database. The
// configuration read, the writes and the editors all decide by this table.
//
// Storage: KON_WARTOSC holds the value as text with every character below
// 20h escaped ("\x0D"); bytes travel as cp1250 characters, which map all 256
// byte values losslessly, so a raw block comes back byte for byte.
//
// Forms on the device (one 100-byte buffer per entry, 96 bytes on the framed
// protocol):
//   text         the bytes up to the first zero byte
//   clock BCD    entry 61: one packed-BCD byte holding the value + 30; a
//                zero byte means 0
//   BCD          entry 62: one packed-BCD byte
//   raw          a fixed number of bytes, zero bytes included: 63 and 79
//                always (96); in adapter groups (mode 2) 66 (16) and 67..74
//                (96); text in groups of any other mode
// Entry 79 does not travel over the byte protocol.

#include <QByteArray>
#include <QString>
#include <array>

namespace data {

namespace config {
constexpr int kEntryCount = 80;
constexpr int kLastParameter = 50;
constexpr int kLastSystemEntry = 60;
constexpr int kFirstSetting = 61;

constexpr int kSerialEntry = 51;       // first four characters: the model id
constexpr int kFirmwareEntry = 53;
constexpr int kClockCorrectionEntry = 61;
constexpr int kToleranceEntry = 62;
constexpr int kNameBlockEntry = 63;    // name in 1..64, extra text in 65..96
constexpr int kRandomSchedulesEntry = 64;
constexpr int kInputsEntry = 66;       // adapters
constexpr int kFirstOutputEntry = 67;  // adapters, outputs 1..8
constexpr int kLastOutputEntry = 74;
constexpr int kAdvancedEntry = 79;
constexpr int kDeviceNumberEntry = 80;  // "#" number "#" CR

constexpr int kBlockBytes = 96;
constexpr int kInputsBytes = 16;
constexpr int kClockCorrectionOffset = 30;
}  // namespace config

enum class ConfigArea { Parameters, System, Settings };  // "K1", "SYS", "K2"

enum class EntryForm { Text, ClockBcd, Bcd, Raw };

struct ConfigEntryInfo {
  int number;
  const char* meaning;
  ConfigArea area;
  EntryForm form;           // in groups of any mode but the adapter one
  int rawBytes;             // bytes of a raw block (form Raw)
  int adapterRawBytes;      // > 0: raw block of that size in adapter groups
  bool byteProtocol;        // false: not transferred over the byte protocol
  const char* captionKey;   // the main window's caption when entries are listed
};

// Entries 1..80 in order.
const std::array<ConfigEntryInfo, config::kEntryCount>& ConfigEntries();
// Entry n (1..80); numbers outside are a programming error (asserted) and
// give entry 1.
const ConfigEntryInfo& ConfigEntry(int number);

QString AreaText(ConfigArea area);
QString AreaTextOfEntry(int number);
// The index within its write area (n - 1, or n - 61); -1 for system entries.
int AreaIndex(int number);

// The entry's form and raw size in a group of the given mode.
EntryForm FormInGroup(int number, int groupMode);
int RawBytesInGroup(int number, int groupMode);  // 0 unless raw

// The value to hand to SetConfigValue (not yet escaped) for an entry as the
// device sent it (its buffer, 96 or 100 bytes).
QString StoredValueFromDevice(int number, int groupMode, const QByteArray& buffer);
// The bytes a stored (escaped) value stands for: raw blocks and settings
// 63..80 turned back byte for byte ("\x"HH, any HH), parameters and system
// entries with their control-character escapes turned back; a BCD entry's
// decimal value as one BCD byte (61 with the offset). Raw blocks are cut or
// zero-filled to their size. The writer pads the buffer.
QByteArray DeviceBytesFromStored(int number, int groupMode, const QString& stored);

// The bytes of a buffer: all `length` of them when raw, else those before
// the first zero byte.
QByteArray BufferToText(const QByteArray& buffer, bool raw, int length);

}  // namespace data
