#include "devices/cport3.h"

#include <algorithm>
#include <array>

#include "devices/device_model_file.h"
#include "platform/serial/com_port.h"
#include "platform/serial/port_name.h"

namespace devices {

using platform::serial::SerialLine;

void TCport3::Open() {
  openError_.clear();
  const QString name = comPort_ ? comPort_->Port() : QString::fromLatin1(platform::serial::kDefaultPortName);
  baudRate_ = modelFilePath_.isEmpty() ? 57600 : DeviceModelFile(modelFilePath_).BaudRate();
  line_.Close();
  platform::serial::LineSettings settings;
  settings.baudRate = baudRate_;
  if (!line_.OpenTerminal(platform::serial::SerialDevicePath(name), settings)) {
    openError_ = line_.ErrorText();
    return;
  }
  line_.SetDtr(true);
  line_.SetRts(true);
  sent_.clear();
}

void TCport3::Close() { line_.Close(); }

void TCport3::WriteByte(quint8 b) {
  Refresh();
  const char c = static_cast<char>(b);
  line_.Write(&c, 1);
  sent_ += c;
  lastWrite_ = SerialLine::Clock::now();
}

void TCport3::PurgeInput() {
  line_.PurgeInput();
  sent_.clear();
}

void TCport3::BeginExchange() {
  if (!quietBeforeExchange_) return;
  WaitForQuietLine();
  quietBeforeExchange_ = false;
  quietBeforeRequest_ = false;
}

void TCport3::BeginRequest() {
  if (quietBeforeRequest_) WaitForQuietLine();
  quietBeforeRequest_ = false;
  PurgeInput();
}

void TCport3::NoteUnanswered() {
  quietBeforeRequest_ = true;
  quietBeforeExchange_ = true;
}

void TCport3::WaitForQuietLine() {
  const auto delay = std::chrono::milliseconds(std::max(0, answerDelayMs_));
  // A line that never falls quiet (noise, a device talking on its own) is
  // given ten answer delays; the purge before the request drops the rest.
  const auto giveUpAt = SerialLine::Clock::now() + 10 * delay;
  std::array<char, 100> dropped;
  while (line_.IsOpen()) {
    const int got = line_.ReadAvailable(dropped.data(), static_cast<int>(dropped.size()));
    if (got < 0) return;  // the line has failed: nothing more will come
    const auto now = SerialLine::Clock::now();
    // Bytes already queued count as just received: when they came is unknown.
    if (got > 0) lastReceived_ = now;
    const auto quietAt = lastReceived_ + delay;
    if (now >= quietAt || now >= giveUpAt) return;
    if (got == 0) line_.WaitReadable(std::min(quietAt, giveUpAt));
  }
}

QByteArray TCport3::Echo() const {
  const qsizetype start = sent_.indexOf(static_cast<char>(kFrameStart));
  return start < 0 ? QByteArray() : sent_.mid(start);
}

void TCport3::ReadReply(quint8 requestLength) {
  buffer_.fill(0);
  bytesRead_ = 0;
  const QByteArray echo = Echo();
  // The request's address, for telling when a whole reply is in.
  const quint8 addressHigh = echo.size() > 2 ? static_cast<quint8>(echo[2]) : 0;
  const quint8 addressLow = echo.size() > 3 ? static_cast<quint8>(echo[3]) : 0;
  const auto deadline = lastWrite_ + std::chrono::milliseconds(std::max(0, answerDelayMs_));
  constexpr int kCapacity = 100;

  int count = 0;
  for (;;) {
    const int got = line_.ReadAvailable(buffer_.data() + count, kCapacity - count);
    if (got < 0) break;  // the line has failed: nothing more will come
    if (got > 0) lastReceived_ = SerialLine::Clock::now();
    count += got;
    if (count > 0) {
      const int r = FindReplyStart(buffer_, requestLength, echo).start;
      if (r >= 0 && IsAcceptableReply(buffer_.data() + r, count - r, addressHigh, addressLow)) break;
    }
    if (count >= kCapacity || !line_.IsOpen() || SerialLine::Clock::now() >= deadline) break;
    line_.WaitReadable(deadline);
  }
  bytesRead_ = static_cast<quint32>(count);
  sent_.clear();
  Refresh();

  const ReplySearch found = FindReplyStart(buffer_, requestLength, echo);
  if (found.start < 0) {
    // Nothing behind the echo: no reply, whatever lies ahead of it.
    if (found.echoSeen) buffer_.fill(0);
    return;
  }
  const int r = found.start;
  std::copy(buffer_.begin() + r, buffer_.end(), buffer_.begin());
  std::fill(buffer_.end() - r, buffer_.end(), quint8{0});
}

bool TCport3::CheckReply(TDeviceFrame& frame) const {
  TDeviceFrame reply;
  if (!ParseReply(buffer_, reply)) return false;
  if (reply.addressHigh != frame.addressHigh || reply.addressLow != frame.addressLow) return false;
  if (reply.checksum != ReplyChecksum(reply)) return false;
  frame.start = reply.start;
  frame.length = reply.length;
  frame.addressHigh = reply.addressHigh;
  frame.addressLow = reply.addressLow;
  frame.command = reply.command;
  std::copy_n(reply.data.begin(), reply.length, frame.data.begin());
  frame.checksum = reply.checksum;
  return true;
}

}  // namespace devices
