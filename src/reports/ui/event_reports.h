#pragma once
// The event report commands of the main window: rights, criteria, the
// report's SELECT on the event query, its title, and the event list window.
// InstallReportCommands puts them, the two schedule checks, the listing
// reports and the registration of the report engine's functions into the
// main window's command registry.
//
// Errors: a database error or a refused choice is shown in a message box and
// the event list window is not shown.

#include <functional>

#include "reports/event_criteria.h"

namespace reports {

void RunEventReport(EventReport report);

// Runs the step that opens a report's rows from its criteria; a database
// error or a refused choice is shown and gives false.
bool OpenShowingErrors(const std::function<void()>& open);

void InstallReportCommands();
void RemoveReportCommands();

}  // namespace reports
