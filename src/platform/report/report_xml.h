#pragma once
// Templates on disk: an XML format of our own (docs/report-templates.md),
// kept under the template names the program uses (".fr3" included).

#include <QByteArray>

#include "platform/report/report_template.h"

namespace platform::report {

// Throws ReportError with the line and column of the fault. Checks the
// structure and the values; expressions are checked by CheckTemplate.
ReportTemplate ParseTemplateXml(const QByteArray& xml);
// Throws ReportError when a text holds what XML cannot (control characters,
// a lone surrogate): the file would not load again.
QByteArray WriteTemplateXml(const ReportTemplate& report);

}  // namespace platform::report
