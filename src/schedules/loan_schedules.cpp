#include "schedules/loan_schedules.h"

#include "data/current_group.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "platform/datapacket/packet_dataset.h"
#include "schedules/hourly_days.h"

namespace schedules {

namespace {

using platform::datapacket::Field;
using platform::datapacket::FieldType;
using platform::dataset::Dataset;

platform::db::Transaction* Shared() { return &dm->trDORNIK; }

void Exec(const QString& sql, const QVariantList& values, bool commit = false) {
  data::ExecSql(sql, values, Shared(), commit);
}

QVariant TimeValue(const QTime& time) { return time.isValid() ? QVariant(time) : QVariant(); }

int KeyOf(const QVariant& key) { return key.isValid() ? key.toInt() : 0; }

bool CopyTimeOfRow(Dataset& file, LoanImportTargets& targets, int scheduleId) {
  if (file.FieldByName(QStringLiteral("HARMON_WYPOZ_PKTY_ID")).AsInteger() <= 0) return true;
  return data::CopyImportedRecord(file, targets.tbPozycja, QStringLiteral("HARMON_WYPOZ_PKTY_ID"),
                                  scheduleId)
      .isValid();
}

}  // namespace

int LoanScheduleOfPoint(int group, int point) {
  return data::SelectValue(QStringLiteral("SELECT FIRST 1 HARMON_WYPOZ_ID FROM HARMON_WYPOZ WHERE "
                                          "HW_PUNKTWYP = :P0  AND HW_GRUPA = :P1 ORDER BY "
                                          "HARMON_WYPOZ_ID"),
                           {point, group}, Shared())
      .toInt();
}

int EnsureLoanSchedule(int group, int point) {
  const int existing = LoanScheduleOfPoint(group, point);
  if (existing != 0) return existing;
  return data::SelectValue(QStringLiteral("INSERT INTO HARMON_WYPOZ(HW_PUNKTWYP, HW_GRUPA, HW_TYP,  "
                                          "HW_COILE) VALUES (:HW_PUNKTWYP, :HW_GRUPA, :HW_TYP, "
                                          ":HW_COILE) RETURNING HARMON_WYPOZ_ID"),
                           {point, group, kLoanEveryInterval, 0}, Shared(), QStringLiteral("0"))
      .toInt();
}

void StoreLoanScheduleType(int scheduleId, int type, int interval) {
  Exec(QStringLiteral("UPDATE HARMON_WYPOZ SET HW_TYP = :HW_TYP, HW_COILE =  :HW_COILE WHERE "
                      "HARMON_WYPOZ_ID = :HARMON_WYPOZ_ID"),
       {type, interval, scheduleId});
}

int LoanScheduleInterval(int scheduleId) {
  return data::SelectValue(
             QStringLiteral("SELECT HW_COILE FROM HARMON_WYPOZ WHERE HARMON_WYPOZ_ID = :P0"),
             {scheduleId}, Shared())
      .toInt();
}

void AddLoanTime(int scheduleId, int day, const QTime& time) {
  Exec(QStringLiteral("INSERT INTO HARMON_WYPOZ_PKTY ( HWP_HARMONOGRAMID, HWP_DZIEN, HWP_CZAS) "
                      "VALUES (:HWP_HARMONOGRAMID, :HWP_DZIEN, :HWP_CZAS)"),
       {scheduleId, day, TimeValue(time)});
}

void UpdateLoanTime(int timeId, int day, const QTime& time) {
  Exec(QStringLiteral("UPDATE HARMON_WYPOZ_PKTY SET HWP_DZIEN = :HWP_DZIEN, HWP_CZAS = :HWP_CZAS "
                      "WHERE HARMON_WYPOZ_PKTY_ID = :HARMON_WYPOZ_PKTY_ID"),
       {day, TimeValue(time), timeId});
}

void DeleteLoanTime(int timeId) {
  Exec(QStringLiteral("DELETE FROM  HARMON_WYPOZ_PKTY WHERE HARMON_WYPOZ_PKTY_ID = :P0"), {timeId});
}

bool IsGroupLoanPoint(int group, int point) {
  return !data::SelectValue(QStringLiteral("SELECT I_KODKARTY FROM INFO WHERE I_WERSJA = 999 and "
                                           "I_GRUPA = :I_GRUPA and I_KODKARTY = :P0 and "
                                           "I_WYPOZYCZENIOWY = 'T'"),
                            {group, point}, Shared())
              .isEmpty();
}

void CopyLoanTimes(const std::vector<LoanTime>& times, int targetSchedule,
                   const EntryChange& change) {
  for (const LoanTime& t : times) {
    int day = t.day;
    QTime time = t.time;
    if (change.kind == EntryChangeKind::Day) day = change.value;
    if (change.kind == EntryChangeKind::Time)
      time = change.minutes == 0 ? change.newTime : ShiftedTime(t.time, change.minutes);
    AddLoanTime(targetSchedule != 0 ? targetSchedule : t.scheduleId, day, time);
  }
}

QString LoanTimesSql(const QString& sortField) {
  const QString order = sortField.compare(QLatin1String("HWP_CZAS"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("HWP_CZAS")
                            : QStringLiteral("HWP_DZIEN, HWP_CZAS");
  return QStringLiteral(
             "SELECT * FROM HARMON_WYPOZ HW LEFT JOIN HARMON_WYPOZ_PKTY HWP ON HW.HARMON_WYPOZ_ID "
             "= HWP.HWP_HARMONOGRAMID WHERE (HW.HW_PUNKTWYP = :I_KODKARTY) AND (HW.HW_GRUPA = "
             ":I_GRUPA) AND (HW.HARMON_WYPOZ_ID IN (SELECT MIN (HWW.HARMON_WYPOZ_ID) FROM "
             "HARMON_WYPOZ HWW WHERE (HWW.HW_PUNKTWYP = :I_KODKARTY) AND (HWW.HW_GRUPA = "
             ":I_GRUPA)))  ORDER BY ") +
         order;
}

int LoanTolerance(int group) {
  return data::SelectValue(QStringLiteral("SELECT T_WARTOSC FROM TOLERANCJA WHERE T_GRUPAID = "
                                          ":T_GRUPAID"),
                           {group}, Shared(), QStringLiteral("0"))
      .toInt();
}

void StoreLoanTolerance(int group, int minutes) {
  const QString count = data::SelectValue(
      QStringLiteral("SELECT COUNT(*) FROM TOLERANCJA WHERE T_GRUPAID = :T_GRUPAID"), {group},
      Shared());
  if (count == QLatin1String("0"))
    Exec(QStringLiteral("INSERT INTO TOLERANCJA(T_WARTOSC, T_GRUPAID) VALUES (:T_WARTOSC, "
                        ":T_GRUPAID)"),
         {minutes, group});
  else
    Exec(QStringLiteral("UPDATE TOLERANCJA SET T_WARTOSC = :T_WARTOSC WHERE T_GRUPAID = "
                        ":T_GRUPAID"),
         {minutes, group});
}

const std::vector<Field>& LoanPacketFields() {
  static const std::vector<Field> kFields = {
      {QStringLiteral("HARMON_WYPOZ_ID"), FieldType::Int4, 0, true},
      {QStringLiteral("HW_PUNKTWYP"), FieldType::Int4},
      {QStringLiteral("HW_GRUPA"), FieldType::Int4},
      {QStringLiteral("HW_TYP"), FieldType::Int2},
      {QStringLiteral("HW_COILE"), FieldType::Int4},
      {QStringLiteral("HARMON_WYPOZ_PKTY_ID"), FieldType::Int4},
      {QStringLiteral("HWP_HARMONOGRAMID"), FieldType::Int4},
      {QStringLiteral("HWP_DZIEN"), FieldType::Int2},
      {QStringLiteral("HWP_CZAS"), FieldType::Time},
      {QStringLiteral("HWP_DZIEN_CALC"), FieldType::String, 20, false, true},
  };
  return kFields;
}

QStringList LoanImportFieldNames() {
  QStringList names;
  for (const Field& f : LoanPacketFields())
    if (!f.readOnly) names.append(f.name);
  return names;
}

platform::datapacket::Packet LoanExport(int group, int point,
                                        const std::function<QString(int, bool)>& dayText) {
  QString sql = QStringLiteral(
      "select * from harmon_wypoz hw left join harmon_wypoz_pkty hwp on hw.harmon_wypoz_id = "
      "hwp.hwp_harmonogramid where  (hw.hw_grupa = :GRUPA) ");
  if (point > 0) sql += QStringLiteral(" and HW_PUNKTWYP = :PUNKT ");
  sql += QStringLiteral(
      "and hw.harmon_wypoz_id in (select min(hw2.harmon_wypoz_id) from harmon_wypoz hw2 where "
      "(hw2.hw_grupa = :GRUPA)  and (hw2.hw_punktwyp = hw.hw_punktwyp)) order by HARMON_WYPOZ_ID");
  Dataset query(QStringLiteral("tbExport"));
  query.SetDatabase(&dm->dbDORNIK);
  query.SetTransaction(Shared());
  query.SetSql(sql);
  query.SetParam(QStringLiteral("GRUPA"), group);
  if (point > 0) query.SetParam(QStringLiteral("PUNKT"), point);
  query.Open();
  platform::datapacket::Packet packet =
      platform::datapacket::PacketFromDataset(query, LoanPacketFields());
  const int day = packet.FieldIndex(QStringLiteral("HWP_DZIEN"));
  const int time = packet.FieldIndex(QStringLiteral("HWP_CZAS"));
  const int text = packet.FieldIndex(QStringLiteral("HWP_DZIEN_CALC"));
  for (auto& row : packet.rows) row[text] = dayText(row[day].toInt(), !row[time].isNull());
  return packet;
}

bool IsSingleLoanPoint(const platform::datapacket::Packet& packet) {
  if (packet.rows.empty()) return false;
  const QVariant first = packet.Value(0, QStringLiteral("HW_PUNKTWYP"));
  for (int r = 1; r < static_cast<int>(packet.rows.size()); ++r)
    if (packet.Value(r, QStringLiteral("HW_PUNKTWYP")) != first) return false;
  return true;
}

void MoveLoanGroupSchedules(int fromGroup, int toGroup) {
  Exec(QStringLiteral("DELETE FROM HARMON_WYPOZ WHERE HW_GRUPA = :P0"), {toGroup}, true);
  Exec(QStringLiteral("UPDATE HARMON_WYPOZ SET HW_GRUPA = :P0 WHERE (HW_GRUPA = :P1)"),
       {toGroup, fromGroup}, true);
}

LoanImportTargets::LoanImportTargets() {
  using platform::dataset::GeneratorMode;
  using platform::dataset::UpdateSql;
  headers_ = UpdateSql::ForTable(QStringLiteral("HARMON_WYPOZ"), QStringLiteral("HARMON_WYPOZ_ID"),
                                 {QStringLiteral("HARMON_WYPOZ_ID"), QStringLiteral("HW_PUNKTWYP"),
                                  QStringLiteral("HW_GRUPA"), QStringLiteral("HW_TYP"),
                                  QStringLiteral("HW_COILE")});
  times_ = UpdateSql::ForTable(QStringLiteral("HARMON_WYPOZ_PKTY"),
                               QStringLiteral("HARMON_WYPOZ_PKTY_ID"),
                               {QStringLiteral("HARMON_WYPOZ_PKTY_ID"),
                                QStringLiteral("HWP_HARMONOGRAMID"), QStringLiteral("HWP_DZIEN"),
                                QStringLiteral("HWP_CZAS")});
  for (Dataset* d : {&tbNaglowek, &tbPozycja}) {
    d->SetDatabase(&dm->dbDORNIK);
    d->SetTransaction(Shared());
  }
  tbNaglowek.SetSql(QStringLiteral("select * from harmon_wypoz "));
  tbNaglowek.SetUpdateObject(&headers_);
  tbNaglowek.SetGenerator(QStringLiteral("HARMON_WYPOZ_ID"), QStringLiteral("GEN_HARMON_WYPOZ_ID"),
                          GeneratorMode::OnPost);
  tbPozycja.SetSql(QStringLiteral("select * from harmon_wypoz_pkty hwp where  "
                                  "hwp.hwp_harmonogramid = :harmon_wypoz_id"));
  tbPozycja.SetUpdateObject(&times_);
  tbPozycja.SetGenerator(QStringLiteral("HARMON_WYPOZ_PKTY_ID"),
                         QStringLiteral("GEN_HARMON_WYPOZ_PKTY_ID"), GeneratorMode::OnPost);
  tbPozycja.SetMaster(&tbNaglowek);
}

void LoanImportTargets::Reopen() {
  tbNaglowek.Close();
  tbNaglowek.Open();
  tbPozycja.Close();
  tbPozycja.Open();
}

bool ImportOneLoanPoint(Dataset& file, int point, LoanImportTargets& targets) {
  file.First();
  if (file.Eof()) return false;
  const int group = data::GetCurrentGroup();
  const int target = point > 0 ? point : file.FieldByName(QStringLiteral("HW_PUNKTWYP")).AsInteger();
  Exec(QStringLiteral("delete from harmon_wypoz hw where hw.hw_punktwyp = :p0 and hw.hw_grupa = :p1"),
       {target, group});
  const int schedule = KeyOf(
      data::CopyImportedRecord(file, targets.tbNaglowek, QStringLiteral("HARMON_WYPOZ_ID"), point));
  if (schedule == 0) return false;
  for (file.First(); !file.Eof(); file.Next())
    if (!CopyTimeOfRow(file, targets, schedule)) return false;
  return true;
}

bool ImportAllLoanSchedules(Dataset& file, LoanImportTargets& targets) {
  int schedule = 0;
  QVariant previous;
  for (file.First(); !file.Eof(); file.Next()) {
    const QVariant id = file.FieldByName(QStringLiteral("HARMON_WYPOZ_ID")).Value();
    if (schedule == 0 || id != previous) {
      schedule = KeyOf(
          data::CopyImportedRecord(file, targets.tbNaglowek, QStringLiteral("HARMON_WYPOZ_ID"), 0));
      if (schedule == 0) return false;
      previous = id;
    }
    if (!CopyTimeOfRow(file, targets, schedule)) return false;
  }
  return true;
}

}  // namespace schedules
