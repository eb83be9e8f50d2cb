/*
 * Opens the line at the device path of the port name, throwing SerialError on failure, then runs
 * the after-open handler.
 */
#include "platform/serial/com_port.h"

#include "platform/serial/port_name.h"

namespace platform::serial {

void ComPort::Open() {
  if (line_.IsOpen()) return;
  if (!line_.OpenTerminal(SerialDevicePath(port_), settings_)) throw SerialError(line_.ErrorText());
  if (afterOpen_) afterOpen_(*this);
}

void ComPort::Close() { line_.Close(); }

}  // namespace platform::serial
