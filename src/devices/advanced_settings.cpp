#include "devices/advanced_settings.h"

#include "data/kinds.h"
#include "platform/text/cp1250.h"
#include "platform/text/text_helpers.h"

namespace devices {

namespace {

constexpr int kPointsNotReadByte = 255;

bool Bit(quint8 byte, int bit) { return (byte >> bit) & 1; }
quint8 BitIf(bool on, int bit) { return on ? static_cast<quint8>(1u << bit) : 0; }

int PointsItem(quint8 byte) {
  if (byte == kPointsNotReadByte) return kPointsNotRead;
  return byte <= kPointsEither ? byte : 0;
}
quint8 PointsByte(int item) {
  return item == kPointsNotRead ? kPointsNotReadByte : static_cast<quint8>(item);
}

}  // namespace

bool IsSealMode(int groupMode) { return groupMode == data::kModeSeal; }

TAdvancedBlock AdvancedBlockOfText(const QString& text) {
  // Escapes are ASCII; other characters stand for their cp1250 bytes.
  const QByteArray bytes = platform::text::UnescapeAllChars(platform::text::ToCp1250(text));
  TAdvancedBlock block{};
  for (int i = 0; i < kAdvancedSettingsSize && i < bytes.size(); ++i) block[i] = static_cast<quint8>(bytes[i]);
  return block;
}

QString AdvancedBlockText(const TAdvancedBlock& block) {
  QString text;
  text.reserve(4 * kAdvancedSettingsSize);
  for (quint8 b : block) text += QStringLiteral("\\x") + platform::text::ByteToHex(b);
  return text;
}

quint8 SealBlockingByte(bool blocking, bool limit, int hours, int minutes) {
  if (!blocking) return 0;
  if (!limit) return 255;
  return static_cast<quint8>(hours * 6 + minutes / 10);
}

void DecodeSealBlocking(quint8 value, AdvancedSettings& s) {
  s.blocking = value == 255 || (value >= 1 && value <= 149);
  s.blockingLimit = value >= 1 && value <= 149;
  s.limitHours = s.blockingLimit ? value / 6 : 0;
  s.limitMinutes = s.blockingLimit ? value % 6 * 10 : 0;
}

AdvancedSettings DecodeAdvancedSettings(const TAdvancedBlock& b, int groupMode, bool emptyText) {
  AdvancedSettings s;
  if (IsSealMode(groupMode)) {
    s.authTimeSignal = !Bit(b[1], 0);
    s.alarmSignal = !Bit(b[1], 1);
    s.pointSignal = !Bit(b[1], 2);
    s.systemSignal = !Bit(b[1], 3);
    s.operatingMode = b[7] <= 2 ? b[7] : 0;
    s.clockAlways = Bit(b[8], 0);
    s.eventsAfterAuthorisation = Bit(b[8], 1);
    for (int i = 0; i < 4; ++i) s.readAsPc[i] = Bit(b[9], i);
    s.alarmSeconds = b[10];
    s.authorisationSeconds = b[11];
    DecodeSealBlocking(b[12], s);
    return s;
  }
  if (emptyText)
    s.deviceNumber = groupMode == data::kModeAdapter ? 2 : groupMode == data::kModeCollector ? 3 : 0;
  else
    s.deviceNumber = b[0] <= 3 ? b[0] : 0;
  s.buzzerPoints = !Bit(b[1], 0);
  s.buzzerHours = !Bit(b[1], 1);
  s.buzzerSystem = true;  // always signalled; its box cannot be cleared
  s.vibratorPoints = !Bit(b[2], 0);
  s.vibratorHours = !Bit(b[2], 1);
  s.vibratorSystem = !Bit(b[2], 2);
  s.idleMinutes = b[3] * 10;
  s.batterySaving = b[4] != 0;
  s.savingSeconds = b[4];
  s.contactPoints = PointsItem(b[5]);
  s.proximityPoints = PointsItem(b[6]);
  return s;
}

TAdvancedBlock EncodeAdvancedSettings(const AdvancedSettings& s, int groupMode) {
  TAdvancedBlock b{};
  if (IsSealMode(groupMode)) {
    b[1] = BitIf(!s.authTimeSignal, 0) | BitIf(!s.alarmSignal, 1) | BitIf(!s.pointSignal, 2) |
           BitIf(!s.systemSignal, 3);
    b[7] = static_cast<quint8>(s.operatingMode);
    b[8] = BitIf(s.clockAlways, 0) | BitIf(s.eventsAfterAuthorisation, 1);
    b[9] = BitIf(true, 4);
    for (int i = 0; i < 4; ++i) b[9] |= BitIf(s.readAsPc[i], i);
    b[10] = static_cast<quint8>(s.alarmSeconds);
    b[11] = static_cast<quint8>(s.authorisationSeconds);
    b[12] = SealBlockingByte(s.blocking, s.blockingLimit, s.limitHours, s.limitMinutes);
    return b;
  }
  b[0] = static_cast<quint8>(s.deviceNumber);
  b[1] = BitIf(!s.buzzerPoints, 0) | BitIf(!s.buzzerHours, 1) | BitIf(!s.buzzerSystem, 2);
  b[2] = BitIf(!s.vibratorPoints, 0) | BitIf(!s.vibratorHours, 1) | BitIf(!s.vibratorSystem, 2);
  b[3] = static_cast<quint8>(s.idleMinutes / 10);
  b[4] = s.batterySaving ? static_cast<quint8>(s.savingSeconds) : 0;
  b[5] = PointsByte(s.contactPoints);
  b[6] = PointsByte(s.proximityPoints);
  return b;
}

}  // namespace devices
