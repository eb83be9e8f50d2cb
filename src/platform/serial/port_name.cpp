/*
 * Maps stored port names to device files, and lists the ports that sysfs shows with a device
 * behind them.
 */
#include "platform/serial/port_name.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace platform::serial {

QString SerialDevicePath(const QString& portName) {
  if (portName.startsWith(QLatin1Char('/'))) return portName;
  const QString name = portName.trimmed().toUpper();
  int number = 1;
  if (name.startsWith(QLatin1String("COM"))) {
    bool ok = false;
    const int n = name.mid(3).toInt(&ok);
    // A missing, non-numeric or zero number keeps 1, so "COM0" and "COMX" both give /dev/ttyS0,
    // while " com3 " gives /dev/ttyS2.
    if (ok && n >= 1) number = n;
  }
  return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

QStringList PresentPortNames() {
  const QDir ttys(QStringLiteral("/sys/class/tty"));
  std::vector<std::pair<int, QString>> com;
  QStringList other;
  for (const QString& name : ttys.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot)) {
    // Virtual terminals and pseudo-terminals have no device behind them.
    if (!QFileInfo::exists(ttys.filePath(name + QStringLiteral("/device")))) continue;
    if (name.startsWith(QLatin1String("ttyS"))) {
      bool ok = false;
      const int n = name.mid(4).toInt(&ok);
      // ttyS numbering starts at 0 and COM numbering at 1, so ttyS2 becomes COM3; a non-numeric
      // suffix is skipped.
      if (ok) com.emplace_back(n, QStringLiteral("COM%1").arg(n + 1));
    } else if (name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"))) {
      other << QStringLiteral("/dev/") + name;
    }
  }
  // Pairs sort by number, so COM10 follows COM9 rather than COM1, as sorting the text would give.
  std::sort(com.begin(), com.end());
  // Device paths sort as text and are listed after all COM names.
  std::sort(other.begin(), other.end());
  QStringList names;
  for (const auto& [n, name] : com) names << name;
  return names + other;
}

}  // namespace platform::serial
