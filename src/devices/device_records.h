#pragma once
// The records the protocol routines carry between the device memory and the
// main window's transfers: point slots, events and configuration entries,
// and their lists. A list holds its records; whoever receives a list from a
// protocol routine owns it.

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

namespace devices {

// One point slot of a device.
struct TOpisPunktuCzytnika {
  QString code;        // tag serial, 14 upper-case hex digits; "FFFFFFFFFFFFFF" for a free slot
  quint8 flags = 0;
  int number = 0;
  QString name;        // 20 characters
  int schedule = 0;    // framed protocol only; 0 on the byte protocol
};

// One event read from a device.
struct TOpisZdarzeniaCzytnika {
  quint8 status = 0;
  quint8 kind = 0;     // 0 on the byte protocol
  int device = 0;
  QString code;        // decimal point or event code, or the 14 hex digits of a tag serial
  int day = 0, month = 0, year = 0;  // year within the century
  int hour = 0, minute = 0;
  int century = 20;
  QString parameter;   // empty when the record carries none
};

// One configuration entry: a zero-terminated text in a 100-byte buffer, in
// cp1250 (96 bytes travel on the framed protocol, 100 on the byte protocol).
struct TKonfiguracjaCzytnika {
  static constexpr int kSize = 100;
  std::array<quint8, kSize> buffer{};

  // The bytes up to the first zero byte.
  QByteArray Text() const;
  // The text (cut to 99 bytes), a zero byte, zeros after it.
  void SetText(const QByteArray& text);
  QByteArray Bytes(int count = kSize) const;
};

using TListaPunktowCzytnika = std::vector<TOpisPunktuCzytnika>;
using TListaZdarzenCzytnika = std::vector<TOpisZdarzeniaCzytnika>;
using TListaKonfiguracjiCzytnika = std::vector<TKonfiguracjaCzytnika>;

}  // namespace devices
