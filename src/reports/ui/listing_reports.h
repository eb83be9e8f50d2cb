#pragma once
// The listing reports of the main window's report menu, printed straight
// through their templates: personal points and point descriptions of the
// current group, the device configuration of the current group, the
// patrol, hourly and loan schedules of a chosen group, the shift changes
// with the person dialog, and the report designer on the template the
// engine holds. InstallListingReportCommands puts them into the main
// window's command registry.
//
// Errors: rights refusals are warned; a database error is shown in the
// warning box; a template that cannot be loaded or shown gives IDS_406 (the
// shift-change report shows the engine's own message).

namespace reports {

enum class ScheduleListing { Patrol, Hourly, Loan };

void RunPersonalPointsReport();
void RunDescriptionsReport();
void RunConfigurationReport();
void RunScheduleListing(ScheduleListing listing);
void RunShiftChangesReport();
void RunReportDesigner();

void InstallListingReportCommands();
void RemoveListingReportCommands();

}  // namespace reports
