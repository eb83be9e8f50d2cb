#include "schedules/patrol_schedules.h"

#include <QSet>

#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "data/sql_helpers.h"
#include "devices/config_transfer.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace schedules {

namespace {

using platform::db::Statement;
using platform::db::Transaction;

platform::db::Connection& ProgramConnection() { return dm->dbDORNIK.connection(); }

// Runs an INSERT ... RETURNING <key> and gives the key.
int InsertReturningKey(Transaction& transaction, const QString& sql, const QVariantList& values) {
  Statement statement(transaction);
  statement.Prepare(sql);
  statement.BindList(values);
  statement.Execute();
  if (!statement.Fetch() || statement.row().IsNull(0))
    throw platform::db::DbError(QStringLiteral("The insert returned no key."));
  return statement.row().value(0).toInt();
}

void Exec(Transaction& transaction, const QString& sql, const QVariantList& values = {}) {
  Statement statement(transaction);
  statement.Prepare(sql);
  statement.BindList(values);
  statement.Execute();
}

// A transaction that ran no statement was never started.
void CommitIfStarted(Transaction& transaction) {
  if (transaction.IsActive()) transaction.Commit();
}

// One write in a transaction of its own, committed.
int InsertCommitted(const QString& sql, const QVariantList& values) {
  Transaction transaction(ProgramConnection());
  const int key = InsertReturningKey(transaction, sql, values);
  transaction.Commit();
  return key;
}

int IntOr(const QString& text, int fallback) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : fallback;
}

const QString kInsertHeader = QStringLiteral(
    "insert into harmonogram_n (hn_numer, hn_czasobchodow, hn_grupa, hn_tolerancja, hn_losowany, "
    "hn_nazwa, hn_skasowany) values (:P0, :P1, :P2, :P3, :P4, :P5, :P6) returning harmonogram_n_id");
const QString kInsertElement = QStringLiteral(
    "insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_czaspomiedzy, "
    "he_konczacy, he_tolerancja) values (:P0, :P1, :P2, :P3, :P4, :P5) returning harmonogram_e_id");
const QString kInsertRange = QStringLiteral(
    "insert into zakresy (z_harmonogramid, z_godzinaod, z_godzinado, z_dzienod, z_dziendo, "
    "z_tol_rozpoczecia, z_tol_zakonczenia) values (:P0, :P1, :P2, :P3, :P4, :P5, :P6) "
    "returning zakresy_id");

// Deletes the elements and ranges of the schedules the condition selects
// (on HARMONOGRAM_N, parameters from :P0), then the schedules.
void DeleteSchedulesWhere(Transaction& transaction, const QString& condition,
                          const QVariantList& values) {
  const QString ids = QStringLiteral("select harmonogram_n_id from harmonogram_n where ") + condition;
  Exec(transaction, QStringLiteral("delete from harmonogram_e where he_naglowekid in (") + ids + ")", values);
  Exec(transaction, QStringLiteral("delete from zakresy where z_harmonogramid in (") + ids + ")", values);
  Exec(transaction, QStringLiteral("delete from harmonogram_n where ") + condition, values);
}

void ReplaceInTransaction(Transaction& transaction, int sourceGroup, int targetGroup, int lowest,
                          int highest) {
  DeleteSchedulesWhere(transaction, QStringLiteral("hn_grupa = :P0 and hn_numer <= :P1 and hn_numer >= :P2"),
                       {targetGroup, highest, lowest});
  Exec(transaction, QStringLiteral("update harmonogram_n set hn_grupa = :P0 where hn_grupa = :P1"),
       {targetGroup, sourceGroup});
}

}  // namespace

QString BlankSlotName() { return QString(21, QLatin1Char('.')); }

int ResolveGroup(int group) { return group == 0 ? data::GetCurrentGroup() : group; }

// --- Group tolerance ---------------------------------------------------------------------

QString ReadGroupTolerance(int group) {
  group = ResolveGroup(group);
  QString text = data::GetConfigValue(devices::kToleranceEntry, group).trimmed();
  if (text.isEmpty()) text = QStringLiteral("0");
  StoreGroupTolerance(text, group);
  return text;
}

void StoreGroupTolerance(const QString& text, int group) {
  data::ExecSql(QStringLiteral("update grupa set g_domyslna_tolerancja = :P0 where grupa_id = :P1"),
                {IntOr(text, 0), ResolveGroup(group)});
}

