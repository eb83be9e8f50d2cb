#pragma once
// Prepared reports on disk: the pages as the engine laid them out (every
// item with its place, font, colours, the lines its text was broken into,
// pictures as base64 PNG), in an XML format of our own
// (docs/report-templates.md). A file loaded again shows, prints and exports
// exactly as the report did when it was saved.

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/report/report_pages.h"

namespace platform::report {

// The suffix the preview offers for the file.
constexpr char kPreparedSuffix[] = "tpr";

// Throws ReportError when a band, object or report name holds what an XML
// attribute cannot keep (texts of any kind are kept).
QByteArray WritePreparedXml(const PreparedReport& report);
// Throws ReportError with the line and column of the fault; a truncated or
// malformed file, an unknown element or an out-of-range value is refused.
PreparedReport ParsePreparedXml(const QByteArray& xml);

// Written whole or not at all. Errors: false / nullopt with the message in *error.
bool SavePreparedReport(const PreparedReport& report, const QString& path, QString* error = nullptr);
std::optional<PreparedReport> LoadPreparedReport(const QString& path, QString* error = nullptr);

}  // namespace platform::report
