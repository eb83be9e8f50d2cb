/*
 * Holds the fixed table of built-in report functions and the lookups over it: a function is found
 * by name in any case, or by its number, which is its position in the table. Each entry pairs the
 * designer's description with an argument range and a lambda that converts its QVariant arguments.
 * The Number, Integer and DateTime helpers throw a ReportError naming the function when a value
 * does not convert. BuiltinFunctionInfos lists the table for the designer, with IIF and the
 * aggregates added around it; those extras cannot be called here.
 */
#include "platform/report/report_functions.h"

#include <QRegularExpression>
#include <cmath>
#include <functional>

#include "platform/report/report_expression.h"
#include "platform/report/report_value.h"

namespace platform::report {

namespace {

using Impl = std::function<QVariant(const QVariantList&)>;

// One table entry: the designer's description, the inclusive argument range that
// BuiltinAcceptsArgCount checks, and the implementation, which reads its arguments by index.
struct BuiltinFunction {
  FunctionInfo info;
  int minArgs, maxArgs;
  Impl call;
};

// Converts through ToNumber. On failure the message names the calling function and the value as
// text, for example "FloatToStr: 'abc' is not a number".
double Number(const QVariant& value, const QString& function) {
  const auto number = ToNumber(value);
  if (!number) throw ReportError(QStringLiteral("%1: '%2' is not a number").arg(function, ToText(value)));
  return *number;
}

// Tells two failures apart: a value that ToNumber accepts but ToInteger does not is reported as
// out of range; anything else is reported as not a number.
qlonglong Integer(const QVariant& value, const QString& function) {
  const auto whole = ToInteger(value);
  if (whole) return *whole;
  if (ToNumber(value)) throw ReportError(QStringLiteral("%1: '%2' is out of range").arg(function, ToText(value)));
  throw ReportError(QStringLiteral("%1: '%2' is not a number").arg(function, ToText(value)));
}

// Same pattern for dates: a value that ToDateTime rejects throws a ReportError naming the
// function.
QDateTime DateTime(const QVariant& value, const QString& function) {
  const auto dt = ToDateTime(value);
  if (!dt) throw ReportError(QStringLiteral("%1: '%2' is not a date").arg(function, ToText(value)));
  return *dt;
}

// Category names under which the designer groups the functions.
const QString kText = QStringLiteral("Text");
const QString kNumber = QStringLiteral("Number");
const QString kDate = QStringLiteral("Date and time");

// Built on first use as a function-local static and never changed afterwards.
// BuiltinFunctionNumber returns positions in this vector and parsed expressions keep those
// numbers, so the order of the entries defines the numbering.
const std::vector<BuiltinFunction>& Table() {
  static const std::vector<BuiltinFunction> table = {
      {{"IntToStr", kNumber, "function IntToStr(i: Integer): String;", "Whole number as text"}, 1, 1,
       [](const QVariantList& a) { return QVariant(QString::number(Integer(a[0], "IntToStr"))); }},
      {{"FloatToStr", kNumber, "function FloatToStr(e: Extended): String;", "Number as text"}, 1, 1,
       [](const QVariantList& a) { return QVariant(FloatToStr(Number(a[0], "FloatToStr"))); }},
      {{"FormatFloat", kNumber, "function FormatFloat(Fmt: String; Value: Extended): String;",
        "Number in a pattern such as '#,##0.00'"}, 2, 2,
       [](const QVariantList& a) {
         return QVariant(FormatFloat(ToText(a[0]), Number(a[1], "FormatFloat")));
       }},
      {{"StrToInt", kNumber, "function StrToInt(s: String): Integer;", "Text as a whole number"}, 1, 1,
       [](const QVariantList& a) {
         // The text is trimmed and must parse completely as a base-10 integer: " 42 " gives 42,
         // while "4.2" or "" throws.
         bool ok = false;
         const qlonglong n = ToText(a[0]).trimmed().toLongLong(&ok);
         if (!ok) throw ReportError(QStringLiteral("StrToInt: '%1' is not a whole number").arg(ToText(a[0])));
         return QVariant(n);
       }},
      {{"StrToFloat", kNumber, "function StrToFloat(s: String): Extended;", "Text as a number"}, 1, 1,
       [](const QVariantList& a) { return QVariant(Number(QVariant(ToText(a[0])), "StrToFloat")); }},
      {{"Round", kNumber, "function Round(e: Extended): Integer;", "Nearest whole number"}, 1, 1,
       [](const QVariantList& a) { return QVariant(Integer(std::round(Number(a[0], "Round")), "Round")); }},
      {{"Trunc", kNumber, "function Trunc(e: Extended): Integer;", "Whole part of a number"}, 1, 1,
       [](const QVariantList& a) { return QVariant(Integer(a[0], "Trunc")); }},
      {{"DateToStr", kDate, "function DateToStr(d: TDateTime): String;", "Date in the user's short form"}, 1, 1,
       [](const QVariantList& a) {
         // A null argument yields empty text instead of an error, so a blank date field prints as
         // nothing. The other date formatters do the same.
         if (IsNullValue(a[0])) return QVariant(QString());
         return QVariant(DateToStr(DateTime(a[0], "DateToStr").date()));
       }},
      {{"TimeToStr", kDate, "function TimeToStr(t: TDateTime): String;", "Time of day in the user's form"}, 1, 1,
       [](const QVariantList& a) {
         if (IsNullValue(a[0])) return QVariant(QString());
         return QVariant(TimeToStr(DateTime(a[0], "TimeToStr").time()));
       }},
      {{"DateTimeToStr", kDate, "function DateTimeToStr(d: TDateTime): String;", "Date and time"}, 1, 1,
       [](const QVariantList& a) {
         if (IsNullValue(a[0])) return QVariant(QString());
         return QVariant(DateTimeToStr(DateTime(a[0], "DateTimeToStr")));
       }},
      {{"FormatDateTime", kDate, "function FormatDateTime(Fmt: String; DateTime: TDateTime): String;",
        "Date and time in a pattern such as 'yyyy-mm-dd hh:nn'"}, 2, 2,
       [](const QVariantList& a) {
         if (IsNullValue(a[1])) return QVariant(QString());
         return QVariant(FormatDateTime(ToText(a[0]), DateTime(a[1], "FormatDateTime")));
       }},
      {{"StrToDate", kDate, "function StrToDate(s: String): TDateTime;", "Text (ISO or the user's form) as a date"},
       1, 1,
       [](const QVariantList& a) { return QVariant(DateTime(QVariant(ToText(a[0])), "StrToDate").date()); }},
      {{"Trim", kText, "function Trim(s: String): String;", "Text without leading and trailing blanks"}, 1, 1,
       [](const QVariantList& a) { return QVariant(ToText(a[0]).trimmed()); }},
      {{"Copy", kText, "function Copy(s: String; Index, Count: Integer): String;",
        "Count characters from position Index (1 first)"}, 3, 3,
       [](const QVariantList& a) {
         // Positions count from 1 and an Index below 1 is raised to 1: Copy('abcdef', 0, 2) gives
         // 'ab'. A Count of zero or less, or an Index past the end, gives ''.
         const QString s = ToText(a[0]);
         const qlonglong index = std::max<qlonglong>(1, Integer(a[1], "Copy"));
         const qlonglong count = Integer(a[2], "Copy");
         if (count <= 0 || index > s.size()) return QVariant(QString());
         // Count is capped at the length before the cast to int, so a huge count cannot overflow;
         // mid() stops at the end of the text anyway.
         return QVariant(s.mid(static_cast<int>(index - 1), static_cast<int>(std::min<qlonglong>(count, s.size()))));
       }},
      {{"Length", kText, "function Length(s: String): Integer;", "Number of characters"}, 1, 1,
       [](const QVariantList& a) { return QVariant(static_cast<qlonglong>(ToText(a[0]).size())); }},
      {{"Pos", kText, "function Pos(Substr, s: String): Integer;", "Position of Substr in s (1 first, 0 none)"}, 2, 2,
       [](const QVariantList& a) {
         // indexOf returns -1 when the substring is missing, so adding 1 gives the 0 that means
         // "none". Pos('b', 'abc') is 1 + 1 = 2.
         return QVariant(static_cast<qlonglong>(ToText(a[1]).indexOf(ToText(a[0])) + 1));
       }},
      {{"UpperCase", kText, "function UpperCase(s: String): String;", "Text in capitals"}, 1, 1,
       [](const QVariantList& a) { return QVariant(ToText(a[0]).toUpper()); }},
      {{"LowerCase", kText, "function LowerCase(s: String): String;", "Text in small letters"}, 1, 1,
       [](const QVariantList& a) { return QVariant(ToText(a[0]).toLower()); }},
  };
  return table;
}

// A linear search ignoring case; the first entry whose name matches wins.
const BuiltinFunction* Find(const QString& name) {
  for (const auto& f : Table())
    if (f.info.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

}  // namespace

const std::vector<FunctionInfo>& BuiltinFunctionInfos() {
  static const std::vector<FunctionInfo> infos = [] {
    std::vector<FunctionInfo> out;
    // IIF comes first, then the table entries in table order, then the aggregates. Only the table
    // entries are known to IsBuiltinFunction and CallBuiltinFunction.
    out.push_back({"IIF", "Logic", "function IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant;",
                   "TrueValue when Expr holds, else FalseValue (only the chosen one is evaluated)"});
    for (const auto& f : Table()) out.push_back(f.info);
    const QString aggregate = QStringLiteral("Aggregate");
    out.push_back({"SUM", aggregate, "function SUM(Expr: Variant; Band: TfrxDataBand): Variant;",
                   "Sum over the rows of a data band (per group in a group footer)"});
    out.push_back({"COUNT", aggregate, "function COUNT(Band: TfrxDataBand): Integer;", "Number of rows"});
    out.push_back({"MIN", aggregate, "function MIN(Expr: Variant; Band: TfrxDataBand): Variant;", "Least value"});
    out.push_back({"MAX", aggregate, "function MAX(Expr: Variant; Band: TfrxDataBand): Variant;", "Greatest value"});
    out.push_back({"AVG", aggregate, "function AVG(Expr: Variant; Band: TfrxDataBand): Variant;", "Mean value"});
    return out;
  }();
  return infos;
}

bool IsBuiltinFunction(const QString& name) { return Find(name) != nullptr; }

// False for unknown names, so IIF and the aggregates are rejected here too.
bool BuiltinAcceptsArgCount(const QString& name, int count) {
  const BuiltinFunction* f = Find(name);
  return f && count >= f->minArgs && count <= f->maxArgs;
}

QVariant CallBuiltinFunction(const QString& name, const QVariantList& args) {
  const BuiltinFunction* f = Find(name);
  if (!f) throw ReportError(QStringLiteral("Unknown function %1").arg(name));
  return f->call(args);
}

int BuiltinFunctionNumber(const QString& name) {
  const BuiltinFunction* f = Find(name);
  // The pointer difference from the start of the static vector is the entry's index, which
  // CallBuiltinFunction(int) takes back.
  return f ? static_cast<int>(f - Table().data()) : -1;
}

QVariant CallBuiltinFunction(int number, const QVariantList& args) {
  // Any number outside the table, including -1 for a program function, throws instead of indexing.
  if (number < 0 || number >= static_cast<int>(Table().size()))
    throw ReportError(QStringLiteral("Unknown function number %1").arg(number));
  return Table()[number].call(args);
}

// Counts the names between the first '(' and the next ')'. Groups are split at ';' and only the
// part before ':' is kept. "procedure P(const a: Integer; var b, c: string)" gives 1 + 2 = 3.
int DeclaredParameterCount(const QString& declaration) {
  const int open = declaration.indexOf(QLatin1Char('('));
  const int close = declaration.indexOf(QLatin1Char(')'), open + 1);
  // A declaration with no parameter list, such as "function F: Integer;", counts 0; "()" also
  // gives 0 because its single empty group adds nothing.
  if (open < 0 || close < 0) return 0;
  int count = 0;
  for (const QString& group : declaration.mid(open + 1, close - open - 1).split(QLatin1Char(';'))) {
    QString names = group.section(QLatin1Char(':'), 0, 0);
    // Parameter modifiers are removed as whole words, in any case, so that "var b" counts only b.
    names.remove(QRegularExpression(QStringLiteral("\\b(const|var|out)\\b"),
                                    QRegularExpression::CaseInsensitiveOption));
    for (const QString& n : names.split(QLatin1Char(',')))
      if (!n.trimmed().isEmpty()) ++count;
  }
  return count;
}

}  // namespace platform::report
