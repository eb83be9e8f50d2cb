#pragma once
// Prepared pages to PDF, PNG files and the printer.

#include <QString>
#include <QStringList>

#include "platform/report/report_pages.h"

class QPrinter;
class QWidget;

namespace platform::report {

// Writes every page to one PDF file (written whole or not at all).
bool WritePdf(const PreparedReport& report, const QString& path, QString* error = nullptr);

// One PNG per page: the path as given for a single page, otherwise
// "<name>_<n>.png" beside it. Returns the files written.
QStringList WritePng(const PreparedReport& report, const QString& path, double dpi = 150,
                     QString* error = nullptr);

// Prints pages fromPage..toPage (1 first; 0, 0 for all) on a printer that is
// already set up (by the print dialog, or to a file).
bool PrintPages(const PreparedReport& report, QPrinter& printer, int fromPage = 0, int toPage = 0,
                QString* error = nullptr);

// The print dialog (run through platform::ui::ExecDialog) and printing of
// the chosen pages. False when cancelled or failed (error set when failed).
bool PrintWithDialog(const PreparedReport& report, QWidget* parent, QString* error = nullptr);

}  // namespace platform::report
