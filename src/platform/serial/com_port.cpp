#include "platform/serial/com_port.h"

#include "platform/serial/port_name.h"

namespace platform::serial {

void ComPort::Open() {
  if (line_.IsOpen()) return;
  const QString path = SerialDevicePath(port_);
  if (!line_.Open(path)) throw SerialError(line_.ErrorText());
  if (!line_.Configure(settings_)) {
    const QString why = line_.ErrorText();
    line_.Close();
    throw SerialError(QStringLiteral("%1: %2").arg(path, why));
  }
  if (afterOpen_) afterOpen_(*this);
}

void ComPort::Close() { line_.Close(); }

}  // namespace platform::serial
