// Report expressions and texts with [expressions]: parsed, evaluated whole
// and partially, and the residual finished, on an environment that answers
// every name.
#include <QDate>
#include <QTime>

#include "fuzz/fuzz_support.h"
#include "platform/report/report_expression.h"
#include "platform/report/report_value.h"

using namespace platform::report;

namespace {

class AnyEnvironment : public EvalEnvironment {
 public:
  QVariant FieldValue(const QString& dataset, const QString& field) override {
    if (field.startsWith(QLatin1Char('D'))) return QDate(2024, 2, 29);
    if (field.startsWith(QLatin1Char('T'))) return QTime(23, 59, 59);
    if (field.startsWith(QLatin1Char('N'))) return QVariant();
    if (dataset.size() % 2) return 9223372036854775807LL;
    return QStringLiteral("tekst żółć");
  }
  QVariant VariableValue(const QString& name) override {
    return name.size() % 3 == 0 ? QVariant(-1.5e300) : QVariant(static_cast<qlonglong>(name.size()));
  }
  QVariant CallFunction(const QString& name, const QVariantList& args) override {
    if (name.size() % 2) throw ReportError(QStringLiteral("unknown function"));
    return args.isEmpty() ? QVariant() : args.first();
  }
  QVariant AggregateValue(int) override { return 7.25; }
  int Page() override { return 2; }
  int TotalPages() override { return 3; }
  int Line() override { return 1; }
  QDate Date() override { return QDate(2025, 1, 1); }
  QTime Time() override { return QTime(12, 0); }
};

void Run(const Node& node, AnyEnvironment& env) {
  try {
    ToText(Evaluate(node, env));
  } catch (const ReportError&) {
  }
  try {
    const NodePtr residual = EvaluatePartially(node, env);
    ToText(Evaluate(*residual, env));
  } catch (const ReportError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AnyEnvironment env;
  const QString text = fuzz::Text(data, size);
  try {
    Run(*ParseExpression(text), env);
  } catch (const ReportError&) {
  }
  try {
    for (const TextSegment& segment : ParseTextTemplate(text))
      if (segment.expression) Run(*segment.expression, env);
  } catch (const ReportError&) {
  }
  return 0;
}
