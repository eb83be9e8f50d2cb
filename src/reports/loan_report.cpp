#include "reports/loan_report.h"

#include "platform/dataset/dataset.h"
#include "reports/event_criteria.h"

namespace reports {

QString LoansReportSql(const EventCriteria& c, bool exceededOnly) {
  QString sql = LendingReportSql(c);
  if (exceededOnly) sql += QStringLiteral(" AND (W_PRZEKROCZONO > W_TOLERANCJA) AND (W_MAXCZAS > 0)");
  return sql;
}

void OpenLoansReport(platform::dataset::Dataset& query, const EventCriteria& c, bool exceededOnly) {
  const QString sql = LoansReportSql(c, exceededOnly);
  query.Close();
  query.SetSql(sql);
  SetLendingReportDateParams(query, c);
  query.Open();
}

}  // namespace reports
