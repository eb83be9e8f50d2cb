#pragma once
// The serial-port component of the main window, which the byte protocol
// talks through and whose port name the framed protocol borrows: a port
// name, the line settings and read time-outs as properties, opened and
// closed as a whole. Opening a port that cannot be opened throws SerialError
// (the callers report it); reads and writes on a closed port transfer nothing.

#include <QString>
#include <functional>
#include <stdexcept>

#include "platform/serial/port_name.h"
#include "platform/serial/serial_line.h"

namespace platform::serial {

class SerialError : public std::runtime_error {
 public:
  explicit SerialError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& Text() const { return text_; }

 private:
  QString text_;
};

class ComPort {
 public:
  ComPort() = default;
  ComPort(const ComPort&) = delete;
  ComPort& operator=(const ComPort&) = delete;

  // Port name as stored in the settings ("COM1", or a device path).
  const QString& Port() const { return port_; }
  void SetPort(const QString& name) { port_ = name; }
  const LineSettings& Settings() const { return settings_; }
  void SetSettings(const LineSettings& settings) { settings_ = settings; }
  const ReadTimeouts& Timeouts() const { return timeouts_; }
  void SetTimeouts(const ReadTimeouts& timeouts) { timeouts_ = timeouts; }

  // Called after every successful open (the main window raises DTR and RTS).
  void SetAfterOpen(std::function<void(ComPort&)> handler) { afterOpen_ = std::move(handler); }

  // Opens the device file of Port() (SerialDevicePath) with the settings;
  // nothing when already open. Throws SerialError.
  void Open();
  void Close();
  bool Connected() const { return line_.IsOpen(); }

  int Write(const void* data, int n) { return line_.Write(data, n); }
  // Reads up to n bytes under Timeouts().
  int Read(void* buffer, int n) { return line_.Read(buffer, n, timeouts_); }
  void SetDtr(bool on) { line_.SetDtr(on); }
  void SetRts(bool on) { line_.SetRts(on); }
  void PurgeInput() { line_.PurgeInput(); }

  SerialLine& Line() { return line_; }

 private:
  QString port_ = QString::fromLatin1(kDefaultPortName);
  LineSettings settings_;
  ReadTimeouts timeouts_;
  std::function<void(ComPort&)> afterOpen_;
  SerialLine line_;
};

}  // namespace platform::serial
