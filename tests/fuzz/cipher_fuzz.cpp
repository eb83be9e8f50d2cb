// The password cipher: any text deciphers without a fault, and whatever is
// enciphered deciphers back to itself.
#include <cstdlib>
#include <cstring>

#include "core/cipher.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  core::PasswordKey key;
  std::memcpy(&key.startKey, data, 2);
  std::memcpy(&key.multiplier, data + 2, 2);
  std::memcpy(&key.addend, data + 4, 2);
  const QString text = fuzz::Text(data + 6, size - 6);
  core::DecryptText(text, key);
  const QString cipher = core::EncryptText(text, key);
  core::DecryptText(cipher, key);
  const QByteArray bytes = fuzz::Bytes(data + 6, size - 6);
  const QByteArray enciphered = core::EncryptText(bytes, key.startKey, key.multiplier, key.addend);
  if (core::DecryptText(enciphered, key.startKey, key.multiplier, key.addend) != bytes) std::abort();
  return 0;
}
