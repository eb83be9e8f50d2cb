#include "reports/ui/loan_reports.h"

#include "core/application.h"
#include "core/message_boxes.h"
#include "core/rights.h"
#include "core/ui/command_registry.h"
#include "core/ui/main_window.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "devices/busy.h"
#include "platform/db/db_error.h"
#include "platform/report/report_engine.h"
#include "platform/report/ui/report_windows.h"
#include "reports/loan_report.h"
#include "reports/report_callbacks.h"
#include "reports/report_state.h"
#include "reports/seal_report.h"
#include "reports/template_names.h"
#include "reports/ui/event_criteria_dialog.h"
#include "reports/ui/seal_report_dialog.h"

namespace reports {

void LendingReport(bool exceededOnly) {
  if (!CheckNotRestricted()) return;
  if (formKTCZYTNIK->ShowForReport(ReportKind::Lending) != QDialog::Accepted) return;
  try {
    devices::BusyScope busy(false);
    OpenLoansReport(dm->tbRap, ProgramReportState().criteria, exceededOnly);
  } catch (const platform::db::DbError& e) {
    dm->tbRap.Close();
    core::ShowWarning(e.message());
    return;
  }
  // The period the templates print (DATAOD, DATADO).
  ReportState& state = ProgramReportState();
  state.reportDateFrom = state.criteria.From();
  state.reportDateTo = state.criteria.To();
  platform::report::ReportEngine& engine = ProgramReportEngine();
  QString error;
  // A missing template loads as an empty report.
  if (!engine.LoadFromFile(core::ProgramFolder() + (exceededOnly ? LoansExceededTemplateName() : LoansTemplateName()),
                           &error) ||
      !platform::report::ShowPreview(engine, formMAIN, &error))
    core::ShowWarning(error);
}

namespace {

// In a seal group the loan report's item opens the seal report.
void LendingsCommand() {
  if (data::ProgramCurrentGroup().GetMode() == data::kModeSeal) return RunSealReport();
  LendingReport(false);
}

}  // namespace

void InstallLoanAndSealReportCommands() {
  core::RegisterCommand(core::MainCommand::LendingsReport, LendingsCommand);
  core::RegisterCommand(core::MainCommand::ExceededLendingsReport, [] { LendingReport(true); });
  core::RegisterCommand(core::MainCommand::SealReport, RunSealReport);
}

void RemoveLoanAndSealReportCommands() {
  for (core::MainCommand command :
       {core::MainCommand::LendingsReport, core::MainCommand::ExceededLendingsReport, core::MainCommand::SealReport})
    core::RegisterCommand(command, {});
}

}  // namespace reports