void ChangeGroupTolerance(int minutes, int group) {
  group = ResolveGroup(group);
  data::SetConfigValue(QString::number(minutes), devices::kToleranceEntry, group);
  StoreGroupTolerance(QString::number(minutes), group);
}

// --- Random flags --------------------------------------------------------------------------

QByteArray RandomFlagsText(int group) {
  QByteArray text(kDeviceSlots, '0');
  auto rows = data::OpenQuery(
      QStringLiteral("select hn_numer, hn_losowany from harmonogram_n where hn_grupa = :P0 "
                     "and hn_numer between 1 and 16"),
      {ResolveGroup(group)});
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const int number = rows->FieldByName(QStringLiteral("HN_NUMER")).AsInteger();
    text[number - 1] = QByteArray::number(rows->FieldByName(QStringLiteral("HN_LOSOWANY")).AsInteger()).at(0);
  }
  return text;
}

void ApplyRandomFlags(const QByteArray& text, int group) {
  group = ResolveGroup(group);
  Transaction transaction(ProgramConnection());
  for (int i = 0; i < text.size() && i < kDeviceSlots; ++i)
    Exec(transaction,
         QStringLiteral("update harmonogram_n set hn_losowany = :P0 where hn_grupa = :P1 and hn_numer = :P2"),
         {text.at(i) == '0' ? 0 : 1, group, i + 1});
  CommitIfStarted(transaction);
}

// --- Schedules -------------------------------------------------------------------------------

void EnsureDeviceSlots(int group) {
  group = ResolveGroup(group);
  QSet<int> present;
  auto rows = data::OpenQuery(QStringLiteral("select hn_numer from harmonogram_n where hn_grupa = :P0"), {group});
  for (rows->First(); !rows->Eof(); rows->Next())
    present.insert(rows->FieldByName(QStringLiteral("HN_NUMER")).AsInteger());
  Transaction transaction(ProgramConnection());
  for (int number = 1; number <= kDeviceSlots; ++number)
    if (!present.contains(number))
      InsertReturningKey(transaction, kInsertHeader, {number, 0, group, 0, 0, BlankSlotName(), 1});
  CommitIfStarted(transaction);
}

bool ScheduleNumberUsed(int number, int group) {
  return data::RecordExists(
      QStringLiteral("select 1 from harmonogram_n where hn_grupa = :P0 and hn_numer = :P1"),
      {ResolveGroup(group), number});
}

int NextFreeScheduleNumber(int group) {
  int number = kDeviceSlots + 1;
  while (ScheduleNumberUsed(number, group)) ++number;
  return number;
}

int InsertSchedule(const ScheduleHeader& h, int group) { return InsertSchedule(h, {}, group); }

int InsertSchedule(const ScheduleHeader& h, const std::vector<ScheduleRange>& ranges, int group) {
  Transaction transaction(ProgramConnection());
  const int id = InsertReturningKey(transaction, kInsertHeader, {h.number, h.interval, ResolveGroup(group),
                                                                 h.tolerance, h.random ? 1 : 0, h.name,
                                                                 h.blanked ? 1 : 0});
  for (const ScheduleRange& r : ranges)
    InsertReturningKey(transaction, kInsertRange,
                       {id, r.startTime, r.endTime, r.startDay, r.endDay, r.startTolerance, r.endTolerance});
  transaction.Commit();
  return id;
}

void UpdateSchedule(int id, const ScheduleHeader& h) {
  data::ExecSql(QStringLiteral("update harmonogram_n set hn_numer = :P0, hn_nazwa = :P1, "
                               "hn_czasobchodow = :P2, hn_tolerancja = :P3, hn_losowany = :P4, "
                               "hn_skasowany = :P5 where harmonogram_n_id = :P6"),
                {h.number, h.name, h.interval, h.tolerance, h.random ? 1 : 0, h.blanked ? 1 : 0, id});
}

void DeleteSchedule(int number, int id) {
  Transaction transaction(ProgramConnection());
  if (number >= 1 && number <= kDeviceSlots) {
    Exec(transaction,
         QStringLiteral("update harmonogram_n set hn_nazwa = :P0, hn_czasobchodow = 0, hn_tolerancja = 0, "
                        "hn_losowany = 0, hn_skasowany = 1 where harmonogram_n_id = :P1"),
         {BlankSlotName(), id});
    Exec(transaction, QStringLiteral("delete from harmonogram_e where he_naglowekid = :P0"), {id});
  } else {
    DeleteSchedulesWhere(transaction, QStringLiteral("harmonogram_n_id = :P0"), {id});
  }
  transaction.Commit();
}

