#pragma once
// Data packets to and from datasets: the rows of a query in a packet of
// given fields, and a packet as an in-memory table that the import copies
// from field by field.

#include <memory>
#include <vector>

#include "platform/datapacket/datapacket.h"

namespace platform::dataset {
class Dataset;
}

namespace platform::datapacket {

// Every row of the open dataset as a row of a packet with these fields, in
// their order; a field the dataset lacks is null. The current row stays.
Packet PacketFromDataset(const dataset::Dataset& source, const std::vector<Field>& fields);

// An open in-memory table with the packet's fields and rows (strings keep
// their width), positioned on the first row.
std::unique_ptr<dataset::Dataset> TableFromPacket(const Packet& packet, const QString& name);

}  // namespace platform::datapacket
