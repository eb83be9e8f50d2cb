#include "schedules/conditions.h"

#include <QTime>
#include <algorithm>

#include "core/message_boxes.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "data/sql_helpers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/lang/lang.h"
#include "platform/text/text_helpers.h"

namespace schedules {

namespace {

using platform::db::Statement;
using platform::db::Transaction;

constexpr int kDayMinutes = 24 * 60;
constexpr int kWeekMinutes = 7 * kDayMinutes;

platform::db::Connection& ProgramConnection() { return dm->dbDORNIK.connection(); }

const QString kColumns = QStringLiteral(
    "w_dzienod, w_godzinaod, w_dziendo, w_godzinado, w_typobchodu, w_obchody, w_typczasu, w_czasy, "
    "w_maksymalnyczas");
const QString kInsert = QStringLiteral(
    "insert into warunki (w_grupa, w_dzienod, w_godzinaod, w_dziendo, w_godzinado, w_typobchodu, "
    "w_obchody, w_typczasu, w_czasy, w_maksymalnyczas) values (:P0, :P1, :P2, :P3, :P4, :P5, :P6, "
    ":P7, :P8, :P9) returning warunki_id");

QVariantList RowValues(int group, const ConditionValues& v, const QVariant& maximumTime) {
  // The texts go as their bytes: the column is WIN1250 and a return time
  // with its hour bit set is a byte of 80h or more.
  return {group, v.startDay, v.startTime, v.endDay, v.endTime, v.roundType,
          v.rounds, v.timeType, v.times, maximumTime};
}

QTime TimeOf(const QVariant& value) {
  if (value.metaType().id() == QMetaType::QDateTime) return value.toDateTime().time();
  const QTime t = value.toTime();
  return t.isValid() ? QTime(t.hour(), t.minute()) : QTime(0, 0);
}

// The columns of kColumns from position first of a row.
StoredCondition ConditionOfRow(const platform::db::Row& row, int first) {
  StoredCondition c;
  ConditionValues& v = c.values;
  v.startDay = row.value(first).toInt();
  v.startTime = TimeOf(row.value(first + 1));
  v.endDay = row.value(first + 2).toInt();
  v.endTime = TimeOf(row.value(first + 3));
  v.roundType = row.value(first + 4).toInt();
  v.rounds = row.value(first + 5).toByteArray();
  v.timeType = row.value(first + 6).toInt();
  v.times = row.value(first + 7).toByteArray();
  c.maximumTime = row.value(first + 8);
  return c;
}

QList<platform::db::Row> Select(const QString& sql, const QVariantList& values) {
  Transaction transaction(ProgramConnection());
  Statement statement(transaction);
  statement.Prepare(sql);
  statement.BindList(values);
  statement.Execute();
  QList<platform::db::Row> rows = statement.FetchAll();
  transaction.Commit();
  return rows;
}

int Insert(Transaction& transaction, int group, const StoredCondition& c) {
  Statement statement(transaction);
  statement.Prepare(kInsert);
  statement.BindList(RowValues(group, c.values, c.maximumTime));
  statement.Execute();
  if (!statement.Fetch() || statement.row().IsNull(0))
    throw platform::db::DbError(QStringLiteral("The insert returned no key."));
  return statement.row().value(0).toInt();
}

void Exec(Transaction& transaction, const QString& sql, const QVariantList& values) {
  Statement statement(transaction);
  statement.Prepare(sql);
  statement.BindList(values);
  statement.Execute();
}

void MoveInTransaction(Transaction& transaction, int sourceGroup, int targetGroup) {
  Exec(transaction, QStringLiteral("DELETE FROM WARUNKI WHERE W_GRUPA = :P0"), {targetGroup});
  Exec(transaction, QStringLiteral("UPDATE WARUNKI SET W_GRUPA = :P0 WHERE W_GRUPA = :P1"),
       {targetGroup, sourceGroup});
}

bool ValidDay(int day) { return day >= 0 && day <= kLastDayCode; }

// Weekday codes count from 1 (Sunday) like days of the month.
int DayNumber(int day) { return day >= kFirstWeekdayDay ? day - 31 : day; }

int Moment(int day, const QTime& time) {
  return (DayNumber(day) - 1) * kDayMinutes + time.hour() * 60 + time.minute();
}

QString MainText(const char* key) {
  return platform::lang::Tr(QString::fromLatin1(core::kMainWindowTable), QString::fromLatin1(key));
}

}  // namespace

bool ConditionTextsFit(const ConditionValues& v) {
  return v.rounds.size() <= kRoundsTextWidth && v.times.size() <= kTimesTextWidth;
}

bool ConditionValuesValid(const ConditionValues& v) {
  const auto typeOk = [](int t) { return t >= 0 && t <= 2; };
  return ValidDay(v.startDay) && ValidDay(v.endDay) && v.startTime.isValid() && v.endTime.isValid() &&
         typeOk(v.roundType) && typeOk(v.timeType) && ConditionTextsFit(v);
}

ConditionValues LoadCondition(int id) {
  const auto rows = Select(QStringLiteral("select ") + kColumns + " from warunki where warunki_id = :P0", {id});
  if (rows.isEmpty()) return ConditionValues{};
  return ConditionOfRow(rows.first(), 0).values;
}

std::vector<StoredCondition> GroupConditions(int group) {
  std::vector<StoredCondition> out;
  for (const auto& row : Select(QStringLiteral("select warunki_id, ") + kColumns +
                                    " from warunki w where w.w_grupa = :P0 order by w.w_dzienod, w.w_godzinaod",
                                {group})) {
    StoredCondition c = ConditionOfRow(row, 1);
    c.id = row.value(0).toInt();
    out.push_back(std::move(c));
  }
  return out;
}

int ConditionCount(int group) {
  return data::SelectValue(QStringLiteral("SELECT COUNT(WARUNKI_ID) FROM WARUNKI WHERE W_GRUPA = :P0"), {group},
                           nullptr, QStringLiteral("0"))
      .toInt();
}

int InsertCondition(const ConditionValues& values, int group) {
  Transaction transaction(ProgramConnection());
  StoredCondition c;
  c.values = values;
  const int key = Insert(transaction, group, c);
  transaction.Commit();
  return key;
}

void UpdateCondition(int id, const ConditionValues& values, int group) {
  Transaction transaction(ProgramConnection());
  QVariantList list = RowValues(group, values, QVariant());
  list.removeLast();  // the maximum time stays as it is
  list.append(id);
  Exec(transaction,
       QStringLiteral("update warunki set w_grupa = :P0, w_dzienod = :P1, w_godzinaod = :P2, w_dziendo = :P3, "
                      "w_godzinado = :P4, w_typobchodu = :P5, w_obchody = :P6, w_typczasu = :P7, w_czasy = :P8 "
                      "where warunki_id = :P9"),
       list);
  transaction.Commit();
}

void DeleteCondition(int id) {
  data::ExecSql(QStringLiteral("delete from warunki where warunki_id = :P0"), {id});
}

DayMode GroupDayMode(int group) {
  const auto rows = Select(
      QStringLiteral("SELECT MIN(W_DZIENOD), MAX(W_DZIENOD) FROM WARUNKI WHERE W_GRUPA = :P0 AND W_DZIENOD > 0"),
      {group});
  if (rows.isEmpty() || rows.first().IsNull(1)) return DayMode::Both;
  const bool anyWeekday = rows.first().value(1).toInt() >= kFirstWeekdayDay;
  const bool anyMonthDay = rows.first().value(0).toInt() < kFirstWeekdayDay;
  if (anyWeekday && anyMonthDay) return DayMode::Both;
  return anyWeekday ? DayMode::Weekdays : DayMode::MonthDays;
}

void MoveConditions(int sourceGroup, int targetGroup) {
  Transaction transaction(ProgramConnection());
  MoveInTransaction(transaction, sourceGroup, targetGroup);
  transaction.Commit();
}

void ReplaceGroupConditions(int group, const std::vector<StoredCondition>& conditions) {
  Transaction transaction(ProgramConnection());
  MoveInTransaction(transaction, group, data::kStagingGroup);
  for (const StoredCondition& c : conditions) Insert(transaction, group, c);
  transaction.Commit();
}

// --- Collision test ----------------------------------------------------------------------

quint8 TimeByte(int number, bool hours) { return static_cast<quint8>((number & 0x7F) | (hours ? 0x80 : 0)); }

int TimeByteMinutes(quint8 byte) { return TimeByteNumber(byte) * (TimeByteHours(byte) ? 60 : 1); }

int LongestReturnMinutes(const ConditionValues& v) {
  const QByteArray rounds = platform::text::UnescapeControlChars(v.rounds);
  if (v.roundType == 1) return rounds.size() >= 2 ? TimeByteMinutes(static_cast<quint8>(rounds[1])) : 0;
  if (v.roundType != 2) return 0;
  int longest = 0;
  const int n = std::min<int>(static_cast<int>(rounds.size()), 32);
  for (int i = 1; i < n; i += 2) longest = std::max(longest, TimeByteMinutes(static_cast<quint8>(rounds[i])));
  return longest;
}

Collision TestCollision(const ConditionValues& a, const ConditionValues& b, int toleranceMinutes) {
  const int startA = Moment(a.startDay, a.startTime);
  const int startB = Moment(b.startDay, b.startTime);
  if (startA == startB) return {Collision::Kind::SameStart, startA, startA};
  const bool aFirst = startA < startB;
  const ConditionValues& e = aFirst ? a : b;
  const ConditionValues& l = aFirst ? b : a;
  const int startE = std::min(startA, startB);
  const int startL = std::max(startA, startB);
  const auto latestEnd = [toleranceMinutes](const ConditionValues& c, int start) {
    int end = Moment(c.endDay, c.endTime);
    if (c.startDay >= kFirstWeekdayDay && end < start) end += kWeekMinutes;
    return end + toleranceMinutes + LongestReturnMinutes(c);
  };
  const int endE = latestEnd(e, startE);
  if (endE > startL) return {Collision::Kind::Overlap, startL, endE};
  if (e.startDay >= kFirstWeekdayDay && l.startDay >= kFirstWeekdayDay) {
    const int endL = latestEnd(l, startL);
    if (endL > startE + kWeekMinutes) return {Collision::Kind::Overlap, startE + kWeekMinutes, endL};
  }
  return {};
}

QString MomentText(int moment) {
  const int day = moment >= 0 ? moment / kDayMinutes + 1 : 0;
  const int minutes = moment >= 0 ? moment % kDayMinutes : 0;
  return MainText("IDS_5009")
      .arg(day, 2, 10, QLatin1Char('0'))
      .arg(QTime(minutes / 60, minutes % 60).toString(QStringLiteral("hh:mm:ss")));
}

QString CollisionWarningText(const Collision& c) {
  if (c.kind == Collision::Kind::SameStart) return MainText("IDS_5005");
  return MainText("IDS_5006") + QLatin1Char('\n') + MainText("IDS_5007") + MomentText(c.laterStart) +
         QLatin1Char('\n') + MainText("IDS_5008") + MomentText(c.latestEnd);
}

}  // namespace schedules
