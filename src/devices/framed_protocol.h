#pragma once
// The framed protocol's exchange: one request frame, one reply frame, with
// retries and the device-number fallback.
//
// Errors: exchanges return status (true or false) and never throw; the
// routines that run a device operation report their failures themselves,
// through the shared message boxes.

#include "devices/cport3.h"
#include "devices/frame.h"
#include "devices/protocol_settings.h"

namespace devices {

// The protocol unit's port object, for the whole run.
TCport3& FramedPort();

// One exchange on the unit's port: true when an accepted reply came, the
// frame then holding it. Shows nothing; the caller reports a failure.
bool ExchangeFrame(TDeviceFrame& frame);
// The same on a given port with given settings.
bool ExchangeFrame(TCport3& port, ProtocolSettings& settings, TDeviceFrame& frame);

}  // namespace devices
