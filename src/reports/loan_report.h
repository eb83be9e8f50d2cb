#pragma once
// The loan and exceeded-loan reports: the SELECT of loans from the loan
// procedures by the event criteria (loan mode), opened on the report query
// that the templates read as frRap.
//
// Errors: database errors pass up as platform::db::DbError.

#include <QString>

namespace platform::dataset {
class Dataset;
}

namespace reports {

struct EventCriteria;

// The loans of the criteria; exceededOnly keeps those longer than their
// maximum by more than the group's loan tolerance (never a point without a
// maximum). On the person page it first fills SYS_PUNKTY_ZMIANY.
QString LoansReportSql(const EventCriteria& c, bool exceededOnly);

// Closes the query, puts the SELECT in, binds the period, opens it.
void OpenLoansReport(platform::dataset::Dataset& query, const EventCriteria& c, bool exceededOnly);

}  // namespace reports
