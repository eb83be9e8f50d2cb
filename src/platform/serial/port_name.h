#pragma once
// Port names as the settings store them ("COM1", "COM3", ...) and the device
// files of this system.

#include <QString>
#include <QStringList>

namespace platform::serial {

// The port of a setup that names none.
inline constexpr const char* kDefaultPortName = "COM1";

// A name that starts with "/" is a device path and used as given (so a
// pseudo-terminal works); "COMn" (any letter case, blanks around ignored,
// n >= 1) is /dev/ttyS(n-1); any other name means COM1, /dev/ttyS0.
QString SerialDevicePath(const QString& portName);

// The serial ports of this computer, as the settings name them: "COMn" for
// /dev/ttyS(n-1), the device path for any other (USB adapters, ACM modems).
// A port is present when the kernel lists a device behind it
// (/sys/class/tty/<name>/device); sorted, COM ports first.
QStringList PresentPortNames();

}  // namespace platform::serial
