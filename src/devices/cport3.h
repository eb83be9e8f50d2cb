#pragma once
// The framed protocol's port object: opens the line with the framed
// protocol's settings, writes single bytes, collects the device's reply,
// finds it behind the echo of the request and checks its address and
// checksum.
//
// The answer delay is the time the device is given to answer: the reply is
// taken as soon as a whole reply with the request's address and a right
// checksum has come, and never later than the delay after the last byte of
// the request. What has not come by then is missed and the exchange's retry
// covers it.
//
// A missed reply may still be on its way, and a reply is accepted by its
// address alone: a late reply to one request at address 0 (clock, status,
// reading mode, setup) would pass for the answer to the next. So after an
// attempt without a valid reply the next request, and the first request of
// the next exchange, wait until the line has been quiet for the answer delay.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>

#include "devices/frame.h"
#include "platform/serial/serial_line.h"

namespace platform::serial {
class ComPort;
}

namespace devices {

class TCport3 {
 public:
  TCport3() = default;
  TCport3(const TCport3&) = delete;
  TCport3& operator=(const TCport3&) = delete;

  // The serial-port component whose port name is used (its Port property at
  // each Open). Without one the port is "COM1".
  void SetComPort(const platform::serial::ComPort* port) { comPort_ = port; }
  // The device-model file, read at each Open for the line speed.
  void SetModelFilePath(const QString& path) { modelFilePath_ = path; }
  // Answer delay in milliseconds (the framed probe sets it from the model file).
  void SetAnswerDelay(int ms) { answerDelayMs_ = ms; }
  int AnswerDelay() const { return answerDelayMs_; }
  // Called before every byte written and after every reply read, so that
  // the main window stays painted during long transfers.
  void SetRefresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }

  // Opens the port and sets the line: speed `predkosc` of the model file
  // (default 57600), 8 data bits, no parity, one stop bit, no flow control;
  // then raises DTR and RTS. A port that cannot be opened or set (a file
  // that is not a terminal among them) is left closed and not reported:
  // writes and reads then do nothing and every exchange fails.
  void Open();
  void Close();
  bool IsOpen() const { return line_.IsOpen(); }
  int BaudRate() const { return baudRate_; }
  // Why the last Open failed (empty when it did not).
  const QString& OpenError() const { return openError_; }

  void WriteByte(quint8 b);
  // Drops what was received and not read (late bytes of an earlier attempt)
  // and starts a new request.
  void PurgeInput();
  // Before an exchange: waits for a quiet line when an attempt of the
  // previous exchange got no valid reply.
  void BeginExchange();
  // Before each request: waits for a quiet line when the last attempt got no
  // valid reply, then drops what is queued (PurgeInput).
  void BeginRequest();
  // An attempt got no valid reply: its answer may still come.
  void NoteUnanswered();
  // Reads the reply to the request just written (data length L) and moves
  // it to the front of the buffer (see FindReplyStart).
  void ReadReply(quint8 requestLength);
  // True when the buffer holds a reply with the frame's address and a right
  // checksum; the frame then holds the reply (start, length, address,
  // command, data, checksum). Otherwise the frame is unchanged.
  bool CheckReply(TDeviceFrame& frame) const;
  static quint8 ReplyChecksum(const TDeviceFrame& frame) { return devices::ReplyChecksum(frame); }

  const ReplyBuffer& Buffer() const { return buffer_; }
  quint32 BytesRead() const { return bytesRead_; }

 private:
  // Waits until no byte has come for the answer delay, counted from the last
  // byte received (a line silent that long costs no wait), dropping what
  // comes meanwhile.
  void WaitForQuietLine();
  void Refresh() const {
    if (refresh_) refresh_();
  }
  QByteArray Echo() const;

  const platform::serial::ComPort* comPort_ = nullptr;
  QString modelFilePath_;
  int answerDelayMs_ = 30;
  int baudRate_ = 57600;
  QString openError_;
  std::function<void()> refresh_;
  platform::serial::SerialLine line_;
  ReplyBuffer buffer_{};
  quint32 bytesRead_ = 0;
  QByteArray sent_;  // the request written since the last reply was read
  platform::serial::SerialLine::Clock::time_point lastWrite_{};
  platform::serial::SerialLine::Clock::time_point lastReceived_{};
  bool quietBeforeRequest_ = false;
  bool quietBeforeExchange_ = false;
};

}  // namespace devices
