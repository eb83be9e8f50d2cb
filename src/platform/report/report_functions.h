#pragma once
// The fixed set of functions every template may use, besides IIF and the
// aggregates, which the expression evaluator handles itself.

#include <QString>
#include <QVariant>
#include <vector>

namespace platform::report {

// A function as the designer lists it.
struct FunctionInfo {
  QString name;
  QString category;
  QString declaration;  // "function Copy(s: String; Index, Count: Integer): String;"
  QString description;
};

const std::vector<FunctionInfo>& BuiltinFunctionInfos();

// Whether a name (any case) is one of the built-ins below, and its number of
// arguments. IIF and the aggregates are not included.
bool IsBuiltinFunction(const QString& name);
bool BuiltinAcceptsArgCount(const QString& name, int count);

// Throws ReportError on a bad argument (a text that is no number, ...).
QVariant CallBuiltinFunction(const QString& name, const QVariantList& args);
// The same by the built-in's number, which an expression looks up once
// when it is parsed: -1 for a name that is no built-in.
int BuiltinFunctionNumber(const QString& name);
QVariant CallBuiltinFunction(int number, const QVariantList& args);

// Number of parameters a Pascal-style declaration names:
// "function F(a, b: string; c: Integer): string;" gives 3.
int DeclaredParameterCount(const QString& declaration);

}  // namespace platform::report
