#pragma once
// The bytes of firmware programming: the loader status (reply data of
// command 61), the header of a firmware file and the file's 32-byte blocks.
// All bytes of the loader and of firmware files are laid out here.
//
// Loader status (32 bytes):
//   0..15  device type name, zero-terminated
//   16..17 Bootware version in the device x 100, high byte first (0 = none)
//   18..19 Mainware version in the device x 100 (0 = none)
//   20     loader state (kLoaderState* below)
//   21..22 version of the loaded program x 100
//   23     kind of the loaded program: 0 Mainware, 85 ("U") Bootware
//   24..25 lowest Bootware version the device accepts
//   26..27 lowest Mainware version the device accepts
//   28     bit 0: battery too low
//   29..31 not used
//
// Firmware file: a header of 32 bytes, which is also the file's first block,
// then the program; the whole file travels in 32-byte blocks.
//   0..14  device type name the program is meant for, zero-terminated when
//          shorter ("*" ends the compared part, "?" stands for any
//          non-blank character)
//   16..17 version of the program x 100, high byte first
//   18..19 number of 32-byte blocks of the file, the header's included
//   24     kind: 0 Mainware, anything else Bootware (85, "U")
//   26..27 lowest Bootware version the device must hold
//   28..29 lowest Mainware version the device must hold
//
// Versions are whole hundredths: 102 is version 1.02.

#include <QByteArray>
#include <array>
#include <optional>

namespace devices {

constexpr int kFirmwareBlockSize = 32;
constexpr int kLoaderStatusSize = 32;
constexpr int kFirmwareHeaderSize = 32;
// A last block the file fills only in part is filled up with this byte
// (the value of erased flash memory).
constexpr quint8 kFirmwareFillByte = 0xFF;

// Sub-commands of command 61, sent as the address's low byte with no data.
namespace loader {
constexpr quint16 kStatus = 0;
constexpr quint16 kVerifyMainware = 202;
constexpr quint16 kVerifyBootware = 212;
constexpr quint16 kProgram = 200;
// Leaves the loader; also erases the loaded program.
constexpr quint16 kEnd = 255;
}  // namespace loader

// Kinds of program (status byte 23, header byte 24).
constexpr int kMainwareKind = 0;
constexpr int kBootwareKind = 85;

// Loader states: 0..2 a Mainware is loaded, 100..102 a Bootware is loaded;
// after programming 250 means the loaded program is broken and 255 that
// programming completed. Any other value is normal operation.
constexpr int kLoaderVerifiedMainware = 0;    // after a verification
constexpr int kLoaderVerifiedBootware = 100;
constexpr int kLoaderUnverified = 250;
constexpr int kLoaderProgrammed = 255;
bool MainwareLoaded(int state);
bool BootwareLoaded(int state);

struct TFirmwareStatus {
  QByteArray deviceName;
  int bootwareVersion = 0;
  int mainwareVersion = 0;
  int state = 0;
  int loadedVersion = 0;
  int loadedKind = 0;
  int lowestBootware = 0;
  int lowestMainware = 0;
  bool batteryLow = false;
};

struct TFirmwareHeader {
  QByteArray deviceName;
  int version = 0;
  int blockCount = 0;
  int kind = 0;
  int requiredBootware = 0;
  int requiredMainware = 0;
  bool IsMainware() const { return kind == kMainwareKind; }
};

using TFirmwareBlock = std::array<quint8, kFirmwareBlockSize>;

// The status from the reply data; none when fewer than 32 bytes came.
std::optional<TFirmwareStatus> DecodeLoaderStatus(const quint8* data, int length);
// The header from a file's first bytes; none when the file is shorter than
// the header.
std::optional<TFirmwareHeader> DecodeFirmwareHeader(const QByteArray& fileStart);

// Number of blocks the bytes fill, a part-filled last block counted.
int FirmwareBlocksIn(qint64 byteCount);
// Block k of the bytes read from a file (k * 32 onwards), the part beyond
// the bytes filled with kFirmwareFillByte.
TFirmwareBlock FirmwareBlock(const QByteArray& bytes, int k);

}  // namespace devices
