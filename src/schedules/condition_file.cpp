#include "schedules/condition_file.h"

#include <QTime>

#include "platform/text/cp1250.h"
#include "schedules/conditions.h"
#include "schedules/patrol_schedules.h"

namespace schedules {

namespace {

using platform::datapacket::Field;
using platform::datapacket::FieldType;
using platform::datapacket::Packet;

// The columns an import needs; the key, the group and the maximum time may
// be missing.
const QStringList kImportedFields = {
    QStringLiteral("W_DZIENOD"),    QStringLiteral("W_GODZINAOD"), QStringLiteral("W_DZIENDO"),
    QStringLiteral("W_GODZINADO"),  QStringLiteral("W_TYPOBCHODU"), QStringLiteral("W_OBCHODY"),
    QStringLiteral("W_TYPCZASU"),   QStringLiteral("W_CZASY")};

bool IntValue(const QVariant& value, int& out) {
  if (value.isNull()) return false;
  bool ok = false;
  out = value.toInt(&ok);
  return ok;
}

bool TimeValue(const QVariant& value, QTime& out) {
  if (value.isNull()) return false;
  const QTime t = value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
  if (!t.isValid()) return false;
  out = QTime(t.hour(), t.minute());
  return true;
}

// The stored form of row r; false when it lacks a value or does not fit.
bool ConditionOfPacketRow(const Packet& packet, int r, StoredCondition& c) {
  ConditionValues& v = c.values;
  const auto value = [&](const char* name) { return packet.Value(r, QLatin1String(name)); };
  if (!IntValue(value("W_DZIENOD"), v.startDay) || !IntValue(value("W_DZIENDO"), v.endDay) ||
      !IntValue(value("W_TYPOBCHODU"), v.roundType) || !IntValue(value("W_TYPCZASU"), v.timeType) ||
      !TimeValue(value("W_GODZINAOD"), v.startTime) || !TimeValue(value("W_GODZINADO"), v.endTime))
    return false;
  v.rounds = platform::text::ToCp1250(value("W_OBCHODY").toString());
  v.times = platform::text::ToCp1250(value("W_CZASY").toString());
  const QVariant maximum = value("W_MAKSYMALNYCZAS");
  c.maximumTime = maximum.isValid() ? maximum : QVariant();
  return ConditionValuesValid(v);
}

}  // namespace

const std::vector<Field>& ConditionPacketFields() {
  static const std::vector<Field> kFields = {
      {QStringLiteral("WARUNKI_ID"), FieldType::Int4, 0, true},
      {QStringLiteral("W_DZIENOD"), FieldType::Int2},
      {QStringLiteral("W_DZIENDO"), FieldType::Int2},
      {QStringLiteral("W_GODZINAOD"), FieldType::Time},
      {QStringLiteral("W_GODZINADO"), FieldType::Time},
      {QStringLiteral("W_GRUPA"), FieldType::Int4},
      {QStringLiteral("W_TYPOBCHODU"), FieldType::Int2},
      {QStringLiteral("W_OBCHODY"), FieldType::String, kRoundsTextWidth},
      {QStringLiteral("W_TYPCZASU"), FieldType::Int2},
      {QStringLiteral("W_CZASY"), FieldType::String, kTimesTextWidth},
      {QStringLiteral("W_MAKSYMALNYCZAS"), FieldType::Int4},
  };
  return kFields;
}

Packet ConditionExportOfGroup(int group) {
  Packet packet;
  packet.fields = ConditionPacketFields();
  for (const StoredCondition& c : GroupConditions(group)) {
    const ConditionValues& v = c.values;
    packet.rows.push_back({c.id, v.startDay, v.endDay, v.startTime, v.endTime, group, v.roundType,
                           platform::text::FromCp1250(v.rounds), v.timeType,
                           platform::text::FromCp1250(v.times),
                           c.maximumTime.isNull() ? QVariant() : QVariant(c.maximumTime.toInt())});
  }
  return packet;
}

ConditionImportResult ImportConditionPacket(const QByteArray& bytes, int group) {
  Packet packet;
  if (!platform::datapacket::ReadPacketWithFields(bytes, kImportedFields, &packet))
    return ConditionImportResult::Unreadable;
  if (packet.rows.empty()) return ConditionImportResult::Refused;
  std::vector<StoredCondition> conditions;
  for (int r = 0; r < static_cast<int>(packet.rows.size()); ++r) {
    StoredCondition c;
    if (!ConditionOfPacketRow(packet, r, c)) return ConditionImportResult::Refused;
    conditions.push_back(std::move(c));
  }
  StagingLock lock;
  if (!lock.Acquired()) return ConditionImportResult::StagedElsewhere;
  ReplaceGroupConditions(group, conditions);
  return ConditionImportResult::Done;
}

}  // namespace schedules
