#include "schedules/hourly_schedules.h"

#include <array>

#include "data/current_group.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "platform/datapacket/packet_dataset.h"
#include "platform/dataset/dataset.h"
#include "schedules/hourly_days.h"

namespace schedules {

namespace {

using platform::datapacket::Field;
using platform::datapacket::FieldType;
using platform::dataset::Dataset;

// The entry grid's columns that sort, with the stored column each sorts by.
struct SortColumn {
  const char* field;
  const char* column;
};
constexpr std::array<SortColumn, 6> kHourlySortColumns{{
    {"HGP_NUMERPUNKTU", "HGP_NUMERPUNKTU"},
    {"HGP_AKTYWNY_CALC", "HGP_AKTYWNY"},
    {"HGP_DZIEN_CALC", "HGP_DZIEN"},
    {"HGP_CZAS", "HGP_CZAS"},
    {"HGP_TOLERANCJA", "HGP_TOLERANCJA"},
    {"HGP_OSOBA_CALC", "HGP_OSOBA"},
}};

const QString kExportSql = QStringLiteral(
    "select * from harmon_godzin hg left join harmon_godzin_pkty hp on hg.harmon_godzin_id = "
    "hp.hgp_harmonogramid ");

QVariantList EntryValues(const HourlyEntry& e) {
  return {e.scheduleId, e.active, e.point, e.day,
          e.time.isValid() ? QVariant(e.time) : QVariant(), e.tolerance, e.person};
}

platform::datapacket::Packet ExportOf(const QString& condition, int value) {
  auto query = data::OpenQuery(kExportSql + condition, {value});
  return platform::datapacket::PacketFromDataset(*query, HourlyPacketFields());
}

int KeyOf(const QVariant& key) { return key.isValid() ? key.toInt() : 0; }

// Copies the entry of the file's current row into the schedule; false when
// the row has an entry that could not be stored.
bool CopyEntryOfRow(Dataset& file, Dataset& entries, int scheduleId) {
  if (file.FieldByName(QStringLiteral("HARMON_GODZIN_PKTY_ID")).AsInteger() <= 0) return true;
  return data::CopyImportedRecord(file, entries, QStringLiteral("HARMON_GODZIN_PKTY_ID"),
                                  scheduleId)
      .isValid();
}

}  // namespace

QString StoredPointName(int group, int point) {
  return data::SelectValue(QStringLiteral("SELECT I_NAZWAKARTY FROM INFO WHERE I_WERSJA=1 AND "
                                          "I_GRUPA= :P0 AND I_KODKARTY = :P1"),
                           {group, point});
}

std::vector<PersonChoice> GroupPersons(int group) {
  Dataset& persons = dm->tbRAPORTPERSONAL;
  persons.Close();
  // The group is a number of the program's own.
  persons.SetSql(QStringLiteral("select * from info where i_wersja=999 and i_grupa=%1 and "
                                "i_personal ='T'")
                     .arg(group));
  persons.Open();
  std::vector<PersonChoice> choices;
  for (int r = 0; r < persons.RecordCount(); ++r)
    choices.push_back({persons.Value(r, persons.FieldIndex(QStringLiteral("I_NAZWAKARTY"))).toString(),
                       persons.Value(r, persons.FieldIndex(QStringLiteral("I_KODKARTY"))).toInt()});
  return choices;
}

int ProposedHourlyScheduleNumber(int group) {
  const QString highest = data::SelectValue(
      QStringLiteral("SELECT MAX(HG_NUMER) FROM HARMON_GODZIN WHERE HG_GRUPA = :P0"), {group});
  return highest.toInt() + 1;
}

bool PointInOtherHourlySchedule(int group, int scheduleId, int point) {
  return data::RecordExists(
      QStringLiteral("SELECT FIRST 1 HGP.HARMON_GODZIN_PKTY_ID FROM HARMON_GODZIN_PKTY HGP "
                     "WHERE HGP.HGP_NUMERPUNKTU = :P0 AND HGP.HGP_HARMONOGRAMID IN "
                     "(SELECT HG.HARMON_GODZIN_ID FROM HARMON_GODZIN HG WHERE HG.HG_GRUPA = :P1 "
                     "AND HG.HARMON_GODZIN_ID <> :P2)"),
      {point, group, scheduleId});
}

void DeleteHourlyScheduleEntries(int scheduleId) {
  data::ExecSql(QStringLiteral("DELETE FROM HARMON_GODZIN_PKTY WHERE HGP_HARMONOGRAMID = :P0"),
                {scheduleId});
}

QString HourlySortColumn(const QString& sortField) {
  for (const SortColumn& c : kHourlySortColumns)
    if (sortField.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
      return QLatin1String(c.column);
  return QLatin1String(kDefaultHourlySortField);
}

QString HourlyEntriesSql(const QString& sortField) {
  return QStringLiteral(
             "SELECT * FROM HARMON_GODZIN_PKTY WHERE HGP_HARMONOGRAMID = :HARMON_GODZIN_ID "
             "ORDER BY ") +
         HourlySortColumn(sortField) + QStringLiteral(", HARMON_GODZIN_PKTY_ID");
}

HourlyEntry HourlyEntryAt(const Dataset& entries, int row) {
  const auto value = [&](const char* name) {
    return entries.Value(row, entries.FieldIndex(QLatin1String(name)));
  };
  HourlyEntry e;
  e.id = value("HARMON_GODZIN_PKTY_ID").toInt();
  e.scheduleId = value("HGP_HARMONOGRAMID").toInt();
  e.active = value("HGP_AKTYWNY").toInt();
  e.point = value("HGP_NUMERPUNKTU").toInt();
  e.day = value("HGP_DZIEN").toInt();
  e.time = value("HGP_CZAS").toTime();
  e.tolerance = value("HGP_TOLERANCJA").toInt();
  e.person = value("HGP_OSOBA").toInt();
  return e;
}

HourlyEntry ChangedHourlyEntry(HourlyEntry entry, const EntryChange& change) {
  switch (change.kind) {
    case EntryChangeKind::Point: entry.point = change.value; break;
    case EntryChangeKind::Time:
      entry.time = change.minutes == 0 ? change.newTime : ShiftedTime(entry.time, change.minutes);
      break;
    case EntryChangeKind::Day: entry.day = change.value; break;
    case EntryChangeKind::Active: entry.active = change.value; break;
    case EntryChangeKind::Tolerance: entry.tolerance = change.value; break;
    case EntryChangeKind::Person: entry.person = change.value; break;
  }
  return entry;
}

void CopyHourlyEntries(const std::vector<HourlyEntry>& entries, const EntryChange& change) {
  for (const HourlyEntry& entry : entries)
    data::ExecSql(QStringLiteral(
                      "INSERT INTO HARMON_GODZIN_PKTY(HGP_HARMONOGRAMID, HGP_AKTYWNY, "
                      "HGP_NUMERPUNKTU, HGP_DZIEN, HGP_CZAS, HGP_TOLERANCJA, HGP_OSOBA)VALUES "
                      "(:HGP_HARMONOGRAMID, :HGP_AKTYWNY, :HGP_NUMERPUNKTU, :HGP_DZIEN, "
                      ":HGP_CZAS, :HGP_TOLERANCJA, :HGP_OSOBA)"),
                  EntryValues(ChangedHourlyEntry(entry, change)));
}

void ChangeHourlyEntries(const std::vector<HourlyEntry>& entries, const EntryChange& change) {
  for (const HourlyEntry& entry : entries) {
    const HourlyEntry e = ChangedHourlyEntry(entry, change);
    QVariantList values = EntryValues(e);
    values.removeFirst();  // the schedule stays
    values.append(e.id);
    data::ExecSql(QStringLiteral(
                      "UPDATE HARMON_GODZIN_PKTY SET HGP_AKTYWNY = :HGP_AKTYWNY, "
                      "HGP_NUMERPUNKTU = :HGP_NUMERPUNKTU, HGP_DZIEN = :HGP_DZIEN, HGP_CZAS = "
                      ":HGP_CZAS, HGP_TOLERANCJA = :HGP_TOLERANCJA, HGP_OSOBA = :HGP_OSOBA WHERE "
                      "HARMON_GODZIN_PKTY_ID = :HARMON_GODZIN_PKTY_ID"),
                  values);
  }
}

const std::vector<Field>& HourlyPacketFields() {
  static const std::vector<Field> kFields = {
      {QStringLiteral("HARMON_GODZIN_ID"), FieldType::Int4, 0, true},
      {QStringLiteral("HG_NUMER"), FieldType::Int4},
      {QStringLiteral("HG_GRUPA"), FieldType::Int4},
      {QStringLiteral("HG_NAZWA"), FieldType::String, 100},
      {QStringLiteral("HARMON_GODZIN_PKTY_ID"), FieldType::Int4},
      {QStringLiteral("HGP_HARMONOGRAMID"), FieldType::Int4},
      {QStringLiteral("HGP_AKTYWNY"), FieldType::Int2},
      {QStringLiteral("HGP_NUMERPUNKTU"), FieldType::Int4},
      {QStringLiteral("HGP_DZIEN"), FieldType::Int4},
      {QStringLiteral("HGP_CZAS"), FieldType::Time},
      {QStringLiteral("HGP_TOLERANCJA"), FieldType::Int4},
      {QStringLiteral("HGP_OSOBA"), FieldType::Int4},
  };
  return kFields;
}

QStringList HourlyPacketFieldNames() {
  QStringList names;
  for (const Field& f : HourlyPacketFields()) names.append(f.name);
  return names;
}

platform::datapacket::Packet HourlyExportOfGroup(int group) {
  return ExportOf(QStringLiteral("where hg.hg_grupa = :P0"), group);
}

platform::datapacket::Packet HourlyExportOfSchedule(int scheduleId) {
  return ExportOf(QStringLiteral("where hg.HARMON_GODZIN_ID = :P0"), scheduleId);
}

bool IsSingleHourlySchedule(const platform::datapacket::Packet& packet) {
  if (packet.rows.empty()) return false;
  const QVariant first = packet.Value(0, QStringLiteral("HARMON_GODZIN_ID"));
  for (int r = 1; r < static_cast<int>(packet.rows.size()); ++r)
    if (packet.Value(r, QStringLiteral("HARMON_GODZIN_ID")) != first) return false;
  return true;
}

void MoveHourlyGroupSchedules(int fromGroup, int toGroup) {
  data::ExecSql(QStringLiteral("DELETE FROM HARMON_GODZIN WHERE HG_GRUPA = :P0"), {toGroup});
  data::ExecSql(QStringLiteral("UPDATE HARMON_GODZIN SET HG_GRUPA = :P0 WHERE HG_GRUPA = :P1"),
                {toGroup, fromGroup});
}

bool ImportOneHourlySchedule(Dataset& file, int number, Dataset& headers, Dataset& entries) {
  file.First();
  if (file.Eof()) return false;
  const int group = data::GetCurrentGroup();
  const int replaced =
      data::SelectValue(QStringLiteral("SELECT FIRST 1 HARMON_GODZIN_ID FROM HARMON_GODZIN WHERE "
                                       "HG_GRUPA = :P0 AND HG_NUMER = :P1 ORDER BY HARMON_GODZIN_ID"),
                        {group, number > 0 ? number : file.FieldByName("HG_NUMER").AsInteger()},
                        &dm->trDORNIK)
          .toInt();
  if (replaced != 0)
    data::ExecSql(QStringLiteral("DELETE FROM HARMON_GODZIN WHERE HARMON_GODZIN_ID = :P0"),
                  {replaced}, &dm->trDORNIK, false);
  const int schedule =
      KeyOf(data::CopyImportedRecord(file, headers, QStringLiteral("HARMON_GODZIN_ID"), number));
  if (schedule == 0) return false;
  for (file.First(); !file.Eof(); file.Next())
    if (!CopyEntryOfRow(file, entries, schedule)) return false;
  return true;
}

bool ImportAllHourlySchedules(Dataset& file, Dataset& headers, Dataset& entries) {
  int schedule = 0;
  QVariant previous;
  for (file.First(); !file.Eof(); file.Next()) {
    const QVariant id = file.FieldByName(QStringLiteral("HARMON_GODZIN_ID")).Value();
    if (schedule == 0 || id != previous) {
      schedule =
          KeyOf(data::CopyImportedRecord(file, headers, QStringLiteral("HARMON_GODZIN_ID"), 0));
      if (schedule == 0) return false;
      previous = id;
    }
    if (!CopyEntryOfRow(file, entries, schedule)) return false;
  }
  return true;
}

}  // namespace schedules
