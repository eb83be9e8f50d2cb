#pragma once
// The report engine's side of the program: the data sets under their user
// names, the report variables answered by name, the six script functions
// and the resets at the beginning of each document. Variables and functions
// read ProgramReportState() and the data module.
//
// Errors: a database error inside a variable request passes to the engine
// (which stops the report with it); ZnajdzKoniecZmiany catches its own and
// answers one of its texts.

#include <QString>
#include <QVariant>
#include <optional>

namespace platform::report {
class ReportEngine;
}

namespace reports {

struct ReportState;

// The engine every report of the program fills (one for the whole run).
platform::report::ReportEngine& ProgramReportEngine();

// Binds the data module's data sets and registers the variables, the
// functions (category "BRASK Functions") and the begin-of-document reset.
void RegisterReportFunctions(platform::report::ReportEngine& engine, ReportState& state);

// The value of a report variable (name in any case); nullopt for a name the
// program does not answer. Counts the current event row first.
std::optional<QVariant> ReportVariable(ReportState& state, const QString& name);

// The seal counting of the current row of the event query.
void CountSealEventRow(ReportState& state);

// The marker a shift without end leaves in the stop texts.
QString NoEndMarker();

// The script functions.
QString FindShiftEnd(ReportState& state, const QVariant& point, const QVariant& startDate,
                     const QVariant& startTime);  // ZnajdzKoniecZmiany
QString SpanToText(double days);                   // CzasToStr

}  // namespace reports
