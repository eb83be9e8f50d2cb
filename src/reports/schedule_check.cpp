#include "reports/schedule_check.h"

#include "data/dm.h"
#include "data/dm_texts.h"
#include "data/sql_helpers.h"
#include "platform/dataset/dataset.h"
#include "reports/report_state.h"

namespace reports {

namespace {

QString Int(int value) { return QString::number(value); }

int Number(ScheduleChoice choice, int number) { return choice == ScheduleChoice::One ? number : -1; }

// The person's rounds: the round starts among the events of the person's
// shifts on the device or in the group, over the check's own period.
QString PersonRestriction(const ScheduleCheckChoice& c, int scope) {
  if (!c.forPerson) return {};
  const bool byDevice = scope == kScopeDevice;
  return QStringLiteral(" WHERE POCZATEKID IN (SELECT ID_KARTY FROM ") +
         (byDevice ? QStringLiteral("PERSONAL_CZYTNIK(") : QStringLiteral("PERSONAL_GRUPA(")) + Int(c.personCode) +
         QStringLiteral(", ") + Int(byDevice ? c.deviceNumber : c.groupId) + QStringLiteral(", :PDATAOD, :PDATADO)) ");
}

QString PatrolPart(const ScheduleCheckChoice& c, int scope) {
  if (c.patrol == ScheduleChoice::None) return {};
  const QString number = Int(Number(c.patrol, c.patrolNumber));
  QString part;
  switch (scope) {
    case kScopeDevice:
      part = QStringLiteral("SELECT * FROM HARMONOGRAMY_CZYTNIK (") + Int(c.deviceNumber) +
             QStringLiteral(", :PDATAOD,  :PDATADO, ") + number + u')';
      break;
    case kScopeGroup:
      part = QStringLiteral("SELECT * FROM HARMONOGRAM_GRUPA(:PDATAOD, :PDATADO, ") + Int(c.groupId) +
             QStringLiteral(", ") + number + u')';
      break;
    default:
      part = QStringLiteral("SELECT * FROM HARMONOGRAM_WSZYSTKIE (:PDATAOD, :PDATADO, ") + number + u')';
      break;
  }
  return part + PersonRestriction(c, scope);
}

QString HourlyPart(const ScheduleCheckChoice& c, int scope) {
  if (c.hourly == ScheduleChoice::None) return {};
  const QString tail = Int(c.forPerson ? c.personCode : -1) + QStringLiteral(", ") +
                       Int(Number(c.hourly, c.hourlyNumber)) + u')';
  switch (scope) {
    case kScopeDevice:
      return QStringLiteral("SELECT * FROM HARM_GODZINOWE_BLEDY_CZYTN_ORD (:PDATAOD, :PDATADO, ") +
             Int(c.deviceNumber) + QStringLiteral(", ") + tail;
    case kScopeGroup:
      return QStringLiteral("SELECT * FROM HARM_GODZINOWE_BLEDY_ORDER (:PDATAOD, :PDATADO, ") + Int(c.groupId) +
             QStringLiteral(", ") + tail;
    default:
      return QStringLiteral("SELECT * FROM HARM_GODZINOWE_BLEDY_ORDER(:PDATAOD, :PDATADO, -1, ") + tail;
  }
}

int ScopeOf(const ScheduleCheckChoice& c) {
  switch (c.devices) {
    case DeviceChoice::One:
      return kScopeDevice;
    case DeviceChoice::Group:
      return kScopeGroup;
    case DeviceChoice::All:
      break;
  }
  return c.forPerson ? kScopeGroup : kScopeAll;
}

data::ScheduleCheckRow RowAt(const platform::dataset::Dataset& q, int row) {
  const auto value = [&](const char* name) { return q.Value(row, q.FieldIndex(QString::fromLatin1(name))); };
  data::ScheduleCheckRow r;
  r.status = value("STATUS").toString();
  r.boundary = value("GRANICZNY").toInt();
  r.multiple = value("WIELOKROTNY").toInt();
  r.lateness = value("SPOZNIENIE").toInt();
  r.point = value("PUNKT").toInt();
  r.scheduleNumber = value("NR_HARMONOGR").toInt();
  return r;
}

}  // namespace

ScheduleCheck ScheduleCheckSql(const ScheduleCheckChoice& c) {
  ScheduleCheck check;
  check.from = c.from;
  check.to = c.to;
  if (c.loanMode) {
    check.scope = kScopeLoan;
    const int group = !c.forPerson && c.devices == DeviceChoice::All ? -1 : c.groupId;
    check.sql = QStringLiteral("SELECT * FROM HARM_WYPOZ_BLEDY_ORDER(:PDATAOD, :PDATADO, ") + Int(group) +
                QStringLiteral(", ") + Int(c.loanPoint) + QStringLiteral(", ") +
                Int(c.forPerson ? c.personCode : -1) + u')';
    return check;
  }
  if (c.patrol == ScheduleChoice::None && c.hourly == ScheduleChoice::None)
    throw CriteriaError("no schedules chosen");
  check.scope = ScopeOf(c);
  const bool both = c.patrol != ScheduleChoice::None && c.hourly != ScheduleChoice::None;
  check.sql = PatrolPart(c, check.scope) + (both ? QStringLiteral(" union all ") : QStringLiteral(" ")) +
              HourlyPart(c, check.scope);
  return check;
}

void ClearScheduleCounters(platform::dataset::Dataset& checkQuery) {
  data::ExecSql(QStringLiteral("delete from pomocnicza"), {}, checkQuery.Transaction(), true);
}

int HourlyCorrectCount(platform::dataset::Dataset& checkQuery) {
  bool number = false;
  const int count = data::SelectValue(QStringLiteral("select ile_razy from pomocnicza where punkt = -1"), {},
                                      checkQuery.Transaction(), QStringLiteral("-1"))
                        .trimmed()
                        .toInt(&number);
  return number && count > 0 ? count : 0;
}

void OpenScheduleCheck(platform::dataset::Dataset& query, const ScheduleCheck& check) {
  query.Close();
  query.SetSql(check.sql);
  query.SetParam(QStringLiteral("PDATAOD"), check.from);
  query.SetParam(QStringLiteral("PDATADO"), check.to);
  query.Open();
}

void CountScheduleCheckRows(platform::dataset::Dataset& query, ReportState& state) {
  ScheduleCheckCounters counters;
  if (query.Active())
    for (int row = 0; row < query.RecordCount(); ++row) data::ScheduleCheckStatusText(RowAt(query, row), &counters);
  state.checkRowsAll = counters.examinedRounds;
  state.checkRowsOk = counters.correctRounds;
  if (dm) dm->scheduleCheck.scheduleErrors = counters.scheduleErrors;
}

CheckRowMark ScheduleCheckRowMark(platform::dataset::Dataset& query, int row) {
  const data::ScheduleCheckRow r = RowAt(query, row);
  const QString exact = r.status.trimmed();
  const bool pointRow = r.status.contains(u'W') || r.status.contains(u'X') || r.status.contains(u'P') ||
                        r.status.contains(u'S') || r.boundary == 0;
  if (pointRow && (r.status.contains(u'P') || exact == u"G" || exact == u"_")) return CheckRowMark::MissingPoint;
  ScheduleCheckCounters counters;
  const QString text = data::ScheduleCheckStatusText(r, &counters);
  if (pointRow) return text == Tdm::Text(QStringLiteral("IDS_66")) ? CheckRowMark::Ok : CheckRowMark::WrongTimeOrPoint;
  if (r.multiple != 0) return r.lateness == 0 ? CheckRowMark::Ok : CheckRowMark::WrongTimeOrPoint;
  return counters.correctRounds == 1 && counters.scheduleErrors == 0 ? CheckRowMark::Ok
                                                                      : CheckRowMark::WrongTimeOrPoint;
}

ShiftSelect BuildShiftSql(int group, std::optional<int> cardCode, const QDate& from, const QDate& to) {
  ShiftSelect s;
  s.sql = QStringLiteral(
      "select * from karta where k_kodkarty in (select info.i_kodkarty from info where (info.i_grupa= :P0) "
      "and (info.i_wersja = 1) and (info.i_personal = 'T'))");
  s.values = {group};
  if (cardCode) {
    s.sql += QStringLiteral(" and k_kodkarty = :P1 ");
    s.values << *cardCode;
  } else {
    s.sql += u' ';
  }
  const int next = static_cast<int>(s.values.size());
  s.sql += QStringLiteral(" and k_wskaznik = 0 and k_datazdarzenia >= :P%1 and k_datazdarzenia <= :P%2 ")
               .arg(next)
               .arg(next + 1);
  s.sql += QStringLiteral(" and k_czytnik in (select gs_czytnik from grupa_szcz where gs_grupa = :P0) "
                          "order by k_datazdarzenia, k_czaszdarzenia, karta_id");
  s.values << from << to;
  return s;
}

}  // namespace reports
