#include "reports/event_criteria.h"

#include "data/sql_helpers.h"
#include "platform/dataset/dataset.h"

namespace reports {

namespace {

QString Int(int value) { return QString::number(value); }

QString PersonProcedureCall(const EventCriteria& c, const char* byDevice, const char* byGroup) {
  const QString from = data::SqlDateTimeText(c.From());
  const QString to = data::SqlDateTimeText(c.To());
  const QString holder = c.personByDevice ? Int(c.personDeviceNumber) : Int(c.personGroupId.value_or(0));
  return QString::fromLatin1(c.personByDevice ? byDevice : byGroup) + u'(' + Int(c.personCode.value_or(0)) +
         u',' + holder + u',' + u'\'' + from + QStringLiteral("', ") + u'\'' + to + u'\'' + u')';
}

}  // namespace

DeviceChoice EventCriteria::Choice() const {
  if (forAll) return devices;
  return personByDevice ? DeviceChoice::One : DeviceChoice::Group;
}

int EventCriteria::ChosenDeviceNumber() const { return forAll ? deviceNumber : personDeviceNumber; }

int EventCriteria::ChosenGroupId() const { return (forAll ? groupId : personGroupId).value_or(0); }

QString EventCriteria::ChosenGroupName() const { return forAll ? groupName : personGroupName; }

int EventCriteria::ChosenPointCode() const { return pointChosen && pointCode ? *pointCode : -1; }

QString ReaderFilterSql(const EventCriteria& c) {
  if (!c.forAll) return {};
  switch (c.devices) {
    case DeviceChoice::All:
      return {};
    case DeviceChoice::One:
      return QStringLiteral(" AND K_CZYTNIK = ") + Int(c.deviceNumber);
    case DeviceChoice::Group:
      return QStringLiteral(" AND K_CZYTNIK IN (SELECT GS_CZYTNIK FROM GRUPA_SZCZ WHERE GS_GRUPA = ") +
             Int(c.groupId.value_or(0)) + QStringLiteral(") ");
  }
  return {};
}

QString PersonFilterSql(const EventCriteria& c) {
  if (c.forAll) return {};
  return QStringLiteral(" and karta_id in (select id_karty from ") +
         PersonProcedureCall(c, "personal_czytnik", "personal_grupa") + QStringLiteral(") ");
}

QString PersonEventIdsSql(const EventCriteria& c) {
  if (c.forAll) return {};
  return QStringLiteral("select id_karty from ") + PersonProcedureCall(c, "personal_czytnik2", "personal_grupa2") +
         u' ';
}

QString PointFilterSql(const EventCriteria& c) {
  if (!c.pointChosen) return {};
  if (!c.pointCode) throw CriteriaError("no point chosen");
  return QStringLiteral(" and k_kodkarty = %1 ").arg(*c.pointCode);
}

QString IncidentFilterSql(const EventCriteria& c) {
  if (c.kind == ReportKind::Points) return {};
  if (!c.pointChosen) return QStringLiteral("AND (I_INCYDENT='T')");
  if (!c.pointCode) throw CriteriaError("no point chosen");
  return QStringLiteral("AND ( (I_INCYDENT='T') AND (I_KODKARTY = %1) )").arg(*c.pointCode);
}

const EventReportInfo& EventReportDefinition(EventReport report) {
  static const EventReportInfo table[] = {
      {EventReport::AllEvents, ReportKind::Points, "IDS_89"},
      {EventReport::SystemEvents, ReportKind::SystemEvents, "IDS_93"},
      {EventReport::Checkpoints, ReportKind::Checkpoints, "IDS_530"},
      {EventReport::MultipleReadings, ReportKind::Points, "IDS_165"},
      {EventReport::Incidents, ReportKind::Incidents, "IDS_335"},
  };
  return table[static_cast<int>(report)];
}

QString EventReportSql(EventReport report, const EventCriteria& c) {
  // The all-events report matches the person by the code of the personal
  // point: event names carry no form that would make a text match exact.
  const QString devicePiece =
      c.forAll ? ReaderFilterSql(c)
               : (report == EventReport::AllEvents ? QStringLiteral(" AND K_KODKARTY = %1 ").arg(c.personCode.value_or(0))
                                                   : PersonFilterSql(c));
  QStringList pieces;
  pieces << (report == EventReport::Incidents ? QStringLiteral("SELECT * FROM VKARTA WHERE ")
                                              : QStringLiteral("SELECT * FROM KARTA WHERE "))
         << data::EventPeriodCondition();
  switch (report) {
    case EventReport::AllEvents:
      pieces << devicePiece << PointFilterSql(c);
      break;
    case EventReport::SystemEvents:
      pieces << QStringLiteral(" AND K_KODKARTY <= 20 ") << devicePiece << PointFilterSql(c);
      break;
    case EventReport::Checkpoints:
      pieces << QStringLiteral(" AND K_KODKARTY > 20 ") << PointFilterSql(c) << devicePiece;
      break;
    case EventReport::MultipleReadings:
      pieces << QStringLiteral(" AND K_WSKAZNIK <> 1 ") << devicePiece << PointFilterSql(c);
      break;
    case EventReport::Incidents:
      pieces << devicePiece << IncidentFilterSql(c);
      break;
  }
  pieces << QStringLiteral(" ORDER BY K_DATAZDARZENIA, K_CZASZDARZENIA, KARTA_ID");
  return pieces.join(u' ');
}

void SetEventReportDateParams(platform::dataset::Dataset& query, const EventCriteria& c) {
  query.SetParam(QStringLiteral("pDtOd"), c.dateFrom);
  query.SetParam(QStringLiteral("pDtDo"), c.dateTo);
  query.SetParam(QStringLiteral("pCzasOd"), c.timeFrom);
  query.SetParam(QStringLiteral("pCzasDo"), c.timeTo);
}

void SetLendingReportDateParams(platform::dataset::Dataset& query, const EventCriteria& c) {
  query.SetParam(QStringLiteral("DATAOD"), c.From());
  query.SetParam(QStringLiteral("DATADO"), c.To());
}

void OpenEventReport(platform::dataset::Dataset& query, EventReport report, const EventCriteria& c) {
  const QString sql = EventReportSql(report, c);
  query.Close();
  query.SetSql(sql);
  SetEventReportDateParams(query, c);
  query.Open();
}

}  // namespace reports

