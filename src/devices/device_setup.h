#pragma once
// The device setup after its dialog: the number checked against the groups,
// the configuration read, the model check, the setup sent, entry 80 stored
// and the settings written with it. The busy state lasts from the group
// look-up to the end, and is off while a question or warning is open.
//
// Entry 80 of the current group is stored only after the device accepted
// the setup, and before the settings write, which carries it.
//
// Errors: the failures are shown here (main window texts) and end the setup
// with false; database errors of the look-up pass up (DbError).

#include <QString>

namespace devices {

struct DeviceSetupChoice {
  int number = 1;
  bool initialise = false;
  bool anyPoints = false;
};

struct DeviceSetupResult {
  bool done = false;
  int readingMode = 0;  // the reading-mode byte sent
  bool byteProtocol = false;
};

// The group of the devices with that number in GRUPA_SZCZ; 0 when none.
int RegisteredGroupOfNumber(int number);
// G_TRYB of a group; -1 when there is no such group.
int GroupModeOrNone(int group);

DeviceSetupResult ConfigureDevice(const DeviceSetupChoice& choice);

}  // namespace devices
