#pragma once
// The conditions file: the XML data packet of a group's conditions, one row
// per WARUNKI row with the table's columns under their own names, the
// rounds and times texts in their stored "\x" form.
//
// An import replaces the group's conditions: the file is read and every row
// checked first; only then, in one transaction under the staging lock, are
// the group's conditions parked under the staging group and the file's
// stored in their place. A file that is no conditions packet, is empty, or
// holds a row the program cannot store (a missing or out-of-range day,
// time or type, a text wider than its column) changes nothing.
//
// Errors: database failures are platform::db::DbError.

#include <QString>
#include <vector>

#include "platform/datapacket/datapacket.h"

namespace schedules {

// The fields of the packet, in the order the file carries them.
const std::vector<platform::datapacket::Field>& ConditionPacketFields();

// The group's conditions in the order of start day and start time.
platform::datapacket::Packet ConditionExportOfGroup(int group);

enum class ConditionImportResult {
  Done,
  Unreadable,       // not a packet of conditions (the file's structure)
  Refused,          // no rows, or a row that cannot be stored
  StagedElsewhere,  // another workstation is staging into the staging group
};

// Reads the packet's bytes (Unreadable when they are no packet with the
// condition columns) and imports the rows into the group.
ConditionImportResult ImportConditionPacket(const QByteArray& bytes, int group);

}  // namespace schedules
