#pragma once
// Firmware files for tests: a header as the loader expects it and program
// blocks of a pattern that differs from block to block.

#include <QByteArray>

namespace testsupport {

// A file of `blocks` 32-byte blocks (the header's included) whose header
// names the device type, version, kind and the versions the device must
// hold; the header counts `blocks` blocks.
inline QByteArray FirmwareImage(const char* deviceName, int version, int blocks, int kind, int requiredBootware = 0,
                                int requiredMainware = 0) {
  QByteArray file(32 * blocks, '\0');
  const QByteArray name(deviceName);
  file.replace(0, name.size(), name);
  const auto word = [&file](int at, int value) {
    file[at] = static_cast<char>(value >> 8 & 0xFF);
    file[at + 1] = static_cast<char>(value & 0xFF);
  };
  word(16, version);
  word(18, blocks);
  file[24] = static_cast<char>(kind);
  word(26, requiredBootware);
  word(28, requiredMainware);
  for (int i = 32; i < file.size(); ++i) file[i] = static_cast<char>((i * 7 + i / 32) & 0xFF);
  return file;
}

}  // namespace testsupport
