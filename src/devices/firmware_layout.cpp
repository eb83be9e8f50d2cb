#include "devices/firmware_layout.h"

#include <algorithm>

namespace devices {

namespace {

int Word(const quint8* data, int at) { return data[at] << 8 | data[at + 1]; }

// The text of a fixed field up to its first zero byte.
QByteArray FieldText(const quint8* data, int size) {
  const quint8* end = std::find(data, data + size, 0);
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(end - data));
}

}  // namespace

bool MainwareLoaded(int state) { return state >= 0 && state <= 2; }
bool BootwareLoaded(int state) { return state >= 100 && state <= 102; }

std::optional<TFirmwareStatus> DecodeLoaderStatus(const quint8* data, int length) {
  if (length < kLoaderStatusSize) return std::nullopt;
  TFirmwareStatus s;
  s.deviceName = FieldText(data, 16);
  s.bootwareVersion = Word(data, 16);
  s.mainwareVersion = Word(data, 18);
  s.state = data[20];
  s.loadedVersion = Word(data, 21);
  s.loadedKind = data[23];
  s.lowestBootware = Word(data, 24);
  s.lowestMainware = Word(data, 26);
  s.batteryLow = (data[28] & 1) != 0;
  return s;
}

std::optional<TFirmwareHeader> DecodeFirmwareHeader(const QByteArray& fileStart) {
  if (fileStart.size() < kFirmwareHeaderSize) return std::nullopt;
  const auto* data = reinterpret_cast<const quint8*>(fileStart.constData());
  TFirmwareHeader h;
  h.deviceName = FieldText(data, 15);
  h.version = Word(data, 16);
  h.blockCount = Word(data, 18);
  h.kind = data[24];
  h.requiredBootware = Word(data, 26);
  h.requiredMainware = Word(data, 28);
  return h;
}

int FirmwareBlocksIn(qint64 byteCount) {
  return static_cast<int>((std::max<qint64>(byteCount, 0) + kFirmwareBlockSize - 1) / kFirmwareBlockSize);
}

TFirmwareBlock FirmwareBlock(const QByteArray& bytes, int k) {
  TFirmwareBlock block;
  block.fill(kFirmwareFillByte);
  const qint64 from = static_cast<qint64>(k) * kFirmwareBlockSize;
  for (int i = 0; i < kFirmwareBlockSize && from + i < bytes.size(); ++i)
    block[static_cast<size_t>(i)] = static_cast<quint8>(bytes[static_cast<int>(from + i)]);
  return block;
}

}  // namespace devices
