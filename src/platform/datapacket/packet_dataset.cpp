#include "platform/datapacket/packet_dataset.h"

#include "platform/dataset/dataset.h"

namespace platform::datapacket {

namespace {

dataset::FieldType DatasetType(FieldType type) {
  switch (type) {
    case FieldType::Int1:
    case FieldType::Int2:
    case FieldType::Int4:
    case FieldType::UInt1:
    case FieldType::UInt2: return dataset::FieldType::Integer;
    case FieldType::Int8:
    case FieldType::UInt4: return dataset::FieldType::LargeInt;
    case FieldType::Float8:
    case FieldType::Fixed: return dataset::FieldType::Float;
    case FieldType::String:
    case FieldType::WideString: return dataset::FieldType::Text;
    case FieldType::Boolean: return dataset::FieldType::Boolean;
    case FieldType::Date: return dataset::FieldType::Date;
    case FieldType::Time: return dataset::FieldType::Time;
    case FieldType::DateTime: return dataset::FieldType::DateTime;
  }
  return dataset::FieldType::Text;
}

int TextWidth(const Field& field) {
  return field.type == FieldType::WideString ? field.width / 2 : field.width;
}

}  // namespace

Packet PacketFromDataset(const dataset::Dataset& source, const std::vector<Field>& fields) {
  Packet packet;
  packet.fields = fields;
  std::vector<int> columns;
  for (const Field& f : fields) columns.push_back(source.FieldIndex(f.name));
  for (int r = 0; r < source.RecordCount(); ++r) {
    Row row;
    for (const int column : columns) row.append(column >= 0 ? source.Value(r, column) : QVariant());
    packet.rows.push_back(row);
  }
  return packet;
}

std::unique_ptr<dataset::Dataset> TableFromPacket(const Packet& packet, const QString& name) {
  auto table = std::make_unique<dataset::Dataset>(name);
  for (const Field& f : packet.fields) table->AddField(f.name, DatasetType(f.type), TextWidth(f));
  table->Open();
  for (const Row& row : packet.rows) {
    table->Append();
    for (int i = 0; i < static_cast<int>(packet.fields.size()); ++i)
      table->FieldAt(i).SetValue(row.value(i));
    table->Post();
  }
  table->First();
  return table;
}

}  // namespace platform::datapacket
