#pragma once
// Point descriptions to and from devices: the device's point slots become
// descriptions of the staging group -999, which then replace those of a
// group; a group's descriptions become the slot list written to a device.
//
// Every database step of a transfer runs in a transaction of its own and is
// rolled back whole when it fails, so a failure never leaves a group with
// part of its descriptions.
//
// Errors: database errors pass up as platform::db::DbError.

#include "devices/device_records.h"

namespace devices {

// Empties the staging group -999; committed.
void DeleteTempDescriptions();

// The source group's descriptions replace the target's (versions 1 and
// 999; with onlySourceCodes only the codes the source holds), in one
// transaction.
void MoveDescriptions(int sourceGroup, int targetGroup, bool onlySourceCodes);

// Stores the slots read from a device as descriptions of group -999 (both
// versions 999 and 1), committed together. framed: the slots carry flags
// and schedules; otherwise (byte protocol) the flags come from the stored
// descriptions of lookupGroup. Slots 1 to 20 are skipped; empty slots
// (number 65535, or no BCD number on the byte protocol) are stored as code 0.
// Returns the number of slots stored.
int StageDevicePoints(const TListaPunktowCzytnika& points, int lookupGroup, bool framed);

// The slot list that writes sourceGroup's working descriptions (with the
// system texts of groupType) to a device of capacity slots: one slot per
// number 1..capacity, erased where the group has no description.
TListaPunktowCzytnika BuildDevicePointList(int sourceGroup, int groupType, int capacity, bool framed);

}  // namespace devices
