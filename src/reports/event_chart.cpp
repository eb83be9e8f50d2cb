#include "reports/event_chart.h"

#include <cmath>
#include <cstdlib>

#include "data/sql_helpers.h"
#include "platform/dataset/dataset.h"

namespace reports {

QString EventChartSql(const EventCriteria& c) {
  // The person page plots the events of the person's shifts.
  return QStringLiteral("SELECT * FROM KARTA WHERE ") + data::EventPeriodCondition() +
         (c.forAll ? ReaderFilterSql(c) : PersonFilterSql(c)) + PointFilterSql(c) +
         QStringLiteral(" ORDER BY K_DATAZDARZENIA, K_CZASZDARZENIA, KARTA_ID");
}

void OpenEventChart(platform::dataset::Dataset& query, const EventCriteria& c) {
  const QString sql = EventChartSql(c);
  query.Close();
  query.SetSql(sql);
  SetEventReportDateParams(query, c);
  query.Open();
}

std::vector<ChartPoint> ChartPointsOf(const platform::dataset::Dataset& query) {
  std::vector<ChartPoint> points;
  if (!query.Active()) return points;
  const int time = query.FieldIndex(QStringLiteral("K_CZASZDARZENIA"));
  const int code = query.FieldIndex(QStringLiteral("K_KODKARTY"));
  points.reserve(query.RecordCount());
  // Read in place: moving the current row would run the query's after-scroll work per row.
  for (int row = 0; row < query.RecordCount(); ++row)
    points.push_back({data::TimeTextToHours(query.Value(row, time).toTime()),
                      static_cast<double>(std::abs(query.Value(row, code).toInt()))});
  return points;
}

}  // namespace reports
