#pragma once
// The password cipher: a reversible byte-stream cipher with a running key,
// used for every password the program stores (the database password in the
// settings file, the users' passwords, the mail password). The form must not
// change, or stored passwords become unreadable.
//
// The key is three 16-bit numbers (start key, multiplier, addend), the same
// for every caller; its values are an installation setting (install.ini, see
// install_settings.h), not constants of the code.
//
// Each byte is XOR-ed with the high byte of the running key, which then
// advances with the enciphered byte: k := (c + k) * multiplier + addend
// (mod 65536). The output has the length of the input and may hold any byte,
// 0 and control characters included. Texts longer than 255 bytes, which the
// program's callers never pass, are enciphered the same way.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace core {

struct PasswordKey {
  std::uint16_t startKey = 0;
  std::uint16_t multiplier = 0;
  std::uint16_t addend = 0;
};

QByteArray EncryptText(const QByteArray& plain, std::uint16_t startKey, std::uint16_t multiplier,
                       std::uint16_t addend);
QByteArray DecryptText(const QByteArray& cipher, std::uint16_t startKey,
                       std::uint16_t multiplier, std::uint16_t addend);

// The same on texts held as QString: the text's cp1250 bytes are enciphered,
// and the enciphered bytes come back one character per byte (cp1250 decodes
// every byte losslessly), ready for the settings file or the database.
QString EncryptText(const QString& plain, const PasswordKey& key);
QString DecryptText(const QString& cipher, const PasswordKey& key);

}  // namespace core
