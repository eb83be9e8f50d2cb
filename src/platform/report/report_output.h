#pragma once
// Prepared pages to PDF, PNG files and the printer.

#include <QString>
#include <QStringList>

#include "platform/report/report_pages.h"

#include <QPageLayout>

class QPrinter;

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

// The paper and orientation of a prepared page, with no margins (the page
// holds its own).
QPageLayout PageLayoutOf(const PreparedPage& page);

}  // namespace platform::report
