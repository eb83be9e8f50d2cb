#pragma once
// The loan reports of the main window and the seal report's commands:
// "Raport wypożyczeń" (in a seal group the seal report instead), "Raport
// przekroczonych czasów wypożyczeń" and "Raport plomb".
// InstallLoanAndSealReportCommands puts them into the main window's command
// registry.
//
// Errors: a database error while the loans are selected is shown and no
// preview opens; the busy state ends on every path.

namespace reports {

// Rights, the criteria dialog in loan mode, the loans selected inside the
// busy state, and the preview of the loan template.
void LendingReport(bool exceededOnly);

void InstallLoanAndSealReportCommands();
void RemoveLoanAndSealReportCommands();

}  // namespace reports
