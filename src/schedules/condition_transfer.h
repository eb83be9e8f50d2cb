#pragma once
// Adapter conditions to and from a VXA adapter over the framed protocol, as
// the condition pairs of devices/config_transfer.h.
//
// Writing: the group's conditions in the order of start day and start time,
// the first 340 of them, two by two as pairs 1/2, 3/4, ...; a condition
// without a partner goes with a cleared one, and every remaining pair up to
// 339/340 is written cleared, so that the adapter keeps nothing of an older
// list. A pair that cannot be written stops the writing (the pairs before
// it stay in the adapter).
//
// Reading: all 170 pairs are read first, the empty conditions (start day 0)
// left out; only then, in one transaction under the staging lock, are the
// group's conditions parked under the staging group and the read ones
// stored in their place. A read that fails part-way, or meets a condition
// the program cannot store (a day, time or type out of range, or a rounds
// text wider than W_OBCHODY once escaped), changes nothing.
//
// The routines show no message: they return what happened, and the caller
// reports it. A port that cannot be opened raises platform::serial::
// SerialError; database failures are platform::db::DbError.

#include <functional>

namespace schedules {

enum class ConditionTransferResult {
  Done,
  WrongConnection,  // no device answers on the framed or the byte protocol
  NotAdapter,       // the device is no VXA adapter
  Failed,           // an exchange failed
  BadCondition,     // the device holds a condition that cannot be stored (read)
  StagedElsewhere,  // another workstation is staging into the staging group (read)
};

// Called with the number of conditions done (write: up to 340, rising by
// two per pair; read: 2, 4, ... 340).
using ConditionProgress = std::function<void(int done)>;

// Closes the device port, detects the connection (with the clock check) and
// opens the port before the transfer.
ConditionTransferResult WriteConditionsToDevice(int group, const ConditionProgress& progress);
ConditionTransferResult ReadConditionsFromDevice(int group, const ConditionProgress& progress);

}  // namespace schedules
