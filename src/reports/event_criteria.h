#pragma once
// The criteria of an event report as the criteria dialog leaves them, and
// the SQL pieces and statements built from them. Only integers the program
// holds (device, group, point and person codes) and dates in the fixed form
// enter the text; the period of the event query is bound as parameters.
//
// Errors: EventReportSql throws CriteriaError when the choice cannot make a
// valid statement (a chosen point with none to choose); database errors of
// the queries pass up as platform::db::DbError.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>
#include <stdexcept>

namespace platform::dataset {
class Dataset;
}

namespace reports {

// The report kind the dialog is shown for: it names the point box and the
// points it lists.
enum class ReportKind { Points = 0, Incidents = 1, Lending = 2, SystemEvents = 3, Checkpoints = 4 };

enum class DeviceChoice { All = 0, One = 1, Group = 2 };

struct EventCriteria {
  ReportKind kind = ReportKind::Points;
  // Page "Dla wszystkich" (devices) or "Dla wybranej osoby" (person).
  bool forAll = true;
  // Page "Dla wszystkich".
  DeviceChoice devices = DeviceChoice::All;
  int deviceNumber = 1;
  std::optional<int> groupId;
  QString groupName;
  // Page "Dla wybranej osoby": the person's shifts by one device or a group.
  bool personByDevice = false;
  int personDeviceNumber = 1;
  std::optional<int> personGroupId;
  QString personGroupName;
  std::optional<int> personCode;  // code of the personal point
  QString personName;
  // Point box: "Wybrany" with the chosen point (none when the list is empty).
  bool pointChosen = false;
  std::optional<int> pointCode;
  // The period.
  QDate dateFrom, dateTo;
  QTime timeFrom, timeTo;

  QDateTime From() const { return QDateTime(dateFrom, timeFrom); }
  QDateTime To() const { return QDateTime(dateTo, timeTo); }
  DeviceChoice Choice() const;       // the person page has no "all devices"
  int ChosenDeviceNumber() const;    // of the active page
  int ChosenGroupId() const;         // of the active page, 0 when none
  QString ChosenGroupName() const;   // of the active page
  int ChosenPointCode() const;       // -1 for all points
};

class CriteriaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The pieces; each begins with its own connective.
QString ReaderFilterSql(const EventCriteria& c);
QString PersonFilterSql(const EventCriteria& c);  // on the column karta_id
QString PersonEventIdsSql(const EventCriteria& c);
QString PointFilterSql(const EventCriteria& c);
QString IncidentFilterSql(const EventCriteria& c);

// The event reports of the main window.
enum class EventReport { AllEvents, SystemEvents, Checkpoints, MultipleReadings, Incidents };

struct EventReportInfo {
  EventReport report;
  ReportKind kind;
  const char* titleKey;  // of the main window's table
};
const EventReportInfo& EventReportDefinition(EventReport report);

// The whole SELECT of a report (parameters pDtOd, pDtDo, pCzasOd, pCzasDo).
QString EventReportSql(EventReport report, const EventCriteria& c);

// Binds the period to the event query's four parameters.
void SetEventReportDateParams(platform::dataset::Dataset& query, const EventCriteria& c);

// Binds the period to the lending query's DATAOD and DATADO (date-times).
void SetLendingReportDateParams(platform::dataset::Dataset& query, const EventCriteria& c);

// Closes the query, puts the report's SELECT in, binds the period, opens it.
void OpenEventReport(platform::dataset::Dataset& query, EventReport report, const EventCriteria& c);

}  // namespace reports

namespace reports {

// The lending SELECT (parameters DATAOD, DATADO). On the person page it
// first fills SYS_PUNKTY_ZMIANY with the ids of the person's shift events
// (emptied before), so that a lending counts only within those shifts.
QString LendingReportSql(const EventCriteria& c);

}  // namespace reports
