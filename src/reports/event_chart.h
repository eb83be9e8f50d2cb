#pragma once
// The event chart's data: the SELECT of the events the criteria choose and
// the pairs it plots, the time of day across (decimal hours) and the point
// code upwards.
//
// Errors: EventChartSql throws CriteriaError for a chosen point with none
// to choose; database errors pass up as platform::db::DbError.

#include <QString>
#include <vector>

#include "reports/event_criteria.h"

namespace platform::dataset {
class Dataset;
}

namespace reports {

struct ChartPoint {
  double hours = 0;  // time of day, hours + hundredths of the minutes
  double code = 0;   // point code
  bool operator==(const ChartPoint&) const = default;
};

// The events of the period, the devices (page "Dla wszystkich") or the
// person's shifts (person page) and the point, in the order they happened
// (parameters pDtOd, pDtDo, pCzasOd, pCzasDo).
QString EventChartSql(const EventCriteria& c);

// Closes the query, puts the chart's SELECT in, binds the period, opens it.
void OpenEventChart(platform::dataset::Dataset& query, const EventCriteria& c);

// One pair per row of the open query, in row order; none when it is closed.
std::vector<ChartPoint> ChartPointsOf(const platform::dataset::Dataset& query);

}  // namespace reports
