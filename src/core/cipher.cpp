/*
 * Implements the running-key cipher on raw bytes and, for QString callers, on the text's cp1250
 * bytes. Encryption and decryption share NextKey and feed it the same byte, the enciphered one, so
 * both sides advance the key identically and decryption needs nothing but the cipher text and the
 * key.
 */
#include "core/cipher.h"

#include "platform/text/cp1250.h"

namespace core {
namespace {

std::uint16_t NextKey(std::uint16_t key, unsigned char cipherByte, std::uint16_t multiplier,
                      std::uint16_t addend) {
  // The arithmetic runs in int and unsigned, and the cast keeps only the low 16 bits, which is the
  // mod 65536 step of the key rule.
  return static_cast<std::uint16_t>((cipherByte + key) * unsigned(multiplier) + addend);
}

}  // namespace

QByteArray EncryptText(const QByteArray& plain, std::uint16_t startKey, std::uint16_t multiplier,
                       std::uint16_t addend) {
  QByteArray out(plain.size(), Qt::Uninitialized);
  std::uint16_t k = startKey;
  for (qsizetype i = 0; i < plain.size(); ++i) {
    // The key then advances with c, the enciphered byte, not the plain one, which lets DecryptText
    // follow the same key sequence from its input alone.
    const auto c = static_cast<unsigned char>(static_cast<unsigned char>(plain[i]) ^ (k >> 8));
    out[i] = static_cast<char>(c);
    k = NextKey(k, c, multiplier, addend);
  }
  return out;
}

QByteArray DecryptText(const QByteArray& cipher, std::uint16_t startKey,
                       std::uint16_t multiplier, std::uint16_t addend) {
  QByteArray out(cipher.size(), Qt::Uninitialized);
  std::uint16_t k = startKey;
  for (qsizetype i = 0; i < cipher.size(); ++i) {
    const auto c = static_cast<unsigned char>(cipher[i]);
    out[i] = static_cast<char>(c ^ (k >> 8));
    k = NextKey(k, c, multiplier, addend);
  }
  return out;
}

QString EncryptText(const QString& plain, const PasswordKey& key) {
  return platform::text::FromCp1250(EncryptText(platform::text::ToCp1250(plain), key.startKey,
                                                key.multiplier, key.addend));
}

QString DecryptText(const QString& cipher, const PasswordKey& key) {
  return platform::text::FromCp1250(DecryptText(platform::text::ToCp1250(cipher), key.startKey,
                                                key.multiplier, key.addend));
}

}  // namespace core
