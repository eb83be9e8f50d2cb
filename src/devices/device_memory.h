#pragma once
// The device's memory on both protocols: point slots, event slots, the
// clock, the status (battery and temperature), the reading mode and the
// setup. Each routine detects the connection type when it is still
// undetermined (with the clock check) and opens the device port; the
// framed protocol (type 3) uses the commands of frame.h, any other type the
// byte protocol's conversations (byte_protocol.h).
//
// Errors: results and the messages named below (plain boxes, texts of the
// main window's table). The read routines always return their list, with
// what was read before a failure; the caller decides what to keep. Port
// errors (platform::serial::SerialError) pass up.

#include <QtGlobal>

#include "devices/config_transfer.h"
#include "devices/device_records.h"
#include "devices/record_layout.h"

namespace devices {

// The device's point slots 1.. PointCapacity (framed; 235 at most on the
// byte protocol); FPointCapacity := 235 on the byte protocol, else
// PointCapacity. progress(n) after slot n (framed: once more past the last).
// bank: the collector's second bank (commands + 64).
TListaPunktowCzytnika ReadPointList(bool& ok, const Progress& progress, bool bank);
// Items 0.. min(count, PointCapacity) - 1 into slots 1..; an item whose code
// is not 14 characters is skipped after IDS_27 + number + IDS_38. A null
// list shows IDS_26; an empty one gives false.
bool WritePointList(const TListaPunktowCzytnika* list, const Progress& progress, bool bank);

// The event read. allEvents: command 17 (every event), else 16 (new ones).
//   thorough (framed): every slot 0 .. EventCapacity - 1, progress2(j + 1)
//     after slot j; position := the slot of the last event.
//   fast (framed): from slot `position` (the caller wraps it into the ring)
//     on, wrapping at EventCapacity, until ten empty slots (reply 255)
//     follow an event, or the ring comes back to the last event found (to
//     the start slot while none was found), or EventCapacity exchanges were
//     made (a full ring whose every slot is an event); slots answered 254
//     neither end nor count towards the empty run. progress2(next slot).
//     position := the slot of the last event found (unchanged without one).
//   byte protocol: the device sends its records up to an end record;
//     position and progress2 are not used.
// progress(count of events) after each event. ok false on a failed
// exchange (the list holds the events before it).
TListaZdarzenCzytnika ReadEventList(bool& ok, bool allEvents, const Progress& progress, bool thorough,
                                    int& position, const Progress& progress2);

// The device clock; ok false when it could not be read.
void ReadDeviceClock(bool& ok, TDeviceClock& clock);
bool SetDeviceClock(const TDeviceClock& clock);

// The device's reading mode (0, 1, 2), -1 when not read or not framed.
int ReadReadingMode();

// Status byte 0 (battery: voltage x 10 on recorders, a code on seals) and
// status byte 1 taken as signed (temperature in degrees Celsius), framed
// only; 0 when the exchange failed, which *ok then tells apart from a
// reading of 0.
int ReadBatteryLevel(bool* ok = nullptr);
int ReadDeviceTemperature(bool* ok = nullptr);

// What the device setup sends.
struct TDeviceSetup {
  quint8 numberByte = 0;   // the number as one byte (byte protocol)
  quint8 year = 0;         // byte protocol only
  bool initialise = false;
  int readingMode = 0;     // 0 programmed points, 2 any points
  int number = 0;          // framed protocol
};
// False on any connection type but 2 and 3.
bool SendDeviceSetup(const TDeviceSetup& setup);

// Framed layouts of the setup request (16 data bytes) and of the byte
// protocol's setup record.
std::array<quint8, 16> EncodeFramedSetup(const TDeviceSetup& setup);
TRecordBody EncodeByteSetup(const TDeviceSetup& setup);

}  // namespace devices