namespace reports {

QString LendingReportSql(const EventCriteria& c) {
  // The procedures take the point before the device or group.
  QString sql;
  switch (c.Choice()) {
    case DeviceChoice::All:
      sql = QStringLiteral("SELECT * FROM WYPOZYCZENIA_WSZYSTKIE(:DATAOD, :DATADO, %1) WHERE (1=1)")
                .arg(c.ChosenPointCode());
      break;
    case DeviceChoice::One:
      sql = QStringLiteral("SELECT * FROM WYPOZYCZENIA_CZYTNIK(:DATAOD, :DATADO, %1, %2) WHERE (1=1)")
                .arg(c.ChosenPointCode())
                .arg(c.ChosenDeviceNumber());
      break;
    case DeviceChoice::Group:
      sql = QStringLiteral("SELECT * FROM WYPOZYCZENIA_GRUPA(:DATAOD, :DATADO, %1, %2) WHERE (1=1)")
                .arg(c.ChosenPointCode())
                .arg(c.ChosenGroupId());
      break;
  }
  if (!c.forAll) {
    data::ExecSql(QStringLiteral("delete from sys_punkty_zmiany"));
    data::ExecSql(QStringLiteral("insert into sys_punkty_zmiany(punkt) ") + PersonEventIdsSql(c));
    sql += QStringLiteral(
        " AND (W_IDPOCZATKU IN (SELECT PUNKT FROM SYS_PUNKTY_ZMIANY)) AND (W_IDKONCA IN (SELECT PUNKT FROM "
        "SYS_PUNKTY_ZMIANY))");
  }
  return sql;
}

}  // namespace reports