void ReviveSchedule(int id) {
  data::ExecSql(QStringLiteral("update harmonogram_n set hn_skasowany = 0 where harmonogram_n_id = :P0"), {id});
}

int ScheduleRangeCount(int id) {
  return data::SelectValue(QStringLiteral("select count(*) from zakresy z where z.z_harmonogramid = :p0"), {id},
                           nullptr, QStringLiteral("0"))
      .toInt();
}

// --- Validity ranges -------------------------------------------------------------------------

std::vector<ScheduleRange> ScheduleRanges(int scheduleId) {
  std::vector<ScheduleRange> out;
  auto rows = data::OpenQuery(
      QStringLiteral("select * from zakresy where z_harmonogramid = :P0 order by zakresy_id"), {scheduleId});
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const auto f = [&rows](const char* name) { return rows->FieldByName(QLatin1String(name)); };
    ScheduleRange r;
    r.id = f("ZAKRESY_ID").AsInteger();
    r.startTime = f("Z_GODZINAOD").AsTime();
    r.endTime = f("Z_GODZINADO").AsTime();
    r.startDay = f("Z_DZIENOD").AsInteger();
    r.endDay = f("Z_DZIENDO").AsInteger();
    r.startTolerance = f("Z_TOL_ROZPOCZECIA").AsInteger();
    r.endTolerance = f("Z_TOL_ZAKONCZENIA").AsInteger();
    out.push_back(r);
  }
  return out;
}

int InsertRange(int scheduleId, const ScheduleRange& r) {
  return InsertCommitted(kInsertRange, {scheduleId, r.startTime, r.endTime, r.startDay, r.endDay,
                                        r.startTolerance, r.endTolerance});
}

void UpdateRange(const ScheduleRange& r) {
  data::ExecSql(QStringLiteral("update zakresy set z_godzinaod = :P0, z_godzinado = :P1, z_dzienod = :P2, "
                               "z_dziendo = :P3, z_tol_rozpoczecia = :P4, z_tol_zakonczenia = :P5 "
                               "where zakresy_id = :P6"),
                {r.startTime, r.endTime, r.startDay, r.endDay, r.startTolerance, r.endTolerance, r.id});
}

void DeleteRange(int rangeId) {
  data::ExecSql(QStringLiteral("delete from zakresy where zakresy_id = :P0"), {rangeId});
}

// --- Elements -------------------------------------------------------------------------------------

ElementRefusal CheckElementPoint(int pointCode, int scheduleNumber, int group) {
  auto rows = data::OpenQuery(
      QStringLiteral("select i_obchodowy, i_incydent, i_harmonogram from info where i_grupa = :P0 "
                     "and i_wersja = :P1 and i_kodkarty = :P2"),
      {ResolveGroup(group), data::kWorkingVersion, pointCode});
  if (rows->IsEmpty()) return ElementRefusal::None;
  rows->First();
  const bool round = rows->FieldByName(QStringLiteral("I_OBCHODOWY")).AsString() == QStringLiteral("T");
  if (round) {
    return rows->FieldByName(QStringLiteral("I_HARMONOGRAM")).AsInteger() == scheduleNumber
               ? ElementRefusal::OwnRoundPoint
               : ElementRefusal::None;
  }
  return rows->FieldByName(QStringLiteral("I_INCYDENT")).AsString() == QStringLiteral("T")
             ? ElementRefusal::IncidentPoint
             : ElementRefusal::None;
}

int AppendElement(int scheduleId, const ElementValues& v) {
  Transaction transaction(ProgramConnection());
  Statement last(transaction);
  last.Prepare(QStringLiteral("select max(he_kolejnosc) from harmonogram_e where he_naglowekid = :P0"));
  last.Bind(0, scheduleId);
  last.Execute();
  const int position = (last.Fetch() && !last.row().IsNull(0) ? last.row().value(0).toInt() : 0) + 1;
  last.Close();
  const int key = InsertReturningKey(transaction, kInsertElement,
                                     {scheduleId, v.point, position, v.minutes, kPointRow, v.tolerance});
  transaction.Commit();
  return key;
}

