#include "reports/ui/listing_reports.h"

#include <functional>

#include "core/application.h"
#include "core/message_boxes.h"
#include "core/rights.h"
#include "core/ui/command_registry.h"
#include "core/ui/main_window.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "data/ui/group_choices.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/report/report_engine.h"
#include "platform/report/ui/report_windows.h"
#include "platform/ui/message_box.h"
#include "reports/listing_reports.h"
#include "reports/report_callbacks.h"
#include "reports/report_state.h"
#include "reports/template_names.h"
#include "reports/ui/person_dialog.h"

namespace reports {

namespace {

QString T(const char* key) {
  return platform::lang::Tr(QString::fromLatin1(core::kMainWindowTable), QString::fromLatin1(key));
}

// Loads the template from the program folder (a missing file leaves an
// empty report) and previews it; IDS_406 when either fails.
void PrintTemplate(const QString& templateName) {
  platform::report::ReportEngine& engine = ProgramReportEngine();
  QString error;
  if (!engine.LoadFromFile(core::ProgramFolder() + templateName, &error) ||
      !platform::report::ShowPreview(engine, formMAIN, &error))
    core::ShowPlainMessage(formMAIN, T("IDS_406"));
}

void OpenWithSql(Tdm::Dataset& dataset, const QString& sql, const QVariantList& values = {}) {
  dataset.Close();
  dataset.SetSql(sql);
  dataset.BindParams(values);
  dataset.Open();
}

// The schedule rows take their point names from the chosen group while a
// listing runs, and from the current group again however it ends.
class ScheduleReportScope {
 public:
  ScheduleReportScope() : previousGroup_(dm->hooks.scheduleReportGroup) {
    dm->hooks.scheduleReportGroup = [] { return ProgramReportState().reportGroupId; };
  }
  ~ScheduleReportScope() { dm->hooks.scheduleReportGroup = previousGroup_; }
  ScheduleReportScope(const ScheduleReportScope&) = delete;
  ScheduleReportScope& operator=(const ScheduleReportScope&) = delete;

 private:
  std::function<int()> previousGroup_;
};

void PrintScheduleListing(ScheduleListing listing) {
  ScheduleReportScope scope;
  const std::optional<ReportGroup> chosen = ChooseReportGroup();
  if (!chosen) return;
  const int group = chosen->id;
  ReportState& state = ProgramReportState();
  state.reportGroupName = chosen->name;
  switch (listing) {
    case ScheduleListing::Patrol: {
      state.reportGroupId = group;
      dm->tbHarmonogram_N.Close();
      dm->tbHarmonogram_N.SetParam(QStringLiteral("NCZ"), group);
      dm->tbHarmonogram_N.Open();
      dm->tbHarmonogram_E.Close();
      dm->tbHarmonogram_E.Open();
      dm->tbZakresy.Close();
      dm->tbZakresy.Open();
      PrintTemplate(PatrolSchedulesTemplateName());
      dm->tbZakresy.Close();
      break;
    }
    case ScheduleListing::Hourly:
      OpenWithSql(dm->tbRap, HourlySchedulesSql(group));
      PrintTemplate(HourlySchedulesTemplateName());
      break;
    case ScheduleListing::Loan:
      OpenWithSql(dm->tbRap, LoanSchedulesSql(group));
      PrintTemplate(LoanSchedulesTemplateName());
      break;
  }
}

// Runs a listing; a database error is shown and ends it.
template <typename Step>
void Guarded(Step step) {
  try {
    step();
  } catch (const platform::db::DbError& e) {
    core::ShowWarning(e.message());
  }
}

}  // namespace

void RunPersonalPointsReport() {
  if (!CheckNotRestricted()) return;
  Guarded([] {
    const int group = data::ProgramCurrentGroup().EnsureCurrentGroup();
    OpenWithSql(dm->tbRAPORTPERSONAL, PersonalPointsSql(group));
    PrintTemplate(PersonalPointsTemplateName());
  });
}

void RunDescriptionsReport() {
  if (!CheckNotRestricted()) return;
  Guarded([] {
    const int group = data::ProgramCurrentGroup().EnsureCurrentGroup();
    OpenWithSql(dm->tbRAPORTPERSONAL, DescriptionsSql(group, data::GroupTypeOfMode(-1)));
    PrintTemplate(DescriptionsTemplateName());
  });
}

void RunConfigurationReport() {
  if (!CheckNotRestricted() || !RequireAdmin()) return;
  Guarded([] {
    ProgramReportState().deviceNumber = FillConfigurationRows(dm->mtbKONFIG, data::GetCurrentGroup());
    PrintTemplate(ConfigurationTemplateName());
  });
}

void RunScheduleListing(ScheduleListing listing) {
  if (!CheckNotRestricted()) return;
  Guarded([listing] { PrintScheduleListing(listing); });
}

void RunShiftChangesReport() {
  if (!CheckNotRestricted()) return;
  Guarded([] {
    const int group = data::ProgramCurrentGroup().EnsureCurrentGroup();
    Tdm::Dataset& cards = dm->tbRAPORTPERSONAL;
    OpenWithSql(cards, PersonalPointsSql(group));
    if (cards.IsEmpty()) {
      core::ShowPlainMessage(formMAIN, T("IDS_460"));
      return;
    }
    TformKTSTRAZNIK dialog(formMAIN);
    if (dialog.Execute(1) != QDialog::Accepted) return;
    const ShiftSelect shifts = dialog.BuildShiftSql();
    OpenWithSql(dm->tbRAPORT_ZMIAN, shifts.sql, shifts.values);
    // Here the engine's own message tells what went wrong.
    platform::report::ReportEngine& engine = ProgramReportEngine();
    QString error;
    if (!engine.LoadFromFile(core::ProgramFolder() + ShiftChangesTemplateName(), &error) ||
        !platform::report::ShowPreview(engine, formMAIN, &error))
      core::ShowWarning(error);
  });
}

void RunReportDesigner() {
  if (!CheckNotRestricted()) return;
  platform::report::ShowDesigner(ProgramReportEngine(), formMAIN);
}

namespace {

using core::MainCommand;

const std::pair<MainCommand, void (*)()> kCommands[] = {
    {MainCommand::PersonalPointsReport, RunPersonalPointsReport},
    {MainCommand::DescriptionsReport, RunDescriptionsReport},
    {MainCommand::ConfigurationReport, RunConfigurationReport},
    {MainCommand::PatrolSchedulesReport, [] { RunScheduleListing(ScheduleListing::Patrol); }},
    {MainCommand::HourlySchedulesReport, [] { RunScheduleListing(ScheduleListing::Hourly); }},
    {MainCommand::LoanSchedulesReport, [] { RunScheduleListing(ScheduleListing::Loan); }},
    {MainCommand::ShiftChangesReport, RunShiftChangesReport},
    {MainCommand::ReportDesigner, RunReportDesigner},
};

}  // namespace

void InstallListingReportCommands() {
  for (const auto& [command, run] : kCommands) core::RegisterCommand(command, run);
}

void RemoveListingReportCommands() {
  for (const auto& entry : kCommands) core::RegisterCommand(entry.first, {});
}

}  // namespace reports
