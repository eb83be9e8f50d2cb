/*
 * Runs the report engine's windows modally. Each entry point prepares the engine's held template
 * and passes the prepared pages to the preview or the print dialog, returning false when
 * preparation fails. The preview gets a callback that prepares a copy of the template with the new
 * page setup, so the engine's own template is not changed.
 */
#include "platform/report/ui/report_windows.h"

#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "platform/report/report_engine.h"
#include "platform/report/report_output.h"
#include "platform/report/ui/report_designer.h"
#include "platform/report/ui/report_preview.h"
#include "platform/ui/message_box.h"

namespace platform::report {

bool ShowPreview(ReportEngine& engine, QWidget* parent, QString* error) {
  auto prepared = engine.Prepare(error);
  if (!prepared) return false;
  ReportPreview preview(std::move(*prepared), parent);
  // The page setup prepares the held template again on the chosen page; the
  // template itself keeps its own.
  preview.SetPageSetup(engine.Template().page, [&engine](const PageSetup& page, QString* error) {
    ReportTemplate report = engine.Template();
    report.page = page;
    return engine.Prepare(report, error);
  });
  platform::ui::ExecDialog(&preview);
  return true;
}

bool Print(ReportEngine& engine, QWidget* parent, QString* error) {
  auto prepared = engine.Prepare(error);
  if (!prepared) return false;
  return PrintWithDialog(*prepared, parent, error);
}

bool PrintWithDialog(const PreparedReport& report, QWidget* parent, QString* error) {
  QPrinter printer(QPrinter::HighResolution);
  if (!report.pages.empty()) printer.setPageLayout(PageLayoutOf(report.pages.front()));
  QPrintDialog dialog(&printer, parent);
  // A report with no pages still gets the range 1..1, since the maximum is kept at least 1.
  dialog.setMinMax(1, std::max(1, report.PageCount()));
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return false;
  // from and to stay 0 unless the user chose an explicit page range in the dialog.
  int from = 0, to = 0;
  if (printer.printRange() == QPrinter::PageRange) {
    from = printer.fromPage();
    to = printer.toPage();
  }
  return PrintPages(report, printer, from, to, error);
}

void ShowDesigner(ReportEngine& engine, QWidget* parent) {
  ReportDesigner designer(engine, parent);
  platform::ui::ExecDialog(&designer);
  // The designer's state is committed after the dialog closes, whatever button closed it.
  designer.CommitToEngine();
}

}  // namespace platform::report