void UpdateElement(int elementId, const ElementValues& v) {
  data::ExecSql(QStringLiteral("update harmonogram_e set he_nrpunktu = :P0, he_czaspomiedzy = :P1, "
                               "he_tolerancja = :P2 where harmonogram_e_id = :P3"),
                {v.point, v.minutes, v.tolerance, elementId});
}

void DeleteElement(int elementId) {
  data::ExecSql(QStringLiteral("delete from harmonogram_e where harmonogram_e_id = :P0"), {elementId});
}

bool MoveElement(int elementId, bool up) {
  Transaction transaction(ProgramConnection());
  Statement rows(transaction);
  rows.Prepare(QStringLiteral(
      "select e.harmonogram_e_id, e.he_kolejnosc, e.he_konczacy from harmonogram_e e "
      "where e.he_naglowekid = (select he_naglowekid from harmonogram_e where harmonogram_e_id = :P0) "
      "order by e.he_konczacy, e.he_kolejnosc"));
  rows.Bind(0, elementId);
  rows.Execute();
  const QList<platform::db::Row> all = rows.FetchAll();
  int at = -1;
  for (int i = 0; i < all.size(); ++i)
    if (all[i].value(0).toInt() == elementId) at = i;
  if (at < 0 || all[at].value(2).toInt() != kPointRow) return false;
  const int neighbour = up ? at - 1 : at + 1;
  if (neighbour < 0 || neighbour >= all.size()) return false;
  const int position = all[at].value(1).toInt();
  const QString set = QStringLiteral("update harmonogram_e set he_kolejnosc = :P0 where harmonogram_e_id = :P1");
  Exec(transaction, set, {up ? position - 1 : position + 1, elementId});
  Exec(transaction, set, {position, all[neighbour].value(0).toInt()});
  transaction.Commit();
  return true;
}

// --- Working copies -----------------------------------------------------------------------------

StagingLock::StagingLock() : StagingLock(ProgramConnection()) {}

StagingLock::StagingLock(platform::db::Connection& connection)
    : transaction_(std::make_unique<Transaction>(connection)) {
  try {
    Statement lock(*transaction_);
    lock.Prepare(QStringLiteral("select numer from wersja with lock"));
    lock.Execute();
    lock.FetchAll();
    acquired_ = true;
  } catch (const platform::db::DbError& e) {
    if (!e.IsConflict()) throw;
  }
}

StagingLock::~StagingLock() {
  try {
    if (transaction_->IsActive()) transaction_->Rollback();
  } catch (const platform::db::DbError&) {
    // The connection is gone: the server has dropped the lock with it.
  }
}

void ClearStagedSchedules() {
  Transaction transaction(ProgramConnection());
  DeleteSchedulesWhere(transaction, QStringLiteral("hn_grupa = :P0"), {data::kStagingGroup});
  transaction.Commit();
}

void StageAndReplace(const std::vector<StagedSchedule>& staged, int targetGroup, int lowest, int highest) {
  Transaction transaction(ProgramConnection());
  DeleteSchedulesWhere(transaction, QStringLiteral("hn_grupa = :P0"), {data::kStagingGroup});
  for (const StagedSchedule& s : staged) {
    const int id = InsertReturningKey(transaction, kInsertHeader,
                                      {s.number, s.interval, data::kStagingGroup, s.tolerance, s.random,
                                       s.name, s.blanked});
    if (s.previousId != 0)
      Exec(transaction, QStringLiteral("update zakresy set z_harmonogramid = :P0 where z_harmonogramid = :P1"),
           {id, s.previousId});
    for (const StagedElement& e : s.elements)
      InsertReturningKey(transaction, kInsertElement, {id, e.point, e.position, e.minutes, e.kind, e.tolerance});
    for (const StagedRange& r : s.ranges)
      InsertReturningKey(transaction, kInsertRange,
                         {id, r.startTime, r.endTime, r.startDay, r.endDay, r.startTolerance, r.endTolerance});
  }
  ReplaceInTransaction(transaction, data::kStagingGroup, targetGroup, lowest, highest);
  transaction.Commit();
}

void ReplaceGroupSchedules(int sourceGroup, int targetGroup, int lowest, int highest) {
  Transaction transaction(ProgramConnection());
  ReplaceInTransaction(transaction, sourceGroup, targetGroup, lowest, highest);
  transaction.Commit();
}

}  // namespace schedules
