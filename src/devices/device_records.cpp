#include "devices/device_records.h"

#include <algorithm>

namespace devices {

QByteArray TKonfiguracjaCzytnika::Text() const {
  const auto end = std::find(buffer.begin(), buffer.end(), quint8{0});
  return QByteArray(reinterpret_cast<const char*>(buffer.data()), end - buffer.begin());
}

void TKonfiguracjaCzytnika::SetText(const QByteArray& text) {
  buffer.fill(0);
  const int n = std::min<int>(static_cast<int>(text.size()), kSize - 1);
  std::copy_n(reinterpret_cast<const quint8*>(text.constData()), n, buffer.begin());
}

QByteArray TKonfiguracjaCzytnika::Bytes(int count) const {
  return QByteArray(reinterpret_cast<const char*>(buffer.data()), std::clamp(count, 0, kSize));
}

}  // namespace devices
