#include "platform/serial/port_name.h"

namespace platform::serial {

QString SerialDevicePath(const QString& portName) {
  if (portName.startsWith(QLatin1Char('/'))) return portName;
  const QString name = portName.trimmed().toUpper();
  int number = 1;
  if (name.startsWith(QLatin1String("COM"))) {
    bool ok = false;
    const int n = name.mid(3).toInt(&ok);
    if (ok && n >= 1) number = n;
  }
  return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

}  // namespace platform::serial
