#pragma once
// The report engine's windows: the modal preview, the print dialog and the
// designer, each on the engine's held template.

#include <QString>

#include "platform/report/report_pages.h"

class QWidget;

namespace platform::report {

class ReportEngine;

// Prepares and shows the modal preview (print, export, zoom, pages). False
// with the message when the report could not be prepared.
bool ShowPreview(ReportEngine& engine, QWidget* parent, QString* error = nullptr);

// Prepares, asks the print dialog and prints.
bool Print(ReportEngine& engine, QWidget* parent, QString* error = nullptr);

// The print dialog (run through platform::ui::ExecDialog) and printing of
// the chosen pages. False when cancelled or failed (error set when failed).
bool PrintWithDialog(const PreparedReport& report, QWidget* parent, QString* error = nullptr);

// The designer, modal, on the held template; what it leaves is held.
void ShowDesigner(ReportEngine& engine, QWidget* parent);

}  // namespace platform::report
