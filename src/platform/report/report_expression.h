#pragma once
// Expressions of report templates: parsing into a tree and evaluation.
//
//   literals     12  3.5  $FF  0xFF  'text' ('' inside for a quote)  True False Null
//   fields       dataset.FIELD  or  <dataset."FIELD">  (names case-insensitive)
//   built-ins    Page  TotalPages  Line  Date  Time  (also Page# TotalPages# Line#)
//   variables    any other name: asked of the program each time it is evaluated
//   operators    not, * / div mod, + -, = <> < > <= >=, and, or (tightest first)
//   functions    IIF(c, a, b) (lazy), the built-ins of report_functions, the
//                program's registered functions; SUM AVG MIN MAX (expr[, band]),
//                COUNT([band]) / COUNT(expr[, band]) over a data band
//
// Page and TotalPages are known only once the pages are laid out, so text
// expressions are first evaluated partially: everything else is evaluated
// while the row is current (once), and what depends on the page numbers is
// kept as a residual expression that is finished after layout.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace platform::report {

// An error in a template or while a report is filled; the message is for
// the user.
class ReportError : public std::runtime_error {
 public:
  explicit ReportError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

enum class Builtin { Page, TotalPages, Line, Date, Time };
enum class AggregateKind { Sum, Count, Min, Max, Avg };

struct Node {
  enum class Kind { Literal, Field, Variable, Builtin, Call, Iif, Aggregate, Unary, Binary };
  enum class Op { Add, Sub, Mul, Div, IntDiv, Mod, Eq, Ne, Lt, Gt, Le, Ge, And, Or, Not, Neg };

  Kind kind = Kind::Literal;
  QVariant value;                           // Literal
  QString name;                             // Field: dataset; Variable, Call: name
  int builtinFunction = -1;                 // Call: number of the built-in, -1 for the program's
  QString field;                            // Field: field; Aggregate: band name (may be empty)
  Builtin builtin = Builtin::Page;          // Builtin
  AggregateKind aggregate = AggregateKind::Sum;
  int aggregateId = -1;                     // assigned by the report compiler
  Op op = Op::Add;                          // Unary, Binary
  std::vector<std::unique_ptr<Node>> args;  // operands, arguments
  bool pageDependent = false;               // mentions Page or TotalPages
  int height = 1;                           // levels from here down (set by the parser)
  int position = 0;                         // offset in the source, for messages
};
using NodePtr = std::unique_ptr<Node>;

// Throws ReportError ("... at position n") on a syntax error, and on a
// tree more than kMaxExpressionHeight levels high: evaluation, copying and
// freeing walk the tree recursively, so its height is what the stack must
// hold. A chain such as a + b + c is as high as it is long.
inline constexpr int kMaxExpressionHeight = 500;
NodePtr ParseExpression(const QString& text);

// A text with embedded [expressions]: literal pieces and expressions in order.
// "[[" stands for a literal "[". A '[' without its ']' is an error.
struct TextSegment {
  QString literal;
  NodePtr expression;  // null for a literal piece
};
std::vector<TextSegment> ParseTextTemplate(const QString& text);

// Every node of a tree (pre-order), for compilers that walk them.
void VisitNodes(Node& node, const std::function<void(Node&)>& visit);

// What an expression reads from the report being filled.
class EvalEnvironment {
 public:
  virtual ~EvalEnvironment() = default;
  virtual QVariant FieldValue(const QString& dataset, const QString& field) = 0;
  virtual QVariant VariableValue(const QString& name) = 0;
  // Registered functions of the program; throws ReportError for unknown ones.
  virtual QVariant CallFunction(const QString& name, const QVariantList& args) = 0;
  virtual QVariant AggregateValue(int aggregateId) = 0;
  virtual int Page() = 0;
  virtual int TotalPages() = 0;
  virtual int Line() = 0;
  virtual QDate Date() = 0;
  virtual QTime Time() = 0;
};

QVariant Evaluate(const Node& node, EvalEnvironment& env);
// Evaluates what does not depend on Page or TotalPages; the result is a
// literal when nothing does.
NodePtr EvaluatePartially(const Node& node, EvalEnvironment& env);
NodePtr MakeLiteral(const QVariant& value);

// Order of two values as the comparison operators see it (<0, 0, >0).
int CompareValues(const QVariant& a, const QVariant& b);

}  // namespace platform::report
