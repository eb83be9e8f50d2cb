#include "devices/cport3.h"

#include <algorithm>

#include "devices/device_model_file.h"
#include "platform/serial/com_port.h"
#include "platform/serial/port_name.h"

namespace devices {

using platform::serial::SerialLine;

void TCport3::Open() {
  openError_.clear();
  const QString name = comPort_ ? comPort_->Port() : QStringLiteral("COM1");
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
