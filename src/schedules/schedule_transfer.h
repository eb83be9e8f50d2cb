#pragma once
// Patrol schedules 1 to 16, the random flags (entry 64) and the group
// tolerance (entry 62) to and from a recorder or collector over the framed
// protocol, through the schedule memory of devices/config_transfer.h.
//
// A group argument of 0 is the current group; bank addresses a collector's
// second memory bank (the memory of a chosen group). The routines show no
// message: they return what happened and the caller reports it.
//
// Writing: slot k gets schedule number k of the group; its elements in
// display order without start-of-round rows (a blanked slot: none), each
// as minutes from the previous element and point code; the round time is
// HN_CZASOBCHODOW. A schedule that does not fit the device (more than 340
// elements, minutes outside 0..255, point codes outside 0..65535) stops the
// write before anything is sent.
//
// Reading: all sixteen slots are read first; only then, in one transaction
// under the staging lock, do they replace the group's schedules 1 to 16,
// keeping the names, random flags, tolerances and ranges of the schedules
// they replace. A read that fails part-way changes nothing.

#include <functional>

namespace schedules {

enum class TransferResult {
  Done,
  WrongConnection,  // the device does not speak the framed protocol
  NoSchedules,      // the group has none (write)
  TooLarge,         // a schedule does not fit the device (write); see the slot given
  Failed,           // an exchange failed
  StagedElsewhere,  // another workstation is staging schedules (read)
};

// Called with the slot just done (1..16).
using SlotProgress = std::function<void(int slot)>;

// For a chosen group (bank) the device port is closed and the connection
// detected anew first. failedSlot: the slot of a TooLarge or Failed result.
TransferResult WriteSchedulesToDevice(int group, bool bank, const SlotProgress& progress,
                                      int* failedSlot = nullptr);
TransferResult ReadSchedulesFromDevice(int group, bool bank, const SlotProgress& progress,
                                       int* failedSlot = nullptr);

// Entry 64 from the group's random flags to the device; false when it fails.
bool WriteRandomFlagsToDevice(int group = 0);
// The device's entry 64 into the group's random flags; false (and nothing
// changed) when the read fails.
bool ReadRandomFlagsFromDevice(int group = 0);
// The group tolerance to the device; false when it fails.
bool WriteToleranceToDevice(int group = 0);
// The device's tolerance into entry 62 and its mirror; false (and nothing
// stored) when the read fails.
bool ReadToleranceFromDevice(int group = 0);

}  // namespace schedules
