#include "reports/ui/event_reports.h"

#include "core/application.h"
#include "core/message_boxes.h"
#include "core/rights.h"
#include "core/ui/command_registry.h"
#include "data/dm.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/report/report_engine.h"
#include "reports/report_callbacks.h"
#include "reports/report_state.h"
#include "reports/template_names.h"
#include "reports/ui/event_criteria_dialog.h"
#include "reports/ui/event_list_window.h"
#include "reports/ui/listing_reports.h"
#include "reports/ui/schedule_check_window.h"

namespace reports {

bool OpenShowingErrors(const std::function<void()>& open) {
  try {
    open();
    return true;
  } catch (const platform::db::DbError& e) {
    core::ShowWarning(e.message());
  } catch (const CriteriaError& e) {
    core::ShowWarning(QString::fromUtf8(e.what()));
  }
  return false;
}

void RunEventReport(EventReport report) {
  if (!CheckNotRestricted()) return;
  const EventReportInfo& info = EventReportDefinition(report);
  if (formKTCZYTNIK->ShowForReport(info.kind) != QDialog::Accepted) return;
  if (!OpenShowingErrors([report] { OpenEventReport(dm->tbRAPORT, report, ProgramReportState().criteria); }))
    return;
  ProgramReportState().title =
      platform::lang::Tr(QString::fromLatin1(core::kMainWindowTable), QString::fromLatin1(info.titleKey));
  SetSealMode(false);
  formRAPORT->ShowModal();
}

namespace {

constexpr std::pair<core::MainCommand, EventReport> kEventCommands[] = {
    {core::MainCommand::AllEventsReport, EventReport::AllEvents},
    {core::MainCommand::SystemEventsReport, EventReport::SystemEvents},
    {core::MainCommand::CheckpointReadingsReport, EventReport::Checkpoints},
    {core::MainCommand::MultipleReadingsReport, EventReport::MultipleReadings},
    {core::MainCommand::IncidentReport, EventReport::Incidents},
};

}  // namespace

void InstallReportCommands() {
  core::RegisterCommand(core::MainCommand::RegisterReportFunctions, [] {
    RegisterReportFunctions(ProgramReportEngine(), ProgramReportState());
    // Until a report loads its own, the engine (and the designer) holds the
    // full event report of the language; a missing file leaves it empty.
    ProgramReportEngine().LoadFromFile(core::ProgramFolder() + EventsFullTemplateName());
  });
  for (const auto& [command, report] : kEventCommands)
    core::RegisterCommand(command, [report] { RunEventReport(report); });
  core::RegisterCommand(core::MainCommand::ScheduleCheckReport, [] { RunScheduleCheckReport(false); });
  core::RegisterCommand(core::MainCommand::LoanCheckReport, [] { RunScheduleCheckReport(true); });
  InstallListingReportCommands();
}

void RemoveReportCommands() {
  core::RegisterCommand(core::MainCommand::RegisterReportFunctions, {});
  for (const auto& entry : kEventCommands) core::RegisterCommand(entry.first, {});
  core::RegisterCommand(core::MainCommand::ScheduleCheckReport, {});
  core::RegisterCommand(core::MainCommand::LoanCheckReport, {});
  RemoveListingReportCommands();
}

}  // namespace reports
