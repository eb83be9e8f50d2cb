#pragma once
// The device port: which protocol answers on the line (the probe), the
// connection-type detection with its clock check, and opening and closing
// the device port with the port object that protocol needs (the byte
// protocol's ComPort, handed over by the main window, or the framed
// protocol's TCport3). The state lives in Device() (device_state.h).
//
// Errors: a port that cannot be opened raises platform::serial::SerialError
// to the caller; everything else is reported by status. Detection shows only
// the clock warnings; the callers report a device that does not answer.

#include <QDateTime>
#include <optional>

#include "devices/frame.h"
#include "devices/record_layout.h"

namespace devices {

// Probes the line: the byte protocol's clock read first, then the framed
// clock read and configuration entry 51 (whose first four characters become
// ModelId). connectionType := 2, 3 or -1; clock is set when one was read.
// After a framed or failed probe ComPort is open and TCport3 closed; after a
// byte-protocol probe ComPort is closed.
void ProbeDevice(int& connectionType, TDeviceClock& clock);

// Resets the progress display, clears the device-number fallback and
// probes; with checkClock, warns when the device clock differs from the
// computer's by more than the clock-difference setting (when above 0).
int DetectConnectionType(bool checkClock);

// The warning for a device clock read at `now`, or none when the clocks
// agree within settingMinutes (settingMinutes 0: no check at all).
std::optional<QString> ClockWarningText(const TDeviceClock& device, const QDateTime& now, int settingMinutes);

// Detects the connection type (with the clock check) when it is -1; true
// when it is then the byte or the framed protocol.
bool DetectWhenUndetermined();

// Opens the device port unless it is open, detecting the connection first
// when its type is -1. Throws platform::serial::SerialError.
void OpenDeviceSession();
// Closes the device port's object; always true. ConnectionType stays.
bool CloseDeviceSession();

// The device number of the frames (0 to 3): the settings' edNrUrzadz, kept
// in the session; 0 without a session.
int DeviceNumber();

// The protocol settings of the session (device number, retry count,
// Mazovia conversion) copied into the protocol unit's settings.
void ApplySessionProtocolSettings();
// One framed exchange on the unit's port with the session's settings.
bool DeviceExchange(TDeviceFrame& frame);

}  // namespace devices
