#pragma once
// Fills a template with the program's data in one pass over the rows and
// lays the bands out on pages.

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "platform/report/report_pages.h"
#include "platform/report/report_template.h"

namespace platform::report {

class ReportDataSource;

// What the program offers while a report is filled.
struct FillEnvironment {
  // Data set by its name in the template (any case); null when unknown.
  std::function<ReportDataSource*(const QString& name)> dataSource;
  // A variable's value, asked every time the variable is evaluated; nullopt
  // when the program has none (the expression then sees null).
  std::function<std::optional<QVariant>(const QString& name)> variable;
  // A registered function; nullopt when no function has that name.
  std::function<std::optional<QVariant>(const QString& name, const QVariantList& args)> function;
  // Called once before the first row is read.
  std::function<void()> beginDocument;
};

// Compiles every expression of the template; throws ReportError naming the
// band and object of the first fault.
void CheckTemplate(const ReportTemplate& report);

// Throws ReportError (also for an exception thrown by a callback).
PreparedReport BuildReport(const ReportTemplate& report, const FillEnvironment& env);

}  // namespace platform::report
