#include "devices/framed_protocol.h"

#include <QCoreApplication>

namespace devices {

ProtocolSettings& Protocol() {
  static ProtocolSettings settings;
  return settings;
}

TCport3& FramedPort() {
  static TCport3 port;
  return port;
}

bool ExchangeFrame(TDeviceFrame& frame) { return ExchangeFrame(FramedPort(), Protocol(), frame); }

namespace {

bool AttemptSeries(TCport3& port, int attempts, int deviceNumber, TDeviceFrame& frame) {
  frame.checksum = FrameChecksum(frame, deviceNumber);
  const QByteArray request = RequestBytes(frame, deviceNumber);
  for (int attempt = 0; attempt < attempts; ++attempt) {
    // Bytes of an earlier attempt (a reply that came after its delay) must
    // not be read as the answer to this one.
    port.BeginRequest();
    for (char b : request) port.WriteByte(static_cast<quint8>(b));
    port.ReadReply(frame.length);
    if (port.CheckReply(frame)) return true;
    port.NoteUnanswered();
  }
  return false;
}

}  // namespace

bool ExchangeFrame(TCport3& port, ProtocolSettings& settings, TDeviceFrame& frame) {
  // A length the frame cannot carry would send bytes from beyond the data.
  if (frame.length > kMaxFrameData) return false;
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  port.BeginExchange();
  const int number = settings.DeviceNumber & 3;
  const int first = settings.DeviceNumberFallback ? 0 : number;
  if (AttemptSeries(port, settings.RetryCount, first, frame)) return true;
  if (number == 0) return false;
  // The device may answer only to number 0: a second series with it, and
  // number 0 from now on until the next detection.
  settings.DeviceNumberFallback = true;
  return AttemptSeries(port, settings.RetryCount, 0, frame);
}

}  // namespace devices
